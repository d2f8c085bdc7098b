// Ownership and numbering of the rules.
#include "core/rules/RuleManager.h"

#include "core/rules/ModelRule.h"

namespace RZ {
namespace Dialog {

RuleManager::RuleManager() = default;

RuleManager::~RuleManager() { qDeleteAll(rules); }

void RuleManager::newTopic(const QString& newLanguage, const QString& newTopic) {
  language = newLanguage;
  topic = newTopic;
}

ModelRule* RuleManager::createRule(int column, int line, int type, int level, int model) {
  ModelRule* rule = new ModelRule(rules.size(), topic, language, column, line, type, level, model);
  rules.append(rule);
  return rule;
}

ModelRule* RuleManager::get(int id) const { return id >= 0 && id < rules.size() ? rules.at(id) : nullptr; }

int RuleManager::getCount() const { return rules.size(); }

void RuleManager::addDfaNode(int id, DfaNode* node) {
  if (ModelRule* rule = get(id)) rule->addDfaNode(node);
}

}  // namespace Dialog
}  // namespace RZ
