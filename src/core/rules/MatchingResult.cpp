// Candidates by priority and score, and the draw of the winner.
#include "core/rules/MatchingResult.h"

#include "core/rules/Rule.h"

#include <QtGlobal>

namespace RZ {
namespace Dialog {

namespace {
/// An index below `size` from the process-wide generator that the model seeds, so that a host
/// (or a test) that seeds it gets the same draws.
int drawIndex(int size) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  const int value = qrand();
  QT_WARNING_POP
  return value % size;
}
}  // namespace

// A null chosen means no winner has been drawn yet; getRule draws only while it stays null.
MatchingResult::MatchingResult() : chosen(nullptr) {}

void MatchingResult::add(int priority, float score, Rule* rule, const Variables& captured, bool flag,
                         int wordCount, const QString& text, const QString& pathContext) {
  // A path that does not improve leaves every record untouched. If the rule holds 2.0, adding 3.0
  // or 2.0 is dropped, while 1.5 is recorded.
  if (!updateScore(rule, score)) return;
  // The rule stays listed under its older, greater score as well, so getRules can return it twice.
  addCandidate(priority, score, rule);
  texts[rule] = text;
  wordCounts[rule] = wordCount;
  // Empty captures keep the variables of an earlier path instead of erasing them.
  if (!captured.isEmpty()) variables[rule] = captured;
  if (flag)
    flagged.insert(rule);
  else
    flagged.remove(rule);
  contexts[rule] = pathContext;
}

void MatchingResult::addCandidate(int priority, float score, Rule* rule) {
  // Negating the priority lets QMap's ascending order put the highest priority first. For example,
  // priorities 5 and 2 become keys -5 and -2, so first() is priority 5.
  candidates[-priority][score].append(rule);
}

bool MatchingResult::updateScore(Rule* rule, float score) {
  if (!improves(rule, score)) return false;
  scores[rule] = score;
  return true;
}

bool MatchingResult::improves(Rule* rule, float score) const {
  auto it = scores.constFind(rule);
  // A lower score is better, and an equal score is no improvement, so the first path recorded at a
  // score keeps it.
  return it == scores.constEnd() || it.value() > score;
}

bool MatchingResult::isEmpty() const { return candidates.isEmpty(); }

Rule* MatchingResult::getRule() {
  // Once drawn, the winner stays, even if later adds or merges list better candidates.
  if (chosen || isEmpty()) return chosen;
  // The outer first() is the highest priority and the inner first() is its lowest score, which
  // together give the fully tied set.
  const QList<Rule*>& best = candidates.first().first();
  chosen = best.at(drawIndex(best.size()));
  return chosen;
}

int MatchingResult::getRuleId() {
  Rule* rule = getRule();
  return rule ? rule->getId() : -1;
}

float MatchingResult::getScore() const { return isEmpty() ? -1.0f : candidates.first().firstKey(); }

QMap<float, QList<Rule*>> MatchingResult::getBestCandidates() const {
  return isEmpty() ? QMap<float, QList<Rule*>>() : candidates.first();
}

MatchingResult::Candidates MatchingResult::getCandidates() const { return candidates; }

void MatchingResult::getRules(QList<Rule*>& rules) const {
  for (const auto& byScore : candidates) {
    for (const QList<Rule*>& list : byScore) rules += list;
  }
}

int MatchingResult::getRuleCount() const {
  QList<Rule*> rules;
  getRules(rules);
  return rules.size();
}

bool MatchingResult::contains(Rule* rule) const {
  QList<Rule*> rules;
  getRules(rules);
  return rules.contains(rule);
}

MatchingResult::Variables MatchingResult::getVariables() { return variables.value(getRule()); }

MatchingResult::Variables MatchingResult::getRuleVariables(Rule* rule) const { return variables.value(rule); }

QString MatchingResult::getRuleText(Rule* rule) const { return texts.value(rule); }

int MatchingResult::getRuleWordCount(Rule* rule) const { return wordCounts.value(rule); }

bool MatchingResult::isRuleFlagged(Rule* rule) const { return flagged.contains(rule); }

QString MatchingResult::getRuleContext(Rule* rule) const { return contexts.value(rule); }

bool MatchingResult::hasResolvedVariables() {
  if (isEmpty()) return false;
  // An empty variable set of a nonempty result counts as resolved.
  for (const QString& value : getVariables()) {
    if (value.contains("<...>")) return false;
  }
  return true;
}

QString MatchingResult::getText() { return getRuleText(getRule()); }

int MatchingResult::getWordCount() { return getRuleWordCount(getRule()); }

bool MatchingResult::isFlagged() { return isRuleFlagged(getRule()); }

QList<QPair<Rule*, QString>> MatchingResult::getTexts() const {
  QList<QPair<Rule*, QString>> result;
  if (isEmpty()) return result;
  for (const QList<Rule*>& list : candidates.first()) {
    for (Rule* rule : list) result.append(qMakePair(rule, texts.value(rule)));
  }
  return result;
}

QString MatchingResult::getContext() { return getRuleContext(getRule()); }

void MatchingResult::merge(const boost::shared_ptr<MatchingResult>& other) {
  if (!other) return;
  for (auto byPriority = other->candidates.cbegin(); byPriority != other->candidates.cend(); ++byPriority) {
    for (auto byScore = byPriority.value().cbegin(); byScore != byPriority.value().cend(); ++byScore) {
      // Assignment replaces the whole list under the same priority and score, so rules this result
      // had there drop out of the list but keep their scores and records.
      candidates[byPriority.key()][byScore.key()] = byScore.value();
      for (Rule* rule : byScore.value()) {
        // Variables are overwritten even when the other result captured none for the rule; flags
        // are only added here, never cleared.
        variables[rule] = other->variables.value(rule);
        if (other->flagged.contains(rule)) flagged.insert(rule);
        texts[rule] = other->texts.value(rule);
        wordCounts[rule] = other->wordCounts.value(rule);
        contexts[rule] = other->contexts.value(rule);
      }
    }
  }
}

}  // namespace Dialog
}  // namespace RZ
