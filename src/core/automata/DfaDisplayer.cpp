// The plain-text form of a DFA.
#include "core/automata/DfaDisplayer.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

// Binding the stream to `text` here means everything `visit` writes lands in the string that
// `getText` returns.
DfaDisplayer::DfaDisplayer(bool withVariables) : withVariables(withVariables), stream(&text) {}

void DfaDisplayer::visit(DfaNode* node) {
  const QString source = xGetNodeLabel(node);
  for (const DfaLink& link : node->getLinks()) {
    // Each link gives one line, so a node without links writes nothing of its own and shows up
    // only as the target of other lines.
    stream << source << " --(" << xGetEdgeLabel(link.getEdge()) << ")--> "
           << xGetNodeLabel(link.getTarget()) << "\n";
  }
  // Flushing after each node keeps `text` complete for `getText` between visits, not only after
  // the walk.
  stream.flush();
}

int DfaDisplayer::xGetNodeNumber(const DfaNode* node) {
  auto found = numbers.constFind(node);
  if (found != numbers.constEnd()) return found.value();
  // Numbers follow first sight: the first node asked for gets 0 because the map is empty, the next
  // new one 1, and so on.
  const int number = numbers.size();
  numbers.insert(node, number);
  return number;
}

QString DfaDisplayer::xGetNodeLabel(const DfaNode* node) {
  const QString number = QString::number(xGetNodeNumber(node));
  return node->isActive() ? "[" + number + "]" : number;
}

QString DfaDisplayer::xGetEdgeLabel(const DfaEdge& edge) const {
  QString label = edge.getElement() ? edge.getElement()->getText() : QString();
  if (!withVariables) return label;
  const VariableHash variables = edge.getVariables();
  for (auto it = variables.constBegin(); it != variables.constEnd(); ++it) {
    // The pairs come in hash order, one per rule of the edge, for example " [3,1] [7,2]".
    label += " [" + QString::number(it.key()) + "," + QString::number(it.value()) + "]";
  }
  return label;
}

}  // namespace Dialog
}  // namespace RZ
