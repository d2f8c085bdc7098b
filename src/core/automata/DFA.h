// A handle on a deterministic automaton over script elements: just its root node. Copies share
// the nodes, so a DFA is passed around by value, and exactly one owner frees the nodes with
// destroy. Everything that touches every node once is a DfaVisitor run by an iterative
// breadth-first or depth-first walk.
#pragma once

#include "core/automata/DfaEdge.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <QSet>
#include <QString>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaNode;
class DfaVisitor;
class DlgConcept;

class DFA {
private:
  RZ_ARCHIVE_ACCESS(DFA);

public:
  /// No root.
  DFA();
  explicit DFA(DfaNode* root);

  DfaNode* getRoot() const { return root; }
  /// Deletes every node reachable from the root after the walk, then clears the root. Other
  /// copies keep a dangling root and must not be used.
  void destroy();
  /// Calls the visitor once per reachable node, breadth first from the root. A link without a
  /// target (one still waiting for it while a model file is read) leads nowhere.
  void visitBreadthFirst(DfaVisitor& visitor) const;
  /// Calls the visitor once per reachable node in depth-first post-order (the root last); a link
  /// without a target leads nowhere.
  void visitDepthFirst(DfaVisitor& visitor) const;
  /// True when there is a root and it is active.
  bool isActive() const;
  /// One line per link, "source --(label)--> target", active nodes in brackets; UTF-8.
  std::string display() const;
  /// The DOT form; without a root logs an error and answers "".
  std::string toDot(const QString& name) const;
  /// The DOT form as the cluster "cluster_" + name, its node names beginning with the name, for a
  /// digraph that holds several automata; without a root logs an error and answers "".
  std::string toDotCluster(const QString& name) const;
  /// The JSON form: node entries then link entries; "" without a root.
  std::string toJson() const;
  /// The words of word labels and of the concepts' own automata; each concept is entered once,
  /// so concepts that refer to each other end.
  QSet<QString> getLexicon() const;
  /// The concepts and dynamic concepts that the links name, each once in the order met, without
  /// entering their automata.
  std::vector<const DlgConcept*> getNamedConcepts() const;
  /// Every reachable node in depth-first post-order.
  QList<DfaNode*> getSortedNodes() const;
  /// Gives every link these capture numbers; nothing when the hash is empty.
  void propagateVariables(const VariableHash& variables);

private:
  /// The DOT text of the converter's form, or "" with an error log without a root.
  std::string xToDot(const QString& name, bool cluster) const;

  DfaNode* root;  // null for an empty automaton; not owned by the handle
};

}  // namespace Dialog
}  // namespace RZ
