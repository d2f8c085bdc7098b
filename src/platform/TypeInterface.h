// The framework's type interfaces: one object per C++ type that crosses the framework, telling
// how to make, copy, free and order a storage of that type (the address of a value), and what
// kind of value it is. Each kind has its own interface with the accessors its visitors need;
// AnyReference pairs an interface with a storage, and typeDispatch visits it by kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ku {

class AnyReference;

/// What a type interface describes. Function, Signal and Property are members of objects.
enum class TypeKind {
  Unknown,
  Void,
  Int,
  Float,
  String,
  List,
  Map,
  Object,
  Pointer,
  Tuple,
  Dynamic,
  Raw,
  Iterator,
  Function,
  Signal,
  Property,
  VarArgs
};

/// The type information record of a C++ type: its identity and printed name.
class TypeInfo {
public:
  explicit TypeInfo(const std::type_info& info) : type(info) {}
  std::string name() const { return type.name(); }
  bool operator<(const TypeInfo& other) const { return type < other.type; }
  bool operator==(const TypeInfo& other) const { return type == other.type; }

private:
  std::type_index type;  // the described C++ type
};

class TypeInterface {
public:
  virtual ~TypeInterface() = default;
  /// The type information of the described type, made once and kept.
  virtual const TypeInfo& info() = 0;
  /// `storage` itself, or a new default value on the heap when it is null.
  virtual void* initializeStorage(void* storage = nullptr) = 0;
  /// The value's address from the address of a storage.
  virtual void* ptrFromStorage(void** storage) = 0;
  /// A new heap copy of the value; the caller frees it with destroy.
  virtual void* clone(void* storage) = 0;
  /// Frees a storage made by initializeStorage or clone.
  virtual void destroy(void* storage) = 0;
  virtual TypeKind kind() = 0;
  /// Whether the first value orders strictly before the second.
  virtual bool less(void* a, void* b) = 0;
};

/// Integers and truth values; a truth value has the byte size 0.
class IntTypeInterface : public TypeInterface {
public:
  virtual std::int64_t get(void* storage) = 0;
  virtual unsigned int size() = 0;
  virtual bool isSigned() = 0;
  TypeKind kind() override { return TypeKind::Int; }
};

class FloatTypeInterface : public TypeInterface {
public:
  virtual double get(void* storage) = 0;
  virtual unsigned int size() = 0;
  TypeKind kind() override { return TypeKind::Float; }
};

/// Byte strings, which may hold NUL bytes.
class StringTypeInterface : public TypeInterface {
public:
  /// The address of the first byte and the byte count.
  virtual std::pair<const char*, std::size_t> get(void* storage) = 0;
  TypeKind kind() override { return TypeKind::String; }
};

class ListTypeInterface : public TypeInterface {
public:
  virtual TypeInterface* elementType() = 0;
  /// References onto the elements, in order.
  virtual std::vector<AnyReference> elements(void* storage) = 0;
  TypeKind kind() override { return TypeKind::List; }
};

/// The variable argument list of a call: a list of its own kind.
class VarArgsTypeInterface : public ListTypeInterface {
public:
  TypeKind kind() override { return TypeKind::VarArgs; }
};

class MapTypeInterface : public TypeInterface {
public:
  virtual TypeInterface* keyType() = 0;
  virtual TypeInterface* elementType() = 0;
  /// References onto the keys and values, in the map's order.
  virtual std::vector<std::pair<AnyReference, AnyReference>> entries(void* storage) = 0;
  TypeKind kind() override { return TypeKind::Map; }
};

/// Structures: members in order, with their names when the structure declares them.
class StructTypeInterface : public TypeInterface {
public:
  virtual std::vector<AnyReference> members(void* storage) = 0;
  /// The member names; empty for a structure that declares none.
  virtual std::vector<std::string> elementsName() = 0;
  virtual std::string className() = 0;
  TypeKind kind() override { return TypeKind::Tuple; }
};

/// A value that carries its own type, decided at run time.
class DynamicTypeInterface : public TypeInterface {
public:
  /// A reference onto the content.
  virtual AnyReference get(void* storage) = 0;
  /// Replaces the content by a conversion of `source`.
  virtual void set(void* storage, const AnyReference& source) = 0;
  TypeKind kind() override { return TypeKind::Dynamic; }
};

/// A block of bytes.
class RawTypeInterface : public TypeInterface {
public:
  /// The address of the first byte (null when empty) and the byte count.
  virtual std::pair<char*, std::size_t> get(void* storage) = 0;
  /// Replaces the bytes by the `size` bytes at `data`.
  virtual void set(void* storage, const char* data, std::size_t size) = 0;
  TypeKind kind() override { return TypeKind::Raw; }
};

class PointerTypeInterface : public TypeInterface {
public:
  enum PointerKind { Raw, Shared };
  virtual PointerKind pointerKind() = 0;
  virtual TypeInterface* pointedType() = 0;
  TypeKind kind() override { return TypeKind::Pointer; }
};

}  // namespace ku
