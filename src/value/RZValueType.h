// RZValue as a framework type: a dynamic type whose storage is the address of a heap RZValue and
// whose content is the value's own reference (RZValue::toAnyReference). One instance is
// registered for RZValue when the value module starts.
#pragma once

#include "platform/TypeSystem.h"
#include "value/RZValue.h"

class RZValueType : public ku::TypeImpl<RZValue, ku::DynamicTypeInterface> {
public:
  /// RZValue's ordering.
  bool less(void* a, void* b) override;
  /// A reference onto the value's own storage.
  ku::AnyReference get(void* storage) override;
  /// Converts `source` into the stored value in place.
  void set(void* storage, const ku::AnyReference& source) override;
};
