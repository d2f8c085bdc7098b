// Helpers of the automata tests: a pool that owns the elements a test uses (one word per text,
// as the element manager keeps them), a compact pattern notation driven through the NFA builder
// the way the model builder drives it, and the sentence listing of an NFA.
//
// Pattern notation, tokens separated by blanks: a word; "*" the wildcard; "~name" a concept of
// the pool; "{" ... "}" an optional group; "[" ... "]" an or-group; "(" ... ")" a quoted
// sequence; "!first" or "!rand" a property element; "!off" a label that is switched off, so its
// item is unresolved; "!exact" and "!priority" the exact-only and low-priority markers. A
// leading "_" on a word, a wildcard or an opening bracket captures it
// (tagged).
#pragma once

#include "core/automata/DFA.h"
#include "core/automata/NFA.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgOpen.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/DlgTag.h"
#include "core/elements/DlgWord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace RZ {
namespace Dialog {
class DfaBuilder;
class ModelRule;
}  // namespace Dialog
}  // namespace RZ

namespace rztest {

class ElementPool {
public:
  ElementPool() = default;
  /// Deletes the elements and the concepts' NFAs.
  ~ElementPool();
  ElementPool(const ElementPool&) = delete;
  ElementPool& operator=(const ElementPool&) = delete;

  /// The word of that text, made once.
  RZ::Dialog::DlgWord* word(const QString& text);
  /// The wildcard, made once.
  RZ::Dialog::DlgOpen* wildcard();
  /// The label that is switched off, made once.
  RZ::Dialog::DlgTag* offLabel();
  /// The exact-only marker (true) or the low-priority marker (false), made once.
  RZ::Dialog::DlgElement* marker(bool exact);
  /// The property element of that code, made once.
  RZ::Dialog::DlgProperty* property(RZ::Dialog::PropertyMode code);
  /// The concept of that name, made once (without automata until defined).
  RZ::Dialog::DlgConcept* concept(const QString& name);
  /// Defines the concept by a list of phrases, each in the pattern notation, with its NFA and DFA.
  RZ::Dialog::DlgConcept* defineConcept(const QString& name, const QStringList& phrases);
  /// Takes ownership of any element.
  template <typename T>
  T* own(T* element) {
    others.append(element);
    return element;
  }

private:
  QHash<QString, RZ::Dialog::DlgWord*> words;
  QHash<QString, RZ::Dialog::DlgConcept*> concepts;
  QHash<RZ::Dialog::PropertyMode, RZ::Dialog::DlgProperty*> properties;
  RZ::Dialog::DlgOpen* open = nullptr;
  RZ::Dialog::DlgTag* off = nullptr;
  RZ::Dialog::DlgElement* exactMarker = nullptr;
  RZ::Dialog::DlgElement* priorityMarker = nullptr;
  QList<RZ::Dialog::DlgElement*> others;
};

/// The NFA of a pattern in the notation above, as the model builder makes it (outer sequence,
/// terminal node); the caller owns it. `alternatives` patterns are joined as an or-group.
RZ::Dialog::NFA* buildPattern(ElementPool& pool, const QString& pattern, int ruleId = 0);
RZ::Dialog::NFA* buildPhrases(ElementPool& pool, const QStringList& phrases, int ruleId = 0);

/// Every sentence of the NFA's determinised automaton, in enumeration order.
QStringList sentencesOf(const RZ::Dialog::NFA& automaton, bool random);
/// Every sentence of a DFA, in enumeration order.
QStringList sentencesOf(const RZ::Dialog::DFA& automaton, bool random);

/// Frees an NFA with its nodes.
void destroyNfa(RZ::Dialog::NFA* automaton);

/// One automaton over several rules' input patterns, taken in a fixed order: by topic name, then
/// by rule id, whatever order the list has. Rules without an input NFA are left out.
RZ::Dialog::DFA buildRules(RZ::Dialog::DfaBuilder& builder, const QList<RZ::Dialog::ModelRule*>& rules);

}  // namespace rztest
