// The plain-text form of a DFA: one line per link, "source --(label)--> target", nodes numbered
// from 0 in the order they are first met, active nodes written in brackets.
#pragma once

#include "core/automata/DfaVisitor.h"

#include <QHash>
#include <QString>
#include <QTextStream>

namespace RZ {
namespace Dialog {

class DfaEdge;

class DfaDisplayer : public DfaVisitor {
public:
  /// With variables, each label is followed by " [rule,number]" per captured rule.
  explicit DfaDisplayer(bool withVariables);

  void visit(DfaNode* node) override;
  /// The lines written so far.
  const QString& getText() const { return text; }

private:
  QString xGetNodeLabel(const DfaNode* node);
  QString xGetEdgeLabel(const DfaEdge& edge) const;
  int xGetNodeNumber(const DfaNode* node);

  bool withVariables;                 // print the capture numbers of each edge
  QString text;                       // the lines
  QTextStream stream;                 // writes into text
  QHash<const DfaNode*, int> numbers; // node numbers, given when a node is first met
};

}  // namespace Dialog
}  // namespace RZ
