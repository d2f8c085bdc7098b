// The model file's records of the automata: nondeterministic automata with their nodes and
// markers, deterministic automata with their nodes, links and edges, the instantiators and the
// two builders. Pointers to nodes are tracked, so a node reached from several places is written
// once and comes back shared. Instantiators keep no enumeration state in the file: an answer
// instantiator starts over from its automaton both after saving and after loading, and a sentence
// enumerator after loading. NfaNode's common fields start with a visited mark that the nodes no
// longer keep: it is written false and ignored when read.
#pragma once

#include "core/rules/ArchiveRegistry.h"
#include "core/automata/DFA.h"
#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaEdge.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/automata/Marker.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaBuilder.h"
#include "core/automata/NfaInstantiator.h"
#include "core/automata/NfaNodeBasic.h"
#include "core/automata/NfaNodeSplit.h"
#include "core/automata/NfaNodeTerminal.h"
#include "value/QtArchive.h"

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/vector.hpp>
#include <vector>

namespace RZ {
namespace Dialog {

template <class Archive>
void serialize(Archive& ar, NFA& automaton, const unsigned int) {
  ar & automaton.start;
  ar & automaton.openEnds;
}

template <class Archive>
void serialize(Archive& ar, Marker& marker, const unsigned int) {
  ar & marker.tag;
  ar & marker.repeat;
}

/// The fields every node class writes first; NfaNode itself never forms a record.
template <class Archive>
void serialize(Archive& ar, NfaNode& node, const unsigned int) {
  bool visited = false;
  ar & visited;
  ar & node.ruleId;
  ar & node.tag;
}

template <class Archive>
void serialize(Archive& ar, NfaNodeBasic& node, const unsigned int version) {
  serialize(ar, static_cast<NfaNode&>(node), version);
  ar & node.next;
  ar & node.element;
  ar & node.loopBack;
}

template <class Archive>
void serialize(Archive& ar, NfaNodeSplit& node, const unsigned int version) {
  serialize(ar, static_cast<NfaNode&>(node), version);
  // The node keeps its branches in an array of its own; the file holds them as a list.
  QList<NfaNode*> branches = node.getNext();
  ar & branches;
  if constexpr (rzarchive::isLoading<Archive>()) node.xReplaceBranches(branches);
}

template <class Archive>
void serialize(Archive& ar, NfaNodeTerminal& node, const unsigned int version) {
  serialize(ar, static_cast<NfaNode&>(node), version);
}

template <class Archive>
void serialize(Archive& ar, NfaInstantiator& instantiator, const unsigned int) {
  instantiator.getNfa();  // a one-element automaton still to make is written as made
  ar & instantiator.automaton;
  instantiator.reset();
}

/// For an owner that frees `automaton` with its nodes: claims it and every node it reaches after
/// loading, so that no two automata of a damaged file free one node.
template <class Archive>
void claimNfa(Archive& ar, NFA* automaton) {
  if (automaton == nullptr || !rzarchive::isLoading<Archive>()) return;
  rzarchive::claimOwnership(ar, automaton);
  QList<NfaNode*> nodes;
  automaton->getNodes(nodes);
  for (NfaNode* node : nodes) rzarchive::claimOwnership(ar, node);
}

/// For an owner that frees `automaton` with its nodes: claims every node it reaches after loading.
template <class Archive>
void claimDfa(Archive& ar, const DFA& automaton) {
  if (!rzarchive::isLoading<Archive>()) return;
  for (const DfaNode* node : automaton.getSortedNodes()) rzarchive::claimOwnership(ar, node);
}

template <class Archive>
void serialize(Archive& ar, DFA& automaton, const unsigned int) {
  ar & automaton.root;
}

template <class Archive>
void serialize(Archive& ar, DfaNode& node, const unsigned int) {
  ar & node.links;
  ar & node.activeCount;
  ar & node.terminals;
}

template <class Archive>
void serialize(Archive& ar, DfaEdge& edge, const unsigned int) {
  ar & edge.element;
  ar & edge.variables;
}

/// The file's instantiators are the items of enumerations, which free their automata.
template <class Archive>
void serialize(Archive& ar, DfaInstantiator& instantiator, const unsigned int) {
  ar & instantiator.automaton;
  claimDfa(ar, instantiator.automaton);
  ar & instantiator.ruleFilter;
  ar & instantiator.random;
  if constexpr (rzarchive::isLoading<Archive>()) instantiator.reset();
}

template <class Archive>
void serialize(Archive& ar, NfaBuilder& builder, const unsigned int) {
  ar & builder.building;
  ar & builder.ruleId;
  ar & builder.tagCounter;
  ar & static_cast<QVector<NFA*>&>(builder.fragments);
  for (NFA* fragment : builder.fragments) claimNfa(ar, fragment);
}

template <class Archive>
void serialize(Archive& ar, DfaBuilder& builder, const unsigned int) {
  ar & builder.ruleManager;
  ar & builder.storedLinks;
  ar & builder.countActive;
  ar & builder.terminalNodes;
  ar & builder.storedLinkLists;
}

}  // namespace Dialog
}  // namespace RZ

BOOST_SERIALIZATION_ASSUME_ABSTRACT(RZ::Dialog::NfaNode)
BOOST_SERIALIZATION_ASSUME_ABSTRACT(RZ::Dialog::DfaNodeRegistry)

BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NFA, "RZ::Dialog::NFA")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::Marker, "RZ::Dialog::Marker")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNode, "RZ::Dialog::NfaNode")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNodeBasic, "RZ::Dialog::NfaNodeBasic")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNodeSplit, "RZ::Dialog::NfaNodeSplit")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNodeTerminal, "RZ::Dialog::NfaNodeTerminal")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DfaNode, "RZ::Dialog::DfaNode")
