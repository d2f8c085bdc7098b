// Encoding takes the bytes three at a time into four alphabet characters; decoding gathers four
// alphabet characters (six bits each) into three bytes, and stops at the first "=".
#include "value/Base64.h"


namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kGroupsPerLine = 18;  // complete groups written before a line feed
const char kPad = '=';

/// The six bits of an alphabet character, or -1 for any other character.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

/// The first character from `p` that is in the alphabet or is a pad; null at the end.
const char* nextSignificant(const char* p) {
  while (*p && *p != kPad && sextet(*p) < 0)
    ++p;
  return *p ? p : nullptr;
}

/// Appends the `count` bytes (1 to 3) that the four sextets of `group` hold.
void appendBytes(const int group[4], int count, std::vector<unsigned char>& out) {
  out.push_back(static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4)));
  if (count > 1)
    out.push_back(static_cast<unsigned char>(((group[1] & 0xF) << 4) | (group[2] >> 2)));
  if (count > 2)
    out.push_back(static_cast<unsigned char>(((group[2] & 0x3) << 6) | group[3]));
}

}  // namespace

void Base64::encode(const std::vector<unsigned char>& bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 4 / 3 + 1);
  std::size_t i = 0;
  int groups = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned word = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(word >> 18) & 63];
    out += kAlphabet[(word >> 12) & 63];
    out += kAlphabet[(word >> 6) & 63];
    out += kAlphabet[word & 63];
    if (++groups % kGroupsPerLine == 0)
      out += '\n';
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0)
    return;
  const unsigned word = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
  out += kAlphabet[(word >> 18) & 63];
  out += kAlphabet[(word >> 12) & 63];
  out += rest == 2 ? kAlphabet[(word >> 6) & 63] : kPad;
  out += kPad;
}

bool Base64::decode(const char* text, std::vector<unsigned char>& out) {
  int group[4] = {0, 0, 0, 0};
  int filled = 0;
  for (const char* p = nextSignificant(text); p; p = nextSignificant(p + 1)) {
    if (*p == kPad) {
      if (filled < 2)
        return false;
      appendBytes(group, filled - 1, out);
      if (filled == 2) {
        p = nextSignificant(p + 1);  // the second pad of a one-byte group
        if (!p || *p != kPad)
          return false;
      }
      return nextSignificant(p + 1) == nullptr;
    }
    group[filled++] = sextet(*p);
    if (filled == 4) {
      appendBytes(group, 3, out);
      filled = 0;
    }
  }
  return filled == 0;
}
