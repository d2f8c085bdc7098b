// Helpers of the automata tests.
#include "AutomataFixture.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/NfaBuilder.h"
#include "core/automata/NfaNodeSet.h"
#include "core/automata/OwnedDfa.h"
#include "core/automata/OwnedNfa.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgPriority.h"
#include "core/rules/ModelRule.h"

#include <algorithm>
#include <stdexcept>

using namespace RZ::Dialog;

namespace rztest {

// Concept NFAs are freed first, while the elements their nodes were built from still exist; the
// elements themselves go afterwards.
ElementPool::~ElementPool() {
  for (DlgConcept* concept : concepts) destroyNfa(concept->getNfa());
  qDeleteAll(words);
  qDeleteAll(concepts);
  qDeleteAll(properties);
  delete open;
  delete off;
  delete exactMarker;
  delete priorityMarker;
  qDeleteAll(others);
}

DlgWord* ElementPool::word(const QString& text) {
  // The reference into the hash inserts a null entry for an unseen text, so one lookup both finds
  // the word and stores a new one.
  DlgWord*& found = words[text];
  if (!found) found = new DlgWord(text);
  return found;
}

DlgOpen* ElementPool::wildcard() {
  if (!open) open = new DlgOpen("*");
  return open;
}

DlgTag* ElementPool::offLabel() {
  if (!off) {
    off = new DlgTag("off");
    // The label is switched off only when it is made, so a test that switches it on again changes
    // it for every later call.
    off->setActive(false);
  }
  return off;
}

DlgElement* ElementPool::marker(bool exact) {
  DlgElement*& found = exact ? exactMarker : priorityMarker;
  // The cast gives both branches of the conditional the common type DlgElement*; each flag fills
  // its own slot.
  if (!found) found = exact ? static_cast<DlgElement*>(new DlgExact()) : new DlgPriority();
  return found;
}

DlgProperty* ElementPool::property(PropertyMode code) {
  DlgProperty*& found = properties[code];
  if (!found) found = new DlgProperty(code);
  return found;
}

DlgConcept* ElementPool::concept(const QString& name) {
  DlgConcept*& found = concepts[name];
  if (!found) found = new DlgConcept(name);
  return found;
}

DlgConcept* ElementPool::defineConcept(const QString& name, const QStringList& phrases) {
  DlgConcept* defined = concept(name);
  // The NFA held before the build is freed after it; on a first definition it is null, which
  // destroyNfa skips.
  NFA* previous = defined->getNfa();
  DfaBuilder().buildConcept(buildPhrases(*this, phrases), defined);
  destroyNfa(previous);
  return defined;
}

namespace {
/// Feeds the tokens of one pattern to the builder between the outer open and close.
void feed(ElementPool& pool, NfaBuilder& builder, const QString& pattern) {
  QStringList closers;  // the closing token expected for each open group
  for (QString token : pattern.split(' ', Qt::SkipEmptyParts)) {
    const bool tagged = token.startsWith('_');
    // The underscore is stripped before matching, so "_}" closes like "}", and markers, labels and
    // properties ignore it.
    if (tagged) token.remove(0, 1);
    if (token == "{" || token == "[" || token == "(") {
      builder.openGroup(tagged);
      closers.append(token == "{" ? "}" : token == "[" ? "]" : ")");
    } else if (token == "}" || token == "]" || token == ")") {
      // A closer must match the latest open group: in "[ a )" takeLast gives "]" against ")", so
      // it throws before the builder sees the token.
      if (closers.isEmpty() || closers.takeLast() != token) throw std::invalid_argument("unbalanced pattern");
      if (token == "}") builder.closeOptional();
      else if (token == "]") builder.closeAlternative();
      else builder.closeSequence();
    } else if (token == "*") {
      builder.addElement(pool.wildcard(), tagged);
    } else if (token.startsWith('~')) {
      builder.addElement(pool.concept(token.mid(1)), tagged);
    } else if (token == "!exact" || token == "!priority") {
      builder.addElement(pool.marker(token == "!exact"), false);
    } else if (token == "!off") {
      builder.addElement(pool.offLabel(), false);
    } else if (token == "!first" || token == "!rand") {
      builder.addElement(pool.property(token == "!first" ? PropertyMode::First : PropertyMode::Random), false);
    } else {
      builder.addElement(pool.word(token), tagged);
    }
  }
  // Groups left open at the end, as in "{ a", are refused the same way.
  if (!closers.isEmpty()) throw std::invalid_argument("unbalanced pattern");
}
}  // namespace

NFA* buildPattern(ElementPool& pool, const QString& pattern, int ruleId) {
  NfaBuilder builder;
  builder.init(ruleId);
  // The outer group is closed as a sequence, so the closers feed emits stay balanced inside this
  // pair.
  builder.openGroup(false);
  feed(pool, builder, pattern);
  builder.closeSequence();
  return builder.getResult();
}

NFA* buildPhrases(ElementPool& pool, const QStringList& phrases, int ruleId) {
  NfaBuilder builder;
  builder.init(ruleId);
  // Each phrase is a sequence inside one outer group closed as an alternative, so {"red", "dark
  // blue"} gives red or dark blue.
  builder.openGroup(false);
  for (const QString& phrase : phrases) {
    builder.openGroup(false);
    feed(pool, builder, phrase);
    builder.closeSequence();
  }
  builder.closeAlternative();
  return builder.getResult();
}

QStringList sentencesOf(const DFA& automaton, bool random) {
  DfaInstantiator instantiator(automaton, random);
  QStringList sentences;
  QString sentence;
  while (instantiator.nextSentence(sentence)) sentences.append(sentence);
  return sentences;
}

QStringList sentencesOf(const NFA& automaton, bool random) {
  // The determinised automaton lives only for this call; its sentences are copied into the list
  // first.
  const OwnedDfa determinised(DfaBuilder().build(automaton.getStart()));
  return sentencesOf(determinised.get(), random);
}

void destroyNfa(NFA* automaton) {
  if (automaton) NfaDeleter()(automaton);
}

DFA buildRules(DfaBuilder& builder, const QList<ModelRule*>& rules) {
  // Sorting a copy leaves the caller's list as it is, and ids 1 then 0 of one topic come out as 0,
  // 1.
  QList<ModelRule*> ordered = rules;
  std::stable_sort(ordered.begin(), ordered.end(), [](const ModelRule* a, const ModelRule* b) {
    const int byTopic = QString::compare(a->getTopic(), b->getTopic());
    return byTopic != 0 ? byTopic < 0 : a->getId() < b->getId();
  });
  NfaNodeSet subset;
  for (const ModelRule* rule : ordered) {
    // Only start nodes are gathered, and xBuild determinises the whole subset as one automaton.
    if (rule->getNfa()) subset.add(rule->getNfa()->getStart());
  }
  return builder.xBuild(subset);
}

}  // namespace rztest
