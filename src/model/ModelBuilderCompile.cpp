// The model builder's compilation of rule automata: the input automata of every eligible rule of
// a language and model kind are joined into one subset construction, so one walk over an
// utterance finds every matching rule of the kind at once. The DFA builder registers the new
// nodes with their rules, so switching a rule on or off reaches the compiled automaton. A rule
// whose automaton passes the determinisation budget, alone or joined with the others, is left
// out with an error and recorded, and the others are compiled: one rule never costs a whole
// language its automaton. Each rule is determinised alone first, so one that passes the budget
// by itself is found at the cost of its own automaton.
#include "model/ModelBuilder.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/NFA.h"
#include "core/automata/DfaNode.h"
#include "core/automata/NfaNodeSet.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "platform/Log.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle compileLog = ku::log::addCategory("Dialog.ModelBuilder");

/// The model kinds that get an automaton, in the order they are built; the tools kind has none.
const ModelKind compiledKinds[] = {ModelKind::Standard,     ModelKind::Recover,      ModelKind::Fallback,
                             ModelKind::Garbage,      ModelKind::Skin,         ModelKind::Learning,
                             ModelKind::Preprocess,   ModelKind::PreprocessReplace, ModelKind::Postprocess,
                             ModelKind::Unnamed,      ModelKind::Call,         ModelKind::SuperTrigger,
                             ModelKind::Interruption};

}  // namespace

bool ModelBuilder::isConceptDefinition(const ModelRule* rule) {
  return rule->getType() == RuleType::Concept || rule->getType() == RuleType::DynamicConcept;
}

void ModelBuilder::compileLanguage(const QString& language, DfaGroup* group) {
  for (ModelKind kind : compiledKinds) compileKind(group, language, kind);
}

void ModelBuilder::compileKind(DfaGroup* group, const QString& language, ModelKind kind) {
  group->setDfa(kind, buildLanguageDfa(language, kind));
}

DFA ModelBuilder::buildLanguageDfa(const QString& language, ModelKind kind) {
  QList<ModelRule*> rules;
  ruleManager->getRulesOfLanguage(language, rules);
  const DFA dfa = xBuildEligible(rules, kind);
  xCheckDfa(dfa);
  return dfa;
}

DFA ModelBuilder::buildDfaOfKind(ModelKind kind) { return xBuildEligible(ruleManager->getRules(), kind); }

DFA ModelBuilder::buildStandardDfa() { return buildDfaOfKind(ModelKind::Standard); }

void ModelBuilder::compileKindAllLanguages(ModelKind kind, DfaGroup* group) { group->setDfa(kind, buildDfaOfKind(kind)); }

void ModelBuilder::deleteAllNfas() {
  for (ModelRule* rule : ruleManager->getRules()) rule->deleteNfa();
}

DFA ModelBuilder::xBuildEligible(const QList<ModelRule*>& rules, ModelKind kind) {
  // The trees hand their rules in no fixed order; taking them by id keeps the automaton's link
  // order, and so the order of tied candidates, the same from run to run.
  QList<ModelRule*> eligible;
  for (ModelRule* rule : rules) {
    if (rule->getModel() == kind && !isConceptDefinition(rule) && rule->isLoaded() && rule->getNfa())
      eligible.append(rule);
  }
  std::sort(eligible.begin(), eligible.end(),
            [](const ModelRule* a, const ModelRule* b) { return a->getId() < b->getId(); });
  std::vector<std::size_t> states = xLeaveOutLargeRules(eligible);
  DFA joined = xJoin(eligible);
  // Rules that fit alone may pass the budget together: the largest goes until the others fit.
  while (dfaBuilder->isOverBudget() && !eligible.isEmpty()) {
    const int largest = int(std::max_element(states.begin(), states.end()) - states.begin());
    xSkip(eligible.at(largest), "joined with the other rules of its language and model kind");
    eligible.removeAt(largest);
    states.erase(states.begin() + largest);
    joined = xJoin(eligible);
  }
  return joined;
}

std::vector<std::size_t> ModelBuilder::xLeaveOutLargeRules(QList<ModelRule*>& rules) {
  // A rule past the budget alone is found at the cost of its own automaton, not after the joined
  // one has spent the whole budget; the probe registers nothing and reuses its nodes.
  DfaBuilder probe;
  probe.setBudget(dfaBuilder->getStateBudget(), dfaBuilder->getMemberBudget());
  std::vector<std::size_t> states;
  QList<ModelRule*> kept;
  for (ModelRule* rule : rules) {
    DFA alone = probe.build(rule->getNfa()->getStart());
    if (probe.isOverBudget()) {
      xSkip(rule, "alone");
      continue;
    }
    states.push_back(probe.countLastStates());
    probe.recycle(alone);
    kept.append(rule);
  }
  rules = kept;
  return states;
}

DFA ModelBuilder::xJoin(const QList<ModelRule*>& rules) {
  NfaNodeSet start;
  for (const ModelRule* rule : rules) start.add(rule->getNfa()->getStart());
  return dfaBuilder->xBuild(start);
}

void ModelBuilder::xSkip(const ModelRule* rule, const QString& how) {
  const QString message = "Leaving " + rule->toString() + " out of the compiled automata: its automaton, " + how +
                          ", " + DfaBuilder::describeOverBudget(dfaBuilder->getStateBudget());
  KU_LOG_AT(ku::log::Level::Error, compileLog, "RZ::Dialog::ModelBuilder::xBuildEligible") << message;
  skippedRules.insert(rule->getId(), message);
}

QMap<int, QString> ModelBuilder::getSkippedRules() const { return skippedRules; }

void ModelBuilder::clearSkippedRules() { skippedRules.clear(); }

void ModelBuilder::xCheckDfa(const DFA& dfa) {
  if (!dfa.getRoot() || dfa.getRoot()->getTerminals().isEmpty()) return;
  QString text("The following rules can match empty strings: ");
  for (int id : dfa.getRoot()->getTerminals()) {
    if (const ModelRule* rule = ruleManager->get(id)) text += "\n" + rule->toString();
  }
  KU_LOG_AT(ku::log::Level::Error, compileLog, "RZ::Dialog::ModelBuilder::xCheckDfa") << text;
}

}  // namespace Dialog
}  // namespace RZ
