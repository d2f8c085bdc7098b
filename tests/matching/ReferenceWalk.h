// The plain recursive walk of the automaton, kept as the slow reference of the exact, word-skipping
// and phonetic matchers: for each link of a node in link order, a concept link walks the concept's
// own automaton, any other link whose element takes its share of the input walks its target and
// then files the path it made; after the links, a path at the end of a concept leaves it, walks
// and files; the word-skipping walk then drops the first word (not right after entering or
// leaving a concept, never the last word, not right after an open slot under the drop limit) and
// walks again. No memory of tried paths, no index of word links, every open-slot step kept: what
// a matcher answers must be what this walk files, entry for entry. Its captures are read from
// every piece's whole table of capture numbers, as a plain store would, not looked up per rule.
#pragma once

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElement.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "matching/FastApproximateMatcher.h"
#include "matching/FastMatcher.h"
#include "matching/PhoneticMatcher.h"

#include <type_traits>

namespace rztest {

/// The rule's captures on the path in the plain store (Matcher::capturedVariables: every piece's
/// whole table of capture numbers walked, for every rule), with those of the concepts the path
/// finished over them; " ' ", " - " and " : " closed up.
inline QHash<QString, QString> plainVariables(const RZ::Dialog::Matcher& matcher, const RZ::Dialog::MatchPath& path,
                                              int ruleId) {
  const RZ::Dialog::MatchPath::Variables stored = matcher.capturedVariables(path);
  QHash<QString, QString> collected = stored.value(ruleId);
  for (int conceptId : path.finishedConcepts.toList()) {
    const QHash<QString, QString> captured = stored.value(conceptId);
    for (auto it = captured.constBegin(); it != captured.constEnd(); ++it) collected.insert(it.key(), it.value());
  }
  for (QString& value : collected) value.replace(" ' ", "'").replace(" - ", "-").replace(" : ", ":");
  return collected;
}

template <typename Walk>
class ReferenceWalk : public Walk {
public:
  using Walk::Walk;

  boost::shared_ptr<RZ::Dialog::MatchingResult> match(const RZ::Dialog::TokenizedSentence& sentence) override {
    using namespace RZ::Dialog;
    this->result.reset(new MatchingResult());
    MatchPath path;
    path.node = this->automaton.getRoot();
    if (phonetic) {
      path.input.text = PhoneticMatcher::phoneticKey(sentence.elements);
      if (!PhoneticMatcher::isUsableKey(path.input.text)) return this->result;
    } else {
      path.input = sentence;
      this->checkInputLength(sentence.elements);
    }
    walkFrom(path, false);
    return this->result;
  }

private:
  static constexpr bool phonetic = std::is_base_of<RZ::Dialog::PhoneticMatcher, Walk>::value;
  static constexpr bool skipping = std::is_base_of<RZ::Dialog::FastApproximateMatcher, Walk>::value;

  void walkFrom(const RZ::Dialog::MatchPath& path, bool atConcept) {
    using namespace RZ::Dialog;
    DfaNode* node = path.node;
    if (!node) return;
    for (int i = 0; i < node->getLinkCount(); ++i) takeLink(path, node->getLink(i));
    if (node->isTerminal() && path.inConcept()) {
      MatchPath out = path;
      out.leaveConcept();
      walkFrom(out, true);
      file(out);
    }
    if (skipping && !atConcept && path.remaining() >= 2 && !(this->dropLimit && path.endsWithOpenSlot())) {
      MatchPath dropped = path;
      ++dropped.position;
      walkFrom(dropped, false);
    }
  }

  void takeLink(const RZ::Dialog::MatchPath& path, const RZ::Dialog::DfaLink& link) {
    using namespace RZ::Dialog;
    DfaNode* target = link.getTarget();
    DlgElement* element = link.getElement();
    if (!target || !target->isActive() || !element) return;
    if (element->isConcept()) {
      const DFA inner = static_cast<DlgConcept*>(element)->getDfa();
      if (!inner.getRoot()) return;
      MatchPath into = path;
      into.enterConcept(inner.getRoot(), target, link.getEdge());
      walkFrom(into, true);
      return;
    }
    QString captured;
    int taken = 0;
    QString text = path.input.text;
    float distance = 0.0f;
    const QList<DlgElement*> rest = path.input.elements.mid(path.position);
    if (!this->xTakeInput(element, rest, taken, text, captured, distance)) return;
    const bool open = element->isType(ElementKind::Open);
    if (open && this->branchLimit && path.node->getLinkCount() > 1) return;
    MatchPath next = path;
    next.cost += distance;
    if (!open) ++next.count;
    if (element->isType(ElementKind::Priority))
      next.priority = true;
    else if (element->isType(ElementKind::Exact))
      next.exact = true;
    else if (element->isType(ElementKind::Context))
      next.context = element->instantiate().getParameters().value(0);
    next.steps.push(AlignmentStep(AlignmentOp::Match, element, captured, 0.0f));
    if (!captured.isEmpty() || element->isType(ElementKind::Affectation))
      this->recordCaptures(next, link.getEdge(), this->xCaptureValue(element, captured), true);
    next.node = target;
    next.position += taken;
    next.input.text = text;
    walkFrom(next, false);
    file(next);
  }

  /// Files the path's rules as Matcher::addResult does, but with captures read from the plain
  /// store (capturedVariables: every piece's whole table of capture numbers, for every rule)
  /// rather than looked up for the rule filed.
  void file(const RZ::Dialog::MatchPath& path) {
    using namespace RZ::Dialog;
    if (!this->isInputConsumed(path) || !path.node->isTerminal() || !this->acceptsPath(path)) return;
    const float score = path.score();
    for (ModelRule* rule : this->ruleCandidates(path.node)) {
      if (!Matcher::isFileable(rule) || !this->result->improves(rule, score)) continue;
      const int priority = path.priority ? 0 : rule->getPriority();
      this->result->add(priority, score, rule, plainVariables(*this, path, rule->getId()), path.isWildcardRule(rule->getId()),
                        path.count, this->alignmentText(path), path.context);
    }
  }

};

}  // namespace rztest
