// Raw access to the byte vector of a Binary value.
#include "value/TypeBinaryAdapter.h"

#include <cstring>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes& bytesAt(void* storage) { return *static_cast<Bytes*>(storage); }

}  // namespace

TypeBinaryAdapter* TypeBinaryAdapter::instance() {
  static TypeBinaryAdapter* const adapter = new TypeBinaryAdapter;
  return adapter;
}

const ku::TypeInfo& TypeBinaryAdapter::info() {
  static const ku::TypeInfo record(typeid(Bytes));
  return record;
}

void* TypeBinaryAdapter::initializeStorage(void* storage) { return storage ? storage : new Bytes(); }
void* TypeBinaryAdapter::ptrFromStorage(void** storage) { return *storage; }
void* TypeBinaryAdapter::clone(void* storage) { return new Bytes(bytesAt(storage)); }
void TypeBinaryAdapter::destroy(void* storage) { delete static_cast<Bytes*>(storage); }
bool TypeBinaryAdapter::less(void* a, void* b) { return bytesAt(a) < bytesAt(b); }

std::pair<char*, std::size_t> TypeBinaryAdapter::get(void* storage) {
  Bytes& bytes = bytesAt(storage);
  return {bytes.empty() ? nullptr : reinterpret_cast<char*>(bytes.data()), bytes.size()};
}

void TypeBinaryAdapter::set(void* storage, const char* data, std::size_t size) {
  Bytes& bytes = bytesAt(storage);
  bytes.resize(size);
  if (size > 0)
    std::memcpy(bytes.data(), data, size);
}
