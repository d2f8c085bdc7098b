// The model file's records of the automata: nondeterministic automata with their nodes and
// markers, deterministic automata with their nodes, links and edges, the instantiators and the
// two builders. Pointers to deterministic nodes are tracked, so a node reached from several places
// is written once and comes back shared. Instantiators keep no enumeration state in the file: an
// answer instantiator starts over from its automaton both after saving and after loading, and a sentence
// enumerator after loading.
//
// Saving and loading never follow a graph by recursion: they need the same stack for a rule of
// 100,000 words as for one of ten. A nondeterministic automaton (class version 2) writes the
// labels its nodes are the first to name (the file's table of labels, below), then its nodes as
// one compact record of bytes (NfaGraphCodec), not as objects of the archive: its nodes are its
// own, made by reading it, and freed by whoever claims the automaton. A deterministic automaton
// (class version 1) writes its nodes as a flat list of objects, each node's record without its
// ways out, then the ways out as indices into that list, then its own pointers, which by then only
// refer back.
// Files written before still load: version 1 of the nondeterministic automaton and its nodes wrote
// the nodes as a flat list of objects, as the deterministic one still does; version 0 kept the
// ways out in the node records (and NfaNode's common fields started with a visited mark, written
// false and ignored when read). An answer instantiator of version 1 keeps a one-element automaton
// still to make as its element (a label of the table); version 0 wrote it made.
// Reading refuses, in every version, an automaton whose walks would never end: a nondeterministic
// one with a cycle that no loop-back node closes, a deterministic one with a cycle through more
// than one node or a link back to its own node that may take no word (GraphCycles.h), a
// deterministic link without an element, and a builder saved in the middle of a build (a compile
// saves none).
#pragma once

