// Raw access to the byte vector of a Binary value.
#include "value/TypeBinaryAdapter.h"

#include <cstring>

TypeBinaryAdapter* TypeBinaryAdapter::instance() {
  static TypeBinaryAdapter* const adapter = new TypeBinaryAdapter;
  return adapter;
}

// std::vector's operator< compares byte by byte; a vector that is a prefix of the other sorts
// first.
bool TypeBinaryAdapter::less(void* a, void* b) { return value(a) < value(b); }

std::pair<char*, std::size_t> TypeBinaryAdapter::get(void* storage) {
  std::vector<unsigned char>& bytes = value(storage);
  // An empty vector answers null rather than data(), which the standard leaves unspecified for an
  // empty vector.
  return {bytes.empty() ? nullptr : reinterpret_cast<char*>(bytes.data()), bytes.size()};
}

void TypeBinaryAdapter::set(void* storage, const char* data, std::size_t size) {
  std::vector<unsigned char>& bytes = value(storage);
  bytes.resize(size);
  // memcpy is skipped for zero bytes, so `data` may be null when size is 0.
  if (size > 0)
    std::memcpy(bytes.data(), data, size);
}
