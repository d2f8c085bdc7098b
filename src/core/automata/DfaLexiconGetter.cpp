// Collects the words of a DFA.
#include "core/automata/DfaLexiconGetter.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgConcept.h"

namespace RZ {
namespace Dialog {

// Called once per node by the depth-first walk. Each link adds at most one entry: a word label's
// text joins the lexicon set, where repeats merge, and a concept label is queued for the caller.
void DfaLexiconGetter::visit(DfaNode* node) {
  for (const DfaLink& link : node->getLinks()) {
    const DlgElement* element = link.getElement();
    // Links without an element carry no word and are skipped.
    if (!element) continue;
    if (element->isType(ElementKind::Word)) {
      lexicon.insert(element->getText());
    } else if (element->isType(ElementKind::Concept)) {
      const DlgConcept* concept = static_cast<const DlgConcept*>(element);
      // The set only answers look-ups, while the list keeps the order met, so a concept on many
      // links is listed once.
      if (!knownConcepts.contains(concept)) {
        knownConcepts.insert(concept);
        concepts.append(concept);
      }
    }
  }
}

}  // namespace Dialog
}  // namespace RZ