#include "core/rules/ArchiveRegistry.h"
#include "core/rules/LoadedModelCheck.h"
#include "core/automata/DFA.h"
#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaEdge.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/automata/GraphCycles.h"
#include "core/automata/Marker.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaBuilder.h"
#include "core/automata/NfaGraphCodec.h"
#include "core/automata/NfaInstantiator.h"
#include "core/automata/NfaNodeBasic.h"
#include "core/automata/NfaNodeSplit.h"
#include "core/automata/NfaNodeTerminal.h"
#include "core/elements/DlgElement.h"
#include "value/ArchiveRefusal.h"
#include "value/QtArchive.h"

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace RZ {
namespace Dialog {

namespace automataarchive {

/// Refuses the file being read, saying why.
[[noreturn]] inline void refuse(const std::string& what) { throw ArchiveRefusal(what); }

/// The ways of one node, read from `ways` at `at`, which moves past them.
inline QList<NfaNode*> nextNodes(const QList<NfaNode*>& nodes, const std::vector<int>& ways, std::size_t& at) {
  if (at >= ways.size()) refuse("automaton node without its ways out");
  const int count = ways[at++];
  if (count < 0 || std::size_t(count) > ways.size() - at) refuse("automaton node without its ways out");
  QList<NfaNode*> next;
  next.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int way = ways[at++];
    if (way < -1 || way >= nodes.size()) refuse("way out of the automaton");
    next.append(way < 0 ? nullptr : nodes[way]);
  }
  return next;
}

/// Gives the nodes just read their ways out. A labelled node has one, a terminal none, a split
/// any number; a split that already has branches was linked by an automaton read before.
inline void linkNfaNodes(const QList<NfaNode*>& nodes, const std::vector<int>& ways) {
  std::size_t at = 0;
  for (NfaNode* node : nodes) {
    if (node == nullptr) refuse("automaton without a node");
    const QList<NfaNode*> next = nextNodes(nodes, ways, at);
    const bool split = dynamic_cast<NfaNodeSplit*>(node) != nullptr;
    if (!split && next.size() != node->getNextCount()) refuse("automaton node with other ways out");
    if (split && node->getNextCount() > 0) continue;
    for (NfaNode* way : next) node->addNext(way);
  }
  if (at != ways.size()) refuse("ways out of no automaton node");
}

/// Refuses the nondeterministic nodes reached from those of `from` when they hold a cycle that is
/// not the loop of a loop-back node: a walk would go round it for ever.
inline void refuseNfaCycles(const QList<NfaNode*>& from) {
  const NumberedNodes<NfaNode> graph(from, [](NfaNode* node, const auto& visit) {
    for (int i = 0; i < node->getNextCount(); ++i) visit(node->getNextAt(i));
  });
  const auto forEachWay = [&graph](std::size_t number, const auto& visit) {
    const NfaNode* node = graph.nodes[number];
    for (int i = 0; i < node->getNextCount(); ++i)
      if (const NfaNode* next = node->getNextAt(i)) visit(graph.numberOf(next), !node->isLoopBack());
  };
  const auto isSplit = [&graph](std::size_t number) {
    return graph.nodes[number]->isEpsilon() && !graph.nodes[number]->isTerminal();
  };
  if (hasOpenLoop(graph.nodes.size(), forEachWay, isSplit)) refuse("automaton cycle that no loop-back node closes");
}

/// True when the link leads back to its own node and its element always takes a word: an open
/// slot or a plain word, the elements that take one input word at each step (the word links of
/// DfaLinkTable and the slots). Every other element may take none (a marker, a call, a property,
/// a concept that may be left out), and a walk would go round such a link without moving.
inline bool loopsOnWords(const DfaNode* node, const DfaLink& link) {
  const DlgElement* element = link.getElement();
  return link.getTarget() == node && element &&
         (element->isType(ElementKind::Open) || element->isType(ElementKind::Word));
}

/// Refuses the deterministic nodes reached from those of `from` when they hold a cycle other than
/// a node's links back to itself that always take a word (loopsOnWords): the compiler makes no
/// other, and the walks go round no other. A link that still waits for its target leads nowhere
/// yet.
inline void refuseDfaCycles(const QList<DfaNode*>& from) {
  const NumberedNodes<DfaNode> graph(from, [](DfaNode* node, const auto& visit) {
    for (const DfaLink& link : node->getLinks()) visit(link.getTarget());
  });
  const auto forEachWay = [&graph](std::size_t number, const auto& visit) {
    const DfaNode* node = graph.nodes[number];
    for (const DfaLink& link : node->getLinks())
      if (link.getTarget()) visit(graph.numberOf(link.getTarget()), !loopsOnWords(node, link));
  };
  if (hasCycle(graph.nodes.size(), forEachWay)) refuse("automaton cycle through more than one node");
}

/// The writer's part of the nondeterministic automata: the place of each label written so far.
struct NfaRecordsWritten {
  std::unordered_map<const DlgElement*, std::uint32_t> places;
  std::uint32_t next = 0;  // the place the next label written takes
};

/// The reader's part of the nondeterministic automata: the labels read so far, by place, the last
/// record read, and whether the file's nodes are objects of the archive (files written before
/// version 2), which their owners must each claim.
struct NfaRecordsRead {
  NfaGraphCodec::Elements elements;
  std::string record;
  bool nodesAreObjects = false;
};

/// The archive's part of the nondeterministic automata, kept among its helpers under a key of its
/// own (the library's helpers take the key null).
template <class Archive>
auto& nfaRecords(Archive& ar) {
  static char key;
  using Records = std::conditional_t<rzarchive::isSaving<Archive>(), NfaRecordsWritten, NfaRecordsRead>;
  return ar.template get_helper<Records>(&key);
}

// The file's table of labels. A label is written once, after the marker of a new label, where it is
// first named; it then takes the next place, counted after it was written whole (writing a label
// may write others, a concept its automaton's), so that the reader, which appends a label once it
// has read it, numbers every label alike. Later mentions are its place plus one as a 32-bit number
// (0 for none). Hundreds of thousands of nodes and call arguments name their words this way,
// without the archive's look-ups of a pointer's class.
const std::uint32_t newLabel = 0xffffffff;  // marks a label written in full
const std::uint32_t endOfLabels = 0;        // ends the new labels before an automaton's record

/// The label's place plus one (0 for none); a label not in the table yet is written first.
template <class Archive>
std::uint32_t writeLabel(Archive& ar, DlgElement* element) {
  if (!element) return 0;
  auto& records = nfaRecords(ar);
  const auto known = records.places.find(element);
  if (known != records.places.end()) return known->second + 1;
  std::uint32_t marker = newLabel;
  ar & marker;
  ar & element;
  const std::uint32_t place = records.next++;
  records.places[element] = place;
  return place + 1;
}

/// Reads the label that follows a marker of a new label into the table; answers it.
template <class Archive>
DlgElement* readNewLabel(Archive& ar) {
  DlgElement* element = nullptr;
  ar & element;
  if (!element) refuse("automaton label that is no element");
  nfaRecords(ar).elements.push_back(element);
  return element;
}

/// One label through the table: its place plus one, or the label in full when it is new.
template <class Archive>
void archiveLabel(Archive& ar, DlgElement*& element) {
  std::uint32_t place = 0;
  if constexpr (rzarchive::isSaving<Archive>()) {
    const bool known = !element || nfaRecords(ar).places.count(element) != 0;
    place = writeLabel(ar, element);  // a new label is written in full, its marker first: nothing more
    if (known) ar & place;
  } else {
    ar & place;
    const NfaGraphCodec::Elements& elements = nfaRecords(ar).elements;
    if (place == newLabel) {
      element = readNewLabel(ar);
    } else if (place <= elements.size()) {
      element = place == 0 ? nullptr : elements[place - 1];
    } else {
      refuse("label outside the table of elements");
    }
  }
}

/// Frees the nodes of an automaton read from a record, from its start node.
inline void destroyReadNodes(const void* start) { NFA::destroyFrom(static_cast<NfaNode*>(const_cast<void*>(start))); }

/// A nondeterministic automaton of version 2: the labels its nodes are the first to name, each
/// after the marker of a new label, the end of those, then its nodes' record.
template <class Archive>
void saveNfaRecord(Archive& ar, const NFA& automaton) {
  const auto placeOf = [&ar](DlgElement* element) { return writeLabel(ar, element); };
  std::string record = NfaGraphCodec::encode(automaton, placeOf);
  std::uint32_t end = endOfLabels;
  ar & end;
  ar & record;
}

/// Reads what saveNfaRecord wrote. The nodes read are noted under the start node: the owner that
/// claims the automaton claims the start node too, and a load abandoned or an automaton nobody
/// claims frees them.
template <class Archive>
NfaGraphCodec::Graph loadNfaRecord(Archive& ar) {
  auto& records = nfaRecords(ar);
  for (std::uint32_t marker = newLabel; marker != endOfLabels;) {
    ar & marker;
    if (marker == newLabel)
      readNewLabel(ar);
    else if (marker != endOfLabels)
      refuse("automaton record without the end of its labels");
  }
  ar & records.record;
  NfaGraphCodec::Graph graph = NfaGraphCodec::decode(records.record, records.elements);
  if (graph.start) rzarchive::noteMade(ar, graph.start, destroyReadNodes);
  return graph;
}

/// A nondeterministic automaton of an earlier version, whose nodes are objects of the archive.
/// Its list links nodes that other automata may reach too, so the cycles are looked for from
/// every node it lists as well as from its start.
template <class Archive>
void loadEarlierNfa(Archive& ar, NfaNode*& start, QList<NfaNode*>& openEnds, const unsigned int version) {
  nfaRecords(ar).nodesAreObjects = true;
  QList<NfaNode*> listed;
  if (version == 1) {
    std::vector<int> ways;
    ar & listed;
    ar & ways;
    linkNfaNodes(listed, ways);
  }
  ar & start;
  ar & openEnds;
  listed.append(start);
  refuseNfaCycles(listed);
}

/// The nodes reached from `start` that have a way out to none, once per such way.
inline QList<NfaNode*> openExitsFrom(NfaNode* start) {
  const NumberedNodes<NfaNode> graph(QList<NfaNode*>{start}, [](NfaNode* node, const auto& visit) {
    for (int i = 0; i < node->getNextCount(); ++i) visit(node->getNextAt(i));
  });
  QList<NfaNode*> exits;
  for (NfaNode* node : graph.nodes)
    for (int i = 0; i < node->getNextCount(); ++i)
      if (!node->getNextAt(i)) exits.append(node);
  return exits;
}

/// While a model file is read: the deterministic nodes read with links, and how many of their
/// links still wait for the target that an automaton listing the node gives after its nodes.
struct PendingDfaLinks {
  std::uint64_t count = 0;
  std::vector<DfaNode*> nodes;
};

/// The reader's pending links, kept among its helpers under a key of its own (the library's
/// helpers take the key null).
template <class Archive>
PendingDfaLinks& pendingDfaLinks(Archive& ar) {
  static char key;
  return ar.template get_helper<PendingDfaLinks>(&key);
}

/// Notes a node just read whose links wait for their targets.
template <class Archive>
void awaitTargets(Archive& ar, DfaNode& node) {
  if (node.getLinkCount() == 0) return;
  PendingDfaLinks& pending = pendingDfaLinks(ar);
  pending.count += std::uint64_t(node.getLinkCount());
  pending.nodes.push_back(&node);
}

/// The target of every link of the listed nodes, as its index in the list, in node and link order.
inline std::vector<int> dfaTargets(const QList<DfaNode*>& nodes) {
  std::unordered_map<const DfaNode*, int> index;
  index.reserve(std::size_t(nodes.size()));
  for (int i = 0; i < nodes.size(); ++i) index.emplace(nodes[i], i);
  std::vector<int> targets;
  for (const DfaNode* node : nodes)
    for (const DfaLink& link : node->getLinks()) targets.push_back(index.at(link.getTarget()));
  return targets;
}

/// Leads the links of the nodes just read to their targets, counting off those that waited.
template <class Archive>
void linkDfaNodes(Archive& ar, const QList<DfaNode*>& nodes, const std::vector<int>& targets) {
  std::uint64_t& pending = pendingDfaLinks(ar).count;
  std::size_t at = 0;
  for (DfaNode* node : nodes) {
    if (node == nullptr) refuse("automaton without a node");
    for (int i = 0; i < node->getLinkCount(); ++i) {
      if (at >= targets.size() || targets[at] < 0 || targets[at] >= nodes.size()) refuse("link without a target");
      if (node->getLink(i).getTarget() == nullptr) --pending;
      node->setLinkTarget(i, nodes[targets[at++]]);
    }
  }
  if (at != targets.size()) refuse("targets of no link");
}

/// A deterministic automaton's graph: its nodes in depth-first post-order, then the links'
/// targets. Answers the nodes.
template <class Archive>
QList<DfaNode*> archiveDfaGraph(Archive& ar, const DFA& automaton) {
  QList<DfaNode*> nodes;
  std::vector<int> targets;
  if constexpr (rzarchive::isSaving<Archive>()) {
    nodes = automaton.getSortedNodes();
    targets = dfaTargets(nodes);
  }
  ar & nodes;
  ar & targets;
  if constexpr (rzarchive::isLoading<Archive>()) linkDfaNodes(ar, nodes, targets);
  return nodes;
}

/// After a whole model is read: a deterministic node that no automaton of the file lists (one of
/// a dynamic concept's automaton, which the file leaves out, still listed by its rules for their
/// activity counts) keeps none of its links, as they would lead nowhere; nothing walks from it.
template <class Archive>
void dropPendingDfaLinks(Archive& ar) {
  PendingDfaLinks& pending = pendingDfaLinks(ar);
  if (pending.count > 0)
    for (DfaNode* node : pending.nodes) node->removeLinksWithoutTarget();
  pending = PendingDfaLinks();
}

}  // namespace automataarchive

template <class Archive>
void serialize(Archive& ar, NFA& automaton, const unsigned int version) {
  if constexpr (rzarchive::isSaving<Archive>()) {
    automataarchive::saveNfaRecord(ar, automaton);
  } else if (version < 2) {
    automataarchive::loadEarlierNfa(ar, automaton.start, automaton.openEnds, version);
    loadedModelCheck(ar).noteOpenExits(automataarchive::openExitsFrom(automaton.start), automaton.openEnds);
  } else {
    const NfaGraphCodec::Graph graph = automataarchive::loadNfaRecord(ar);
    automaton.start = graph.start;
    automaton.openEnds = graph.openEnds;
    loadedModelCheck(ar).noteOpenExits(graph.openExits, graph.openEnds);
  }
}

template <class Archive>
void serialize(Archive& ar, Marker& marker, const unsigned int) {
  ar & marker.tag;
  ar & marker.repeat;
}

/// The fields every node class writes first; NfaNode itself never forms a record.
template <class Archive>
void serialize(Archive& ar, NfaNode& node, const unsigned int version) {
  if (version == 0) {
    bool visited = false;
    ar & visited;
  }
  ar & node.ruleId;
  ar & node.tag;
}

template <class Archive>
void serialize(Archive& ar, NfaNodeBasic& node, const unsigned int version) {
  serialize(ar, static_cast<NfaNode&>(node), version);
  if (version == 0) ar & node.next;
  ar & node.element;
  ar & node.loopBack;
}

template <class Archive>
void serialize(Archive& ar, NfaNodeSplit& node, const unsigned int version) {
  serialize(ar, static_cast<NfaNode&>(node), version);
  if (version > 0) return;
  // The node keeps its branches in an array of its own; the file holds them as a list.
  QList<NfaNode*> branches = node.getNext();
  ar & branches;
  if constexpr (rzarchive::isLoading<Archive>()) node.xReplaceBranches(branches);
}

template <class Archive>
void serialize(Archive& ar, NfaNodeTerminal& node, const unsigned int version) {
  serialize(ar, static_cast<NfaNode&>(node), version);
}

/// Version 1: whether the automaton is still to make, then its one element (a label of the table)
/// or the automaton. Rule answers and call arguments, which nothing else points to, write these
/// fields inside their owner's record (archiveInstantiatorFields) rather than as objects the
/// archive tracks.
template <class Archive>
void serialize(Archive& ar, NfaInstantiator& instantiator, const unsigned int version) {
  bool pending = instantiator.pending;
  if (version > 0) ar & pending;
  if (pending) {
    automataarchive::archiveLabel(ar, instantiator.element);
  } else {
    ar & instantiator.automaton;
  }
  if constexpr (rzarchive::isLoading<Archive>()) {
    instantiator.pending = pending;
    instantiator.fresh = pending;
  }
  instantiator.reset();  // saving, too, starts the answers over
}

/// The fields of an instantiator of the current version, in the record of the one object that
/// holds it, without a record of its own.
template <class Archive, class Instantiator = NfaInstantiator>
void archiveInstantiatorFields(Archive& ar, Instantiator& instantiator) {
  serialize(ar, instantiator, boost::serialization::version<Instantiator>::value);
}

/// For an owner that frees `automaton` with its nodes: claims it and its nodes after loading, so
/// that no two automata of a damaged file free one node. The nodes of a record are claimed
/// through their start node; nodes that are objects of the archive each.
template <class Archive>
void claimNfa(Archive& ar, NFA* automaton) {
  if constexpr (rzarchive::isLoading<Archive>()) {
    if (automaton == nullptr) return;
    rzarchive::claimOwnership(ar, automaton);
    if (!automataarchive::nfaRecords(ar).nodesAreObjects) {
      rzarchive::claimOwnership(ar, automaton->getStart());
      return;
    }
    QList<NfaNode*> nodes;
    automaton->getNodes(nodes);
    for (NfaNode* node : nodes) rzarchive::claimOwnership(ar, node);
  }
}

/// For an owner that frees `automaton` with its nodes: claims every node it reaches after loading.
template <class Archive>
void claimDfa(Archive& ar, const DFA& automaton) {
  if (!rzarchive::isLoading<Archive>()) return;
  for (const DfaNode* node : automaton.getSortedNodes()) rzarchive::claimOwnership(ar, node);
}

/// A list links nodes that other automata may reach too, so the cycles are looked for from every
/// node it lists as well as from the root.
template <class Archive>
void serialize(Archive& ar, DFA& automaton, const unsigned int version) {
  QList<DfaNode*> listed;
  if (version > 0) listed = automataarchive::archiveDfaGraph(ar, automaton);
  ar & automaton.root;
  if constexpr (rzarchive::isLoading<Archive>()) {
    listed.append(automaton.root);
    automataarchive::refuseDfaCycles(listed);
  }
}

/// The links of class version 1: their count, then each link's edge; the automaton that lists
/// the node gives the targets.
template <class Archive>
void archiveLinkEdges(Archive& ar, std::vector<DfaLink>& links) {
  boost::serialization::collection_size_type count(links.size());
  ar & count;
  if constexpr (rzarchive::isSaving<Archive>()) {
    for (const DfaLink& link : links) rzarchive::saveInPlace(ar, link.getEdge());
  } else {
    links.clear();
    links.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      DfaEdge edge;
      ar & edge;
      links.emplace_back(edge, nullptr);
    }
  }
}

