// The DOT form of a DFA: one statement per node ("n0 [label=\"0\"];", active nodes drawn bold,
// terminal nodes as double circles) and one per link ("n0 -> n1 [label=\"word\"];") inside one
// digraph named by the converter's name ("digraph model {" ... "}"). As a cluster, the same
// statements sit in "subgraph cluster_<name> { ... }" with node names that begin with the name
// ("enu_n0"), so the clusters of several automata join in one digraph without sharing a node.
#pragma once

#include "core/automata/DfaVisitor.h"

#include <QHash>
#include <QString>

namespace RZ {
namespace Dialog {

class DfaToDotConverter : public DfaVisitor {
public:
  /// A whole digraph, or a cluster to be placed in one.
  enum class Form { Graph, Cluster };

  /// A digraph of the name (quoted unless it is a plain DOT identifier), or the cluster
  /// "cluster_" + name labelled with the name.
  explicit DfaToDotConverter(const QString& name, Form form = Form::Graph);

  void visit(DfaNode* node) override;
  /// The head, the statements so far and the closing line.
  QString getText() const;
  /// The opening line of a digraph of the name: "digraph <name> {" and a line break.
  static QString graphHead(const QString& name);

private:
  /// A DOT identifier for the node, numbered in the order nodes are first met.
  QString xGetLabel(const DfaNode* node);

  QString head;                        // "digraph <name> {\n", or the cluster's opening lines
  QString indent;                      // before each statement: deeper in a cluster
  QString nodePrefix;                  // before each node number: "n", or "<name>_n" in a cluster
  QHash<const DfaNode*, int> numbers;  // node numbers, given when a node is first met
  QString body;                        // the node and link statements
};

}  // namespace Dialog
}  // namespace RZ
