// The bytes of a Binary RZValue as a framework raw type: a storage is the address of the byte
// vector inside the value, so the framework reads and writes the value's own bytes.
#pragma once

#include "platform/TypeSystem.h"

#include <vector>

class TypeBinaryAdapter : public ku::TypeImpl<std::vector<unsigned char>, ku::RawTypeInterface> {
public:
  /// The process-wide instance, made on first use and never freed.
  static TypeBinaryAdapter* instance();

  /// Lexicographic order of the two byte vectors.
  bool less(void* a, void* b) override;
  /// The first byte (null when empty) and the byte count.
  std::pair<char*, std::size_t> get(void* storage) override;
  /// Resizes the vector to `size` bytes and copies them in.
  void set(void* storage, const char* data, std::size_t size) override;
};
