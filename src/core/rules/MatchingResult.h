// The candidate rules of one match and the choice of the winner. Candidates are ordered by
// priority first (highest first) and score second (a cost: lowest first); the winner is drawn
// once, at random with the process-wide generator, among the candidates that tie on both. The
// result also keeps, per rule, what its recorded path captured, its text, its word count and its
// context. It owns none of the rules.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class Rule;

class MatchingResult {
public:
  /// Priority negated -> score -> rules in the order added.
  using Candidates = QMap<int, QMap<float, QList<Rule*>>>;
  using Variables = QHash<QString, QString>;

  /// No candidate, no winner.
  MatchingResult();

  /// Records a path of the rule unless the rule already has an equal or lower score: the rule is
  /// listed under the score, its text, word count and context replaced, its variables replaced
  /// when some were captured, its flag set or cleared.
  void add(int priority, float score, Rule* rule, const Variables& variables, bool flag,
           int wordCount, const QString& text, const QString& context);
  /// Lists the rule under the priority and score; nothing else changes.
  void addCandidate(int priority, float score, Rule* rule);
  /// Stores the score when the rule has none or a greater one; false, with no change, otherwise.
  bool updateScore(Rule* rule, float score);
  /// True when the rule has no score yet or a greater one: add would record the path.
  bool improves(Rule* rule, float score) const;
  bool isEmpty() const;
  /// The winner, drawn at the first question among the best-tied candidates and fixed from then
  /// on; null when empty.
  Rule* getRule();
  /// The winner's id; -1 when empty.
  int getRuleId();
  /// The lowest score of the highest priority; -1 when empty.
  float getScore() const;
  /// The scores and rules of the highest priority; empty when empty.
  QMap<float, QList<Rule*>> getBestCandidates() const;
  Candidates getCandidates() const;
  /// Appends every listed rule: highest priority first, lowest score first, in order added; a rule
  /// listed under two scores comes twice.
  void getRules(QList<Rule*>& rules) const;
  int getRuleCount() const;
  bool contains(Rule* rule) const;
  /// The winner's captured variables.
  Variables getVariables();
  Variables getRuleVariables(Rule* rule) const;
  /// What is recorded of the rule's path: its text, word count, flag and context.
  QString getRuleText(Rule* rule) const;
  int getRuleWordCount(Rule* rule) const;
  bool isRuleFlagged(Rule* rule) const;
  QString getRuleContext(Rule* rule) const;
  /// False when empty or when a value of the winner's variables holds "<...>".
  bool hasResolvedVariables();
  /// The winner's recorded text.
  QString getText();
  /// The winner's recorded word count; 0 when empty.
  int getWordCount();
  /// True when the winner's path was flagged.
  bool isFlagged();
  /// The rules of the highest priority with their texts, lowest score first.
  QList<QPair<Rule*, QString>> getTexts() const;
  /// The context recorded for the winner's path; "" when empty.
  QString getContext();
  /// Takes the other's lists (replacing lists under the same keys) with their rules' variables,
  /// flags, texts, word counts and contexts; scores and winner stay.
  void merge(const boost::shared_ptr<MatchingResult>& other);

private:
  Rule* chosen;                    // the winner once drawn; null before
  QHash<Rule*, float> scores;      // lowest score recorded per rule
  Candidates candidates;           // -priority -> score -> rules, in order added
  QHash<Rule*, Variables> variables;  // captured variables per rule
  QHash<Rule*, QString> texts;     // recorded path text per rule
  QHash<Rule*, int> wordCounts;    // pattern words passed per rule
  QSet<Rule*> flagged;             // rules whose path captured text in an open slot
  QHash<Rule*, QString> contexts;  // context text of the recorded path per rule
};

}  // namespace Dialog
}  // namespace RZ
