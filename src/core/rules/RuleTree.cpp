// One topic's rules by type, its activation, focus and grammar groups.
#include "core/rules/RuleTree.h"

#include "core/rules/ActivationListener.h"
#include "core/rules/ModelRule.h"


namespace RZ {
namespace Dialog {

namespace {
// Only SuperTrigger and Trigger count here; SuperTriggerModel does not.
bool isTrigger(RuleType type) { return type == RuleType::SuperTrigger || type == RuleType::Trigger; }

// The id -1 marks an announcement about a topic or grammar group rather than one rule; null
// listeners are skipped.
void tell(const QList<ActivationListener*>& listeners, bool on, const QString& label) {
  for (ActivationListener* listener : listeners) {
    if (listener) listener->onActivationChanged(on, label, -1);
  }
}
}  // namespace

// Counts of 0, unlike the -1 of the other constructor, make the has...Grammar questions answer
// false without counting.
RuleTree::RuleTree()
    : triggerGrammarCount(0), privateGrammarCount(0), dynamicGrammarCount(0), active(false),
      focused(false) {}

RuleTree::RuleTree(const QString& language, const QString& name)
    : language(language), name(name), triggerGrammarCount(-1), privateGrammarCount(-1),
      dynamicGrammarCount(-1), active(false), focused(false) {}

// Adding the same rule twice lists it twice under its type; getAllRules still yields it once.
void RuleTree::addRule(Rule* rule) { rules[rule->getType()].append(rule); }

QList<Rule*> RuleTree::getRules(RuleType type) const { return rules.value(type); }

QList<RuleType> RuleTree::getRuleTypes() const { return rules.keys(); }

QSet<Rule*> RuleTree::getAllRules() const {
  QSet<Rule*> all;
  for (const QList<Rule*>& list : rules) {
    for (Rule* rule : list) all.insert(rule);
  }
  return all;
}

QString RuleTree::getLanguage() const { return language; }
QString RuleTree::getName() const { return name; }
bool RuleTree::isActive() const { return active; }

// The topic goes on, and its listeners hear it, only on the first trigger activation;
// activate(Proposal) on an inactive topic switches the proposals on but leaves the topic off.
void RuleTree::activate(RuleType type) {
  if (isTrigger(type) && !active) {
    active = true;
    xNotifyTopic(true);
  }
  setRulesActive(true, type);
}

void RuleTree::deactivate() {
  if (active) {
    active = false;
    xNotifyTopic(false);
  }
  // Concept rules stay on through any deactivate; only the passive-trigger switch spares triggers
  // and proposals as well.
  for (RuleType type : rules.keys()) {
    if (type == RuleType::Concept || type == RuleType::DynamicConcept) continue;
    if (ModelRule::isPassiveTriggerRules() && (isTrigger(type) || type == RuleType::Proposal)) continue;
    deactivateType(type);
  }
}

void RuleTree::deactivateType(RuleType type) { setRulesActive(false, type); }

void RuleTree::activateAll() {
  for (RuleType type : rules.keys()) activate(type);
}

void RuleTree::setRulesActive(bool on, RuleType type) {
  // Grammar listeners are told on every call, whether or not any rule changed state; for topic
  // weather the trigger label is "weather trig".
  const QList<Rule*> list = rules.value(type);
  for (Rule* rule : list) {
    if (rule) rule->setActive(on);
  }
  if (isTrigger(type) && hasTriggerGrammar()) notifyGrammarListeners(on, getTriggerKey());
  if (type == RuleType::Private && hasPrivateGrammar()) notifyGrammarListeners(on, getPrivateKey());
}

void RuleTree::setFocus(bool on) {
  // The early return keeps a repeated setFocus(true) from raising priorities twice; focus brings
  // private rules on through activate, which does not switch the topic on.
  if (on == focused) return;
  focused = on;
  if (on)
    activate(RuleType::Private);
  else
    deactivateType(RuleType::Private);
  for (const QList<Rule*>& list : rules) {
    for (Rule* rule : list) rule->setFocus(on);
  }
}

void RuleTree::activateProposals() {
  // One active proposal is enough to leave them all as they are; without any proposal, activate
  // still runs and switches nothing on.
  for (const Rule* rule : rules.value(RuleType::Proposal)) {
    if (rule->isActive()) return;
  }
  activate(RuleType::Proposal);
}

void RuleTree::unload() {
  for (const QList<Rule*>& list : rules) {
    for (Rule* rule : list) rule->unload();
  }
  rules.clear();
}

void RuleTree::setRuleLabels(const QString& app, const QString& auxLabel) {
  for (const QList<Rule*>& list : rules) {
    for (Rule* rule : list) {
      rule->setApp(app);
      rule->setAuxLabel(auxLabel);
    }
  }
}

bool RuleTree::xHasGrammar(int& count, const QList<Rule*>& candidates) {
  // The count is passed by reference and cached: with two triggers, one of them having a grammar
  // line, the first call stores 1 and returns true, and later calls skip the loop.
  if (count < 0) {
    count = 0;
    for (const Rule* rule : candidates) {
      if (rule && !rule->getGrammar().isEmpty()) ++count;
    }
  }
  return count >= 1;
}

bool RuleTree::hasTriggerGrammar() {
  return xHasGrammar(triggerGrammarCount, rules.value(RuleType::Trigger) + rules.value(RuleType::SuperTrigger));
}

bool RuleTree::hasPrivateGrammar() { return xHasGrammar(privateGrammarCount, rules.value(RuleType::Private)); }

bool RuleTree::hasDynamicGrammar() { return xHasGrammar(dynamicGrammarCount, dynamicRules); }

void RuleTree::addDynamicConceptRule(Rule* rule, const QString& conceptName) {
  if (!rule) return;
  // The two checks are independent: a standard-kind trigger is recorded both as a rule and by
  // concept name, a trigger of another kind only as a rule, and a standard non-trigger only by
  // name.
  if (isTrigger(rule->getType())) dynamicRules.append(rule);
  if (rule->getModel() == ModelKind::Standard) dynamicConcepts.insert(conceptName);
}

QList<Rule*> RuleTree::getDynamicConceptRules() const { return dynamicRules; }
QSet<QString> RuleTree::getDynamicConcepts() const { return dynamicConcepts; }

void RuleTree::addPronunciation(const QString& word, const QString& pronunciation) {
  pronunciations.insert(word, pronunciation);
}

QHash<QString, QString> RuleTree::getPronunciations() const { return pronunciations; }
void RuleTree::addTopicListener(ActivationListener* listener) { topicListeners.append(listener); }
void RuleTree::addGrammarListener(ActivationListener* listener) { grammarListeners.append(listener); }
void RuleTree::clearTopicListeners() { topicListeners.clear(); }

void RuleTree::notifyGrammarListeners(bool on, const QString& label) { tell(grammarListeners, on, label); }

void RuleTree::xNotifyTopic(bool on) { tell(topicListeners, on, name); }

QString RuleTree::getStatistics(const QList<boost::shared_ptr<RuleTree>>& trees) {
  QHash<RuleType, int> counts;
  for (const boost::shared_ptr<RuleTree>& tree : trees) {
    if (!tree) continue;
    // As a static member, this function reads each tree's private rules directly; null trees are
    // skipped.
    for (auto it = tree->rules.cbegin(); it != tree->rules.cend(); ++it) counts[it.key()] += it.value().size();
  }
  static const QList<QPair<RuleType, QString>> lines = {
      {RuleType::SuperTrigger, "Number of super trigger rules (su): "},
      {RuleType::Trigger, "Number of trigger rules (u): "},
      {RuleType::SubRule, "Number of subrules (u1, u2, etc): "},
      {RuleType::Private, "Number of private rules (u^private): "},
      {RuleType::Proposal, "Number of proposal: "},
  };
  QString text;
  for (const auto& line : lines) {
    const int count = counts.value(line.first);
    // Only the five listed types are printed; concepts, cases and the rest are counted but not
    // shown. Triggers numbering 3 and 2 in two trees give "Number of trigger rules (u): 5".
    if (count > 0) text += line.second + QString::number(count) + "\n";
  }
  return text;
}

QString RuleTree::getTriggerKey() const { return name + " trig"; }
QString RuleTree::getPrivateKey() const { return name + " priv"; }
QString RuleTree::getDynamicKey() const { return name + " dyn"; }

QString RuleTree::getSubRuleKey(int parentId) const { return subRuleKey(name, parentId); }

QString RuleTree::subRuleKey(const QString& topic, int parentId) {
  QString key = topic + " sub";
  // Topic weather with parent 12 gives "weather sub r12"; parent -1 gives "weather sub".
  if (parentId >= 0) key += " r" + QString::number(parentId);
  return key;
}

}  // namespace Dialog
}  // namespace RZ
