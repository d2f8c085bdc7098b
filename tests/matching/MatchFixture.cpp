// The matcher tests' model.
#include "matching/MatchFixture.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/NFA.h"

using namespace RZ::Dialog;

namespace rztest {

MatchFixture::MatchFixture() : rules(new RuleManager()) { rules->newTopic("enu", "test"); }

MatchFixture::~MatchFixture() { compiled.destroy(); }

int MatchFixture::addRule(const QString& pattern, RuleType type, bool active) {
  // The id is the rule count before this rule is created, so rules and concepts added to one
  // fixture get 0, 1, 2… in the order they were added. The same id is passed to the pattern's
  // automaton.
  const int id = rules->getCount();
  ModelRule* rule = rules->createRule(1, id + 1, type, 0, ModelKind::Standard);
  rule->setNfa(buildPattern(pool, pattern, id));
  rule->setActive(active);
  return id;
}

int MatchFixture::defineConcept(const QString& name, const QStringList& phrases) {
  const int id = rules->getCount();
  rules->createRule(1, id + 1, RuleType::Concept, 0, ModelKind::Standard);
  DlgConcept* concept = pool.concept(name);
  concept->setRuleId(id);
  NFA* previous = concept->getNfa();  // the pool frees only the concept's last definition
  DfaBuilder(rules).buildConcept(buildPhrases(pool, phrases, id), concept);
  // The old automaton is destroyed only after buildConcept has given the concept its new one.
  destroyNfa(previous);
  return id;
}

DFA MatchFixture::automaton() {
  // The automaton is built once, so rules added after the first call are not in it.
  if (!built) {
    QList<ModelRule*> triggers;
    for (ModelRule* rule : rules->getRules()) {
      // Concept definitions and rules without an automaton are left out.
      if (rule->getType() != RuleType::Concept && rule->getNfa()) triggers.append(rule);
    }
    DfaBuilder builder(rules);
    compiled = rztest::buildRules(builder, triggers);
    built = true;
  }
  return compiled;
}

TokenizedSentence MatchFixture::sentence(const QString& text) {
  TokenizedSentence sentence;
  sentence.text = text;
  // Runs of blanks produce no empty words, and an empty text gives a sentence with no elements.
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) sentence.elements.append(pool.word(word));
  return sentence;
}

QList<int> MatchFixture::ids(const boost::shared_ptr<MatchingResult>& result) {
  QList<Rule*> found;
  result->getRules(found);
  QList<int> ids;
  for (Rule* rule : found) ids.append(rule->getId());
  return ids;
}

}  // namespace rztest
