// A framework reference: a type interface and the address of a storage it describes. It owns
// nothing; it stays valid while the storage lives. The empty reference has no type at all.
#pragma once

#include "platform/TypeInterface.h"

namespace ku {

class AnyReference {
public:
  /// The empty reference: no type, no storage.
  AnyReference() = default;
  AnyReference(TypeInterface* type, void* pointee) : typeInterface(type), storage(pointee) {}
  /// A reference of the void type with no storage.
  static AnyReference makeVoid();

  TypeInterface* type() const { return typeInterface; }
  void* rawValue() const { return storage; }
  /// The kind of the type; Unknown for the empty reference.
  TypeKind kind() const { return typeInterface ? typeInterface->kind() : TypeKind::Unknown; }

private:
  TypeInterface* typeInterface = nullptr;  // not owned; null for the empty reference
  void* storage = nullptr;                 // null for void
};

/// A strict order over references: the empty reference first, then by kind, then by type,
/// then by the type's own order of the two values.
bool operator<(const AnyReference& a, const AnyReference& b);

}  // namespace ku
