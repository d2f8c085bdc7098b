// The DOT form of a DFA.
#include "core/automata/DfaToDotConverter.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

namespace {
/// The text as a quoted DOT string; a line break becomes the label escape for one.
QString quoted(QString text) {
  text.replace("\\", "\\\\").replace("\"", "\\\"").replace("\r", "").replace("\n", "\\n");
  return "\"" + text + "\"";
}

/// Words of the DOT language that cannot name a graph unquoted; compared ignoring case.
const char* const dotKeywords[] = {"node", "edge", "graph", "digraph", "subgraph", "strict"};

/// The name as a DOT identifier: as it stands when it is one (ASCII letters, digits and
/// underscores, not starting with a digit, no keyword), else quoted.
QString identifier(const QString& name) {
  bool plain = !name.isEmpty() && !name.at(0).isDigit();
  for (const QChar c : name) plain = plain && c.unicode() < 128 && (c.isLetterOrNumber() || c == '_');
  for (const char* keyword : dotKeywords) plain = plain && name.compare(keyword, Qt::CaseInsensitive) != 0;
  return plain ? name : quoted(name);
}
}  // namespace

DfaToDotConverter::DfaToDotConverter(const QString& name, Form form)
    : head(form == Form::Graph ? graphHead(name)
                               : "  subgraph " + identifier("cluster_" + name) + " {\n    label=" + quoted(name) + ";\n"),
      indent(form == Form::Graph ? "  " : "    "),
      nodePrefix(form == Form::Graph ? "n" : name + "_n") {}

QString DfaToDotConverter::graphHead(const QString& name) { return "digraph " + identifier(name) + " {\n"; }

QString DfaToDotConverter::xGetLabel(const DfaNode* node) {
  auto found = numbers.constFind(node);
  if (found == numbers.constEnd()) found = numbers.insert(node, numbers.size());
  return identifier(nodePrefix + QString::number(found.value()));
}

void DfaToDotConverter::visit(DfaNode* node) {
  const QString id = xGetLabel(node);
  body += indent + id + " [label=" + quoted(QString::number(numbers.value(node))) +
          (node->isActive() ? ", style=bold" : "") + (node->isTerminal() ? ", shape=doublecircle" : "") +
          "];\n";
  for (const DfaLink& link : node->getLinks()) {
    const DlgElement* element = link.getElement();
    body += indent + id + " -> " + xGetLabel(link.getTarget()) +
            " [label=" + quoted(element ? element->getText() : QString()) + "];\n";
  }
}

QString DfaToDotConverter::getText() const { return head + body + indent.left(indent.size() - 2) + "}\n"; }

}  // namespace Dialog
}  // namespace RZ
