// The framework's type system: a registry of type interfaces by C++ type, the built-in
// interfaces of integers, truth values, floats, byte strings, vectors and maps, and the dispatch
// that hands a reference to a visitor by kind. The registry and every built-in interface are
// function-local statics, made on first use, so the order of static initialisation never matters.
#pragma once

#include "platform/AnyReference.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ku {

/// Registers `type` for the C++ type `cpp`; the interface lives until the process ends.
/// Answers false, keeping the first, when the type already has one.
bool registerType(const std::type_info& cpp, TypeInterface* type);
/// The interface registered for `cpp`, or null.
TypeInterface* getType(const std::type_info& cpp);

template <typename T>
TypeInterface* typeOf();

/// Storage operations and type information of a C++ type T, for interface I.
template <typename T, typename I>
class TypeImpl : public I {
public:
  const TypeInfo& info() override {
    static const TypeInfo record(typeid(T));
    return record;
  }
  void* initializeStorage(void* storage) override { return storage ? storage : new T(); }
  void* ptrFromStorage(void** storage) override { return *storage; }
  void* clone(void* storage) override { return new T(value(storage)); }
  void destroy(void* storage) override { delete static_cast<T*>(storage); }

protected:
  static T& value(void* storage) { return *static_cast<T*>(storage); }
};

/// Integers and bool.
template <typename T>
class IntTypeImpl : public TypeImpl<T, IntTypeInterface> {
public:
  std::int64_t get(void* storage) override { return static_cast<std::int64_t>(this->value(storage)); }
  unsigned int size() override { return std::is_same<T, bool>::value ? 0 : sizeof(T); }
  bool isSigned() override { return std::is_signed<T>::value; }
  bool less(void* a, void* b) override { return this->value(a) < this->value(b); }
};

/// float and double; NaN orders after every number.
template <typename T>
class FloatTypeImpl : public TypeImpl<T, FloatTypeInterface> {
public:
  double get(void* storage) override { return this->value(storage); }
  unsigned int size() override { return sizeof(T); }
  bool less(void* a, void* b) override {
    const T x = this->value(a), y = this->value(b);
    if (std::isnan(x) || std::isnan(y))
      return !std::isnan(x);
    return x < y;
  }
};

class StdStringType : public TypeImpl<std::string, StringTypeInterface> {
public:
  std::pair<const char*, std::size_t> get(void* storage) override {
    return {value(storage).data(), value(storage).size()};
  }
  bool less(void* a, void* b) override { return value(a) < value(b); }
};

/// Lexicographic order of two ranges of storages by an element type.
template <typename Iterator, typename Key>
bool lexicographicLess(Iterator a, Iterator aEnd, Iterator b, Iterator bEnd, Key key) {
  return std::lexicographical_compare(a, aEnd, b, bEnd, [&](const auto& x, const auto& y) { return key(x, y); });
}

template <typename E>
class VectorType : public TypeImpl<std::vector<E>, ListTypeInterface> {
public:
  TypeInterface* elementType() override { return typeOf<E>(); }
  std::vector<AnyReference> elements(void* storage) override {
    std::vector<AnyReference> references;
    for (E& element : this->value(storage))
      references.emplace_back(elementType(), &element);
    return references;
  }
  bool less(void* a, void* b) override {
    auto& x = this->value(a);
    auto& y = this->value(b);
    TypeInterface* type = elementType();
    return lexicographicLess(x.begin(), x.end(), y.begin(), y.end(), [type](const E& p, const E& q) {
      return type->less(const_cast<E*>(&p), const_cast<E*>(&q));
    });
  }
};

template <typename K, typename V>
class MapType : public TypeImpl<std::map<K, V>, MapTypeInterface> {
public:
  TypeInterface* keyType() override { return typeOf<K>(); }
  TypeInterface* elementType() override { return typeOf<V>(); }
  std::vector<std::pair<AnyReference, AnyReference>> entries(void* storage) override {
    std::vector<std::pair<AnyReference, AnyReference>> references;
    for (auto& entry : this->value(storage))
      references.emplace_back(AnyReference(keyType(), const_cast<K*>(&entry.first)),
                              AnyReference(elementType(), &entry.second));
    return references;
  }
  bool less(void* a, void* b) override {
    auto& x = this->value(a);
    auto& y = this->value(b);
    TypeInterface* key = keyType();
    TypeInterface* element = elementType();
    return lexicographicLess(x.begin(), x.end(), y.begin(), y.end(), [&](const auto& p, const auto& q) {
      void* pk = const_cast<K*>(&p.first);
      void* qk = const_cast<K*>(&q.first);
      if (key->less(pk, qk) || key->less(qk, pk))
        return key->less(pk, qk);
      return element->less(const_cast<V*>(&p.second), const_cast<V*>(&q.second));
    });
  }
};

