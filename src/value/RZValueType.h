// RZValue as a framework type: a dynamic type whose storage is the address of a heap RZValue and
// whose content is the value's own reference (RZValue::toAnyReference). One instance is
// registered for RZValue when the value module starts.
#pragma once

#include "platform/TypeInterface.h"

class RZValueType : public ku::DynamicTypeInterface {
public:
  const ku::TypeInfo& info() override;
  /// `storage`, or a new Invalid value when it is null.
  void* initializeStorage(void* storage) override;
  void* ptrFromStorage(void** storage) override;
  void* clone(void* storage) override;
  void destroy(void* storage) override;
  /// RZValue's ordering.
  bool less(void* a, void* b) override;
  /// A reference onto the value's own storage.
  ku::AnyReference get(void* storage) override;
  /// Converts `source` into the stored value in place.
  void set(void* storage, const ku::AnyReference& source) override;
};