template <class Archive>
void serialize(Archive& ar, DfaNode& node, const unsigned int version) {
  if (version == 0) {
    ar & node.links;
  } else {
    archiveLinkEdges(ar, node.links);
    if constexpr (rzarchive::isLoading<Archive>()) automataarchive::awaitTargets(ar, node);
  }
  rzarchive::archiveInRange(ar, node.activeCount, 0, std::numeric_limits<int>::max(), "activity count out of range");
  if constexpr (rzarchive::isLoading<Archive>()) loadedModelCheck(ar).noteCount(&node, node.activeCount);
  ar & node.terminals;
}

/// Every walk of an automaton calls through the element of each link it follows, and the compiler
/// gives every link one: a link without an element is refused.
template <class Archive>
void serialize(Archive& ar, DfaEdge& edge, const unsigned int) {
  ar & edge.element;
  if (rzarchive::isLoading<Archive>() && !edge.element) automataarchive::refuse("automaton link without an element");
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

/// A compile saves a builder between two patterns only: one building, or holding fragments, is
/// refused.
template <class Archive>
void serialize(Archive& ar, NfaBuilder& builder, const unsigned int) {
  ar & builder.building;
  ar & builder.ruleId;
  ar & builder.tagCounter;
  ar & static_cast<QVector<NFA*>&>(builder.fragments);
  for (NFA* fragment : builder.fragments) claimNfa(ar, fragment);
  if (rzarchive::isLoading<Archive>() && (builder.building || !builder.fragments.isEmpty()))
    automataarchive::refuse("automaton builder saved in the middle of a build");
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

BOOST_CLASS_VERSION(RZ::Dialog::NFA, 2)
BOOST_CLASS_VERSION(RZ::Dialog::NfaInstantiator, 1)
BOOST_CLASS_VERSION(RZ::Dialog::NfaNodeBasic, 1)
BOOST_CLASS_VERSION(RZ::Dialog::NfaNodeSplit, 1)
BOOST_CLASS_VERSION(RZ::Dialog::NfaNodeTerminal, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DFA, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DfaNode, 1)

BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NFA, "RZ::Dialog::NFA")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::Marker, "RZ::Dialog::Marker")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNode, "RZ::Dialog::NfaNode")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNodeBasic, "RZ::Dialog::NfaNodeBasic")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNodeSplit, "RZ::Dialog::NfaNodeSplit")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::NfaNodeTerminal, "RZ::Dialog::NfaNodeTerminal")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DfaNode, "RZ::Dialog::DfaNode")
