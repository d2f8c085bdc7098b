// A framework reference: a type interface and the address of a storage it describes. It owns
// nothing; it stays valid while the storage lives. The empty reference has no type at all.
#pragma once

#include "platform/TypeInterface.h"

namespace ku {

class AnyReference {
public:
  /// The empty reference: no type, no storage.
  AnyReference() = default;
  AnyReference(TypeInterface* type, void* value) : fType(type), fValue(value) {}
  /// A reference of the void type with no storage.
  static AnyReference makeVoid();

  TypeInterface* type() const { return fType; }
  void* rawValue() const { return fValue; }
  /// The kind of the type; Unknown for the empty reference.
  TypeKind kind() const { return fType ? fType->kind() : TypeKind::Unknown; }

private:
  TypeInterface* fType = nullptr;  // not owned; null for the empty reference
  void* fValue = nullptr;          // the storage; null for void
};

/// A strict order over references: the empty reference first, then by kind, then by type,
/// then by the type's own order of the two values.
bool operator<(const AnyReference& a, const AnyReference& b);

}  // namespace ku
