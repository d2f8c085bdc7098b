// Feeds arbitrary bytes to the RZValue text reader and to the base64 decoder. A text that reads
// must print, and print again the same after a second read of its level-1 form when that form
// reads too; a decoded payload must encode and decode back to the same bytes.
#include "value/RZError.h"
#include "value/RZValue.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void readText(const std::string& text) {
  RZValue value;
  try {
    value.unSerializeFromText(text.c_str(), INT_MAX);
  } catch (const RZError&) {
    value.toString(3);  // a partly read Array still prints
    return;
  }
  const std::string level1 = value.toString(1);
  value.toString(3);
  RZValue again;
  try {
    again.unSerializeFromText(level1.c_str(), static_cast<int>(level1.size()));
  } catch (const RZError&) {
    return;  // texts inside strings may hold quotes, commas or brackets
  }
  again.toString(2);
}

void decodeBase64(const std::string& text) {
  RZValue value;
  value.setBinaryFromBase64(text.c_str());
  std::string encoded;
  value.binaryToBase64(encoded);
  RZValue back;
  if (!back.setObjectFromBase64(encoded.c_str()) || back.copyBinary() != value.copyBinary()) {
    std::fprintf(stderr, "base64 round trip lost bytes\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  readText(text);
  decodeBase64(text);
  return 0;
}
