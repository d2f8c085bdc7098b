// Collects the words a DFA can say: the texts of word labels, and the concepts met on the way,
// whose own automata the caller walks next (DFA::getLexicon), each concept once.
#pragma once

#include "core/automata/DfaVisitor.h"

#include <QList>
#include <QSet>
#include <QString>

namespace RZ {
namespace Dialog {

class DlgConcept;

class DfaLexiconGetter : public DfaVisitor {
public:
  void visit(DfaNode* node) override;
  const QSet<QString>& getLexicon() const { return lexicon; }
  /// The concepts met so far, each once, in the order met.
  const QList<const DlgConcept*>& getConcepts() const { return concepts; }

private:
  QSet<QString> lexicon;                  // the words found
  QList<const DlgConcept*> concepts;      // concepts met, in order
  QSet<const DlgConcept*> knownConcepts;  // the same, for look-up
};

}  // namespace Dialog
}  // namespace RZ
