// Ownership, numbering, hierarchy and trees of the rules.
#include "core/rules/RuleManager.h"

#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"
#include "platform/Log.h"
#include "value/AbandonedLoad.h"

#include <QMap>

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle managerLog = ku::log::addCategory("Dialog.RuleManager");
}  // namespace

// The starting tree is never entered in trees, so getTree and getTrees never return it.
RuleManager::RuleManager() : count(0), currentTree(new RuleTree(QString(), QString())) {}

RuleManager::~RuleManager() {
  if (AbandonedLoad::underway()) return;
  qDeleteAll(rules);
}

void RuleManager::onActivationChanged(bool active, const QString&, int id) { activeStates[id] = active; }

ModelRule* RuleManager::createRule(int column, int line, RuleType type, int level, ModelKind model) {
  // The id is count before the increment below, so the fourth rule gets id 3 and sits at rules[3],
  // which keeps rules.size() equal to count.
  ModelRule* rule = new ModelRule(count, currentTree->getName(), currentTree->getLanguage(), column,
                                  line, type, level, model);
  rules.append(rule);
  currentTree->addRule(rule);
  addToHierarchy(rule);
  // The manager is added as a listener last, after the rule is filed and hung, so an already
  // active rule is recorded in activeStates at once.
  rule->addActivationListener(this);
  ++count;
  return rule;
}

ModelRule* RuleManager::get(int id) const {
  // With count 3 the accepted ids are 0 to 2; id 3 or -1 logs the range [0, 2] and yields null.
  if (id >= 0 && id < count) return rules.at(id);
  KU_LOG_ERROR(managerLog) << "You are trying to get the rule " << id;
  KU_LOG_ERROR(managerLog) << "The range of accepted rules in this model is [0, " << count - 1 << "]";
  return nullptr;
}

ModelRule* RuleManager::getLastRule() const { return rules.isEmpty() ? nullptr : rules.last(); }
int RuleManager::getCount() const { return count; }
QList<ModelRule*> RuleManager::getRules() const { return rules; }

void RuleManager::newTopic(const QString& language, const QString& topic) {
  currentTree.reset(new RuleTree(language, topic));
  addTree(language, topic, currentTree);
  levelStack.clear();
}

void RuleManager::addTree(const QString& language, const QString& topic,
                          const boost::shared_ptr<RuleTree>& tree) {
  trees[language][topic] = tree;
}

boost::shared_ptr<RuleTree> RuleManager::getCurrentTree() const { return currentTree; }

boost::shared_ptr<RuleTree> RuleManager::getTree(const QString& language, const QString& topic) const {
  return trees.value(language).value(topic);
}

QList<boost::shared_ptr<RuleTree>> RuleManager::getTrees(const QString& language) const {
  const QHash<QString, boost::shared_ptr<RuleTree>> topics = trees.value(language);
  QMap<QString, boost::shared_ptr<RuleTree>> sorted;
  // QHash iteration order is unspecified, so the topics pass through a QMap to come out sorted by
  // name: greet before weather.
  for (auto it = topics.cbegin(); it != topics.cend(); ++it) sorted.insert(it.key(), it.value());
  return sorted.values();
}

QStringList RuleManager::getLanguages() const { return trees.keys(); }

void RuleManager::getRulesOfLanguage(const QString& language, QList<ModelRule*>& result) const {
  for (const boost::shared_ptr<RuleTree>& tree : trees.value(language)) {
    // The cast relies on ModelRule being the only Rule implementation; a rule filed under two
    // types is appended once, since getAllRules returns a set.
    for (Rule* rule : tree->getAllRules()) result.append(static_cast<ModelRule*>(rule));
  }
}

void RuleManager::addToHierarchy(ModelRule* rule) {
  // Popping down to the new level leaves the last rule of each shallower level: with stack [A0,
  // B1, C2], a level-1 rule D pops C and B, hangs under A and leaves [A, D].
  const int level = rule->getLevel();
  while (levelStack.size() > level) levelStack.pop();
  // A level-0 rule, or a deeper one facing an empty stack, gets no parent; a skipped level, such
  // as level 2 right after A0, still hangs under the top rule.
  if (level > 0 && !levelStack.isEmpty()) {
    ModelRule* parent = levelStack.top();
    parent->addSubRule(rule);
    if (parent->getModel() == ModelKind::SuperTrigger) rule->setModel(ModelKind::SuperTrigger);
  }
  levelStack.push(rule);
}

bool RuleManager::updateScope(int id) {
  ModelRule* rule = get(id);
  // The short-circuit keeps an unknown id, which get has already logged, away from the scope.
  return rule && scope.update(rule);
}

void RuleManager::keepScope() { scope.keep(); }
void RuleManager::clearScope() { scope.clear(); }

void RuleManager::getScopeSentences(QStringList& sentences, int count) const {
  scope.getSentences(sentences, count);
}

void RuleManager::resetOutputs() {
  for (ModelRule* rule : rules) rule->resetOutput();
}

void RuleManager::addDfaNode(int id, DfaNode* node) {
  if (id >= 0 && id < count) rules.at(id)->addDfaNode(node);
}

void RuleManager::clearDfaNodes() {
  for (ModelRule* rule : rules) rule->clearDfaNodes();
}

void RuleManager::releaseDfaNodes(int id, const QList<DfaNode*>& nodes) {
  if (id >= 0 && id < count) rules.at(id)->releaseDfaNodes(nodes);
}

QHash<int, bool> RuleManager::getActivationStates() const { return activeStates; }

}  // namespace Dialog
}  // namespace RZ
