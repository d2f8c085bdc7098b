// The void type and the order of references.
#include "platform/AnyReference.h"

#include <functional>

namespace ku {

namespace {

/// The framework's void type: no value, every two voids equivalent.
class VoidType : public TypeInterface {
public:
  const TypeInfo& info() override {
    static const TypeInfo record(typeid(void));
    return record;
  }
  void* initializeStorage(void* storage) override { return storage; }
  void* ptrFromStorage(void** storage) override { return *storage; }
  void* clone(void*) override { return nullptr; }
  void destroy(void*) override {}
  TypeKind kind() override { return TypeKind::Void; }
  bool less(void*, void*) override { return false; }
};

}  // namespace

AnyReference AnyReference::makeVoid() {
  // One shared instance, so every void reference has the same type, reaches the last comparison of
  // operator< and is equivalent there because VoidType::less answers false.
  static VoidType type;
  return AnyReference(&type, nullptr);
}

bool operator<(const AnyReference& a, const AnyReference& b) {
  // An empty reference sorts before any typed one, and two empty references are equivalent: this
  // answers true only when a alone is empty.
  if (!a.type() || !b.type())
    return !a.type() && b.type();
  if (a.type() != b.type()) {
    if (a.kind() != b.kind())
      return a.kind() < b.kind();
    if (!(a.type()->info() == b.type()->info()))
      return a.type()->info() < b.type()->info();
    // Distinct interfaces describing the same type fall back to address order; std::less gives a
    // total order over pointers.
    return std::less<TypeInterface*>()(a.type(), b.type());
  }
  return a.type()->less(a.rawValue(), b.rawValue());
}

}  // namespace ku
