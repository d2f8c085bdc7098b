// A jump to a labelled rule.
#include "core/elements/DlgGoto.h"

#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"

namespace RZ {
namespace Dialog {

DlgGoto::DlgGoto(ItemType kind, const QString& language, const QString& topic, const TagRegistry* tagRegistry,
                 const boost::shared_ptr<RuleManager>& ruleManager)
    : DlgFunction(QStringLiteral("goto"), kind, topic), language(language), ruleManager(ruleManager),
      tagRegistry(tagRegistry) {}

void DlgGoto::setTagRegistry(const TagRegistry* registry) { tagRegistry = registry; }

// Without a registry this answers false before callParameters is reached.
bool DlgGoto::isReachable() { return tagRegistry && xReachable(callParameters()); }

bool DlgGoto::xReachable(const QStringList& p) const {
  if (!tagRegistry || p.isEmpty()) return false;
  // Only kind GotoInTopic with exactly two arguments names a topic and then a label; any other
  // kind or count takes the first argument as the label in the element's own topic. For example,
  // ("weather", "start") looks up the label start in the topic weather.
  const bool namesTopic = functionId == ItemType::GotoInTopic && p.size() == 2;
  const QString targetTopic = namesTopic ? p[0] : topic;
  const QString label = namesTopic ? p[1] : p[0];
  const DlgTag* tag = tagRegistry->value(language).value(targetTopic).value(label);
  if (!tag || !ruleManager) return false;
  // Rule ids the manager does not know are skipped, and one active rule is enough to make the
  // target reachable.
  for (int id : tag->getRules()) {
    const ModelRule* rule = ruleManager->get(id);
    if (rule && rule->isActive()) return true;
  }
  return false;
}

bool DlgGoto::isType(ElementKind kind) const { return kind == ElementKind::Goto; }

OutputCommand DlgGoto::instantiate() {
  const OutputCommand item = call();
  return xReachable(item.getParameters()) ? item : unresolved();
}

}  // namespace Dialog
}  // namespace RZ
