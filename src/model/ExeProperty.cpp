// Adds a property element to the pattern (instructions "FIRST", "RAND").
#include "model/ExeProperty.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeProperty::ExeProperty(PropertyMode propertyKind) : propertyKind(propertyKind) {}

void ExeProperty::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->addProperty(propertyKind);
}

}  // namespace Dialog
}  // namespace RZ
