// The DOT form of a DFA.
#include "core/automata/DfaToDotConverter.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

namespace {
/// The text as a quoted DOT string.
QString quoted(QString text) {
  text.replace("\\", "\\\\").replace("\"", "\\\"");
  return "\"" + text + "\"";
}
}  // namespace

DfaToDotConverter::DfaToDotConverter(const QString&) : head("digraph model {\n") {}

QString DfaToDotConverter::xGetLabel(const DfaNode* node) {
  auto found = numbers.constFind(node);
  if (found == numbers.constEnd()) found = numbers.insert(node, numbers.size());
  return "n" + QString::number(found.value());
}

void DfaToDotConverter::visit(DfaNode* node) {
  const QString id = xGetLabel(node);
  body += "  " + id + " [label=" + quoted(id.mid(1)) +
          (node->isActive() ? ", style=bold" : "") + (node->isTerminal() ? ", shape=doublecircle" : "") +
          "];\n";
  for (const DfaLink& link : node->getLinks()) {
    const DlgElement* element = link.getElement();
    body += "  " + id + " -> " + xGetLabel(link.getTarget()) +
            " [label=" + quoted(element ? element->getText() : QString()) + "];\n";
  }
}

QString DfaToDotConverter::getText() const { return head + body + "}\n"; }

}  // namespace Dialog
}  // namespace RZ
