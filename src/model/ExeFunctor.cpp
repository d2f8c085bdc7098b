// The definition's rule carries the function's name, so its body is bound when the rule ends.
#include "model/ExeFunctor.h"

#include "core/rules/ModelRule.h"
#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeFunctor::ExeFunctor(bool definition) : definition(definition) {}

void ExeFunctor::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  if (!definition) {
    builder->addFunctorCall(instruction.getValue(0));
    return;
  }
  const QStringList& values = instruction.getValues();
  if (values.isEmpty()) return;
  builder->defineFunctor(values.first(), values.mid(1));
  ModelRule* rule = builder->newRule(instruction.getColumn(), instruction.getLine(), RuleType::Functor, 0);
  if (rule) rule->setConceptName(values.first());
}

}  // namespace Dialog
}  // namespace RZ
