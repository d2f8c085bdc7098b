// The DOT form of a DFA: one statement per node ("n0 [label=\"0\"];", active nodes drawn bold,
// terminal nodes as double circles) and one per link ("n0 -> n1 [label=\"word\"];") inside one
// digraph named by the converter's name ("digraph model {" ... "}").
#pragma once

#include "core/automata/DfaVisitor.h"

#include <QHash>
#include <QString>

namespace RZ {
namespace Dialog {

class DfaToDotConverter : public DfaVisitor {
public:
  /// A digraph of the name (quoted unless it is a plain DOT identifier).
  explicit DfaToDotConverter(const QString& name);

  void visit(DfaNode* node) override;
  /// The head, the statements so far and the closing line.
  QString getText() const;

private:
  /// A DOT identifier for the node, numbered in the order nodes are first met.
  QString xGetLabel(const DfaNode* node);

  QString head;                        // "digraph <name> {\n"
  QHash<const DfaNode*, int> numbers;  // node numbers, given when a node is first met
  QString body;                        // the node and link statements
};

}  // namespace Dialog
}  // namespace RZ
