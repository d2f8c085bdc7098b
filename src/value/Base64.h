// Base64 text of byte payloads (the standard alphabet, "=" padding). The encoder breaks its
// line after every 18 complete groups (72 characters); the decoder skips every character outside
// the alphabet, so line breaks and blanks may stand anywhere.
#pragma once

#include <string>
#include <vector>

class Base64 {
public:
  /// Appends the base64 text of `bytes` to `out`.
  static void encode(const std::vector<unsigned char>& bytes, std::string& out);
  /// Appends the bytes of the NUL-terminated `text` to `out`, up to the first padded group.
  /// Answers false when the text is not well-formed: a "=" in the first two places of a group, a
  /// text ending inside a group, or a missing pad or further groups after a padded one. The bytes
  /// decoded before the fault stay in `out`.
  static bool decode(const char* text, std::vector<unsigned char>& out);
};
