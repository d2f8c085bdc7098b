// The dynamic framework type of RZValue; every operation hands over to RZValue itself.
#include "value/RZValueType.h"

#include "value/RZValue.h"

namespace {

RZValue& valueAt(void* storage) { return *static_cast<RZValue*>(storage); }

}  // namespace

const ku::TypeInfo& RZValueType::info() {
  static const ku::TypeInfo record(typeid(RZValue));
  return record;
}

void* RZValueType::initializeStorage(void* storage) { return storage ? storage : new RZValue(); }
void* RZValueType::ptrFromStorage(void** storage) { return *storage; }
void* RZValueType::clone(void* storage) { return new RZValue(valueAt(storage)); }
void RZValueType::destroy(void* storage) { delete static_cast<RZValue*>(storage); }
bool RZValueType::less(void* a, void* b) { return valueAt(a) < valueAt(b); }
ku::AnyReference RZValueType::get(void* storage) { return RZValue::toAnyReference(valueAt(storage)); }

void RZValueType::set(void* storage, const ku::AnyReference& source) {
  RZValue::fillFromAnyReference(source, valueAt(storage));
}