template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V>
struct IsMap<std::map<K, V>> : std::true_type {};

/// The interface of T: the registered one, else the built-in one, else null.
template <typename T>
TypeInterface* typeOf() {
  if (TypeInterface* registered = getType(typeid(T)))
    return registered;
  if constexpr (std::is_integral<T>::value) {
    static IntTypeImpl<T> type;
    return &type;
  } else if constexpr (std::is_floating_point<T>::value) {
    static FloatTypeImpl<T> type;
    return &type;
  } else if constexpr (std::is_same<T, std::string>::value) {
    static StdStringType type;
    return &type;
  } else if constexpr (IsVector<T>::value) {
    static VectorType<typename T::value_type> type;
    return &type;
  } else if constexpr (IsMap<T>::value) {
    static MapType<typename T::key_type, typename T::mapped_type> type;
    return &type;
  } else {
    return nullptr;
  }
}

/// A reference onto `value`, typed by typeOf<T>.
template <typename T>
AnyReference referenceTo(T& value) {
  return AnyReference(typeOf<T>(), &value);
}

/// Calls the visitor's operation for the reference's kind:
/// visitVoid(), visitInt(value, isSigned, byteSize), visitFloat(value, byteSize),
/// visitString(data, size), visitList(elements), visitVarArgs(elements), visitMap(entries),
/// visitObject(ref), visitAnyObject(ref) for a shared pointer to an object, visitPointer(ref),
/// visitTuple(className, members, names), visitDynamic(content), visitRaw(data, size),
/// visitIterator(ref), visitUnknown(ref). A reference without a type throws std::runtime_error
/// "NULL type"; functions, signals and properties are logged and skipped.
template <typename Visitor>
void typeDispatch(Visitor& visitor, const AnyReference& reference) {
  TypeInterface* type = reference.type();
  if (!type)
    throw std::runtime_error("NULL type");
  void* storage = reference.rawValue();
  switch (type->kind()) {
    case TypeKind::Void: visitor.visitVoid(); return;
    case TypeKind::Int:
      if (auto* t = dynamic_cast<IntTypeInterface*>(type))
        return visitor.visitInt(t->get(storage), t->isSigned(), t->size());
      break;
    case TypeKind::Float:
      if (auto* t = dynamic_cast<FloatTypeInterface*>(type))
        return visitor.visitFloat(t->get(storage), t->size());
      break;
    case TypeKind::String:
      if (auto* t = dynamic_cast<StringTypeInterface*>(type)) {
        const auto text = t->get(storage);
        return visitor.visitString(text.first, text.second);
      }
      break;
    case TypeKind::List:
      if (auto* t = dynamic_cast<ListTypeInterface*>(type))
        return visitor.visitList(t->elements(storage));
      break;
    case TypeKind::VarArgs:
      if (auto* t = dynamic_cast<ListTypeInterface*>(type))
        return visitor.visitVarArgs(t->elements(storage));
      break;
    case TypeKind::Map:
      if (auto* t = dynamic_cast<MapTypeInterface*>(type))
        return visitor.visitMap(t->entries(storage));
      break;
    case TypeKind::Object: return visitor.visitObject(reference);
    case TypeKind::Pointer:
      if (auto* t = dynamic_cast<PointerTypeInterface*>(type)) {
        TypeInterface* pointed = t->pointedType();
        if (t->pointerKind() == PointerTypeInterface::Shared && pointed && pointed->kind() == TypeKind::Object)
          return visitor.visitAnyObject(reference);
        return visitor.visitPointer(reference);
      }
      break;
    case TypeKind::Tuple:
      if (auto* t = dynamic_cast<StructTypeInterface*>(type))
        return visitor.visitTuple(t->className(), t->members(storage), t->elementsName());
      break;
    case TypeKind::Dynamic:
      if (auto* t = dynamic_cast<DynamicTypeInterface*>(type))
        return visitor.visitDynamic(t->get(storage));
      break;
    case TypeKind::Raw:
      if (auto* t = dynamic_cast<RawTypeInterface*>(type)) {
        const auto bytes = t->get(storage);
        return visitor.visitRaw(bytes.first, bytes.second);
      }
      break;
    case TypeKind::Iterator: return visitor.visitIterator(reference);
    case TypeKind::Unknown: break;
    case TypeKind::Function:
    case TypeKind::Signal:
    case TypeKind::Property:
      KU_LOG_ERROR("kutype.typedispatcher") << "Signal and Property not handled";
      return;
    default: return;
  }
  visitor.visitUnknown(reference);  // a kind the framework cannot name, or an interface that lies about it
}

}  // namespace ku
