// The operation's element opens its second argument at once, so the value instructions that
// follow fill it.
#include "model/ExeAffectationAndCondition.h"

#include "core/elements/DlgFunction.h"
#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeAffectationAndCondition::ExeAffectationAndCondition(ItemType operatorCode)
    : ExeAffectationAndCondition(operatorCode, false) {}

ExeAffectationAndCondition::ExeAffectationAndCondition(ItemType operatorCode, bool preference)
    : operatorCode(operatorCode), preference(preference) {}

// With the preference flag, the domain is the text before the first "/" when the name has one:
// "music/volume" gives the domain "music", and "volume" gives none. The whole name, slash
// included, still becomes the first argument.
void ExeAffectationAndCondition::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  const QString name = instruction.getValue(0);
  QString domain;
  if (preference) {
    const QStringList parts = name.split('/');
    if (parts.size() > 1) domain = parts.first();
  }
  if (operatorCode == ItemType::Affectation || operatorCode == ItemType::Clear)
    builder->addAffectation(builder->getTopic(), domain);
  else
    builder->addCondition(operatorCode, builder->getTopic(), domain);
  builder->addArgument(name);
  // Clear shares the affectation element but gets an empty second argument instead of an opened
  // one.
  if (operatorCode == ItemType::Clear)
    builder->addArgument(QString());
  else
    builder->beginParameter();
}

}  // namespace Dialog
}  // namespace RZ
