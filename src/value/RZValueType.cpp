// The dynamic framework type of RZValue; every operation hands over to RZValue itself.
#include "value/RZValueType.h"

#include "value/RZValue.h"

bool RZValueType::less(void* a, void* b) { return value(a) < value(b); }
ku::AnyReference RZValueType::get(void* storage) { return RZValue::toAnyReference(value(storage)); }
void RZValueType::set(void* storage, const ku::AnyReference& source) {
  RZValue::fillFromAnyReference(source, value(storage));
}
