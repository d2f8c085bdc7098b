// Reading follows the deduced type. An Array's elements are the texts between its opening
// bracket and the commas and closing bracket at depth 0, each read recursively with its own
// length; text after the closing bracket is read as one more element. Quotes do not hide commas
// or brackets. A blank element text counts only when a comma stands beside it, so "[]" is an
// empty Array while "[1, , 2]" holds an Invalid element.
#include "value/RZValueParser.h"

#include "value/RZValue.h"
#include "value/RZValueChecks.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

const int kArrayRoom = 8;  // elements reserved for each Array read

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Whether the text from `text` (with `length` bytes left) begins with the lower-case `word`,
/// without regard to case.
bool startsWithWord(const char* text, int length, const char* word) {
  for (int i = 0; word[i]; ++i)
    if (i >= length || lower(text[i]) != word[i])
      return false;
  return true;
}

/// The number of bytes before the NUL or the length, whichever comes first.
int boundedLength(const char* text, int length) {
  int end = 0;
  while (end < length && text[end])
    ++end;
  return end;
}

/// Index of the first character that is not blank (or the bounded end).
int firstNonBlank(const char* text, int length) {
  int k = 0;
  while (k < length && text[k] && isBlank(text[k]))
    ++k;
  return k;
}

/// The description of a parse error: `what`, then the whole text in single quotes.
std::string quoted(const char* what, const char* text) { return std::string(what) + text + "'"; }

}  // namespace

void RZValueParser::read(RZValue& value, const char* text, int length) {
  RZVALUE_ASSERT(text);
  xRead(value, text, length, 0);
}

int RZValueParser::deduceType(const char* text, int length) {
  RZVALUE_ASSERT(text);
  bool allBlank = true;
  bool numeric = true;
  bool seenX = false;
  bool seenDot = false;
  for (int i = 0; i < length && text[i]; ++i) {
    const char c = text[i];
    if (isBlank(c))
      continue;
    allBlank = false;
    if (c == '"' || c == '\'')
      return RZValue::String;
    if (c == '[')
      return RZValue::Array;
    if (startsWithWord(text + i, length - i, "true") || startsWithWord(text + i, length - i, "false"))
      return RZValue::Bool;
    if (startsWithWord(text + i, length - i, "none"))
      return RZValue::Invalid;
    if (!isHexDigit(c) && c != '.' && c != '-' && c != 'x')
      numeric = false;
    if (c == 'x') {
      if (seenX || seenDot)
        RZVALUE_THROW("deduceType", quoted("unexpected character: 'x' in string: '", text));
      seenX = true;
    } else if (c == '.') {
      if (seenDot || seenX)
        RZVALUE_THROW("deduceType", quoted("unexpected character: '.' in string: '", text));
      seenDot = true;
    }
  }
  if (allBlank)
    return RZValue::Invalid;
  if (numeric)
    return seenDot ? RZValue::Float : RZValue::Int;
  RZVALUE_THROW("deduceType", quoted("unknown format in string: '", text));
}

void RZValueParser::xRead(RZValue& value, const char* text, int length, int depth) {
  value.clear();
  const int start = firstNonBlank(text, length);
  switch (deduceType(text, length)) {
    case RZValue::Array: xReadArray(value, text, length, depth); break;
    case RZValue::Bool: value = startsWithWord(text + start, length - start, "true"); break;
    case RZValue::Int:
      if (std::memchr(text, 'x', static_cast<std::size_t>(boundedLength(text, length))))
        value = hexaAsciiToInt(text + start);
      else
        value = xReadDecimal(text, start, length);
      break;
    case RZValue::Float: {
      std::istringstream stream(std::string(text, static_cast<std::size_t>(boundedLength(text, length))));
      float number = 0.0f;
      stream >> number;
      value = number;
      break;
    }
    case RZValue::String: xReadString(value, text, start, length); break;
    default: break;
  }
}

void RZValueParser::xReadArray(RZValue& value, const char* text, int length, int depth) {
  if (depth >= kMaxDepth)
    RZVALUE_THROW("unSerializeFromText", quoted("nesting deeper than 256 levels in string: '", text));
  value.arrayReserve(kArrayRoom);
  int i = 0;
  while (text[i] != '[')
    ++i;
  while (text[i] && i + 1 < length && text[i + 1]) {
    const char before = text[i];
    ++i;
    int j = i;
    for (int nesting = 0; j < length && text[j]; ++j) {
      if (text[j] == ']') {
        if (nesting == 0)
          break;
        --nesting;
      } else if (text[j] == ',' && nesting == 0) {
        break;
      } else if (text[j] == '[') {
        ++nesting;
      }
    }
    const bool besideComma = before == ',' || (j < length && text[j] == ',');
    if (besideComma || firstNonBlank(text + i, j - i) < j - i) {
      const int size = value.getSize();
      value.arraySetSize(size + 1);
      xRead(value[size], text + i, j - i, depth + 1);
    }
    i = j;
  }
}

int RZValueParser::xReadDecimal(const char* text, int start, int length) {
  int i = start;
  const bool negative = i < length && text[i] == '-';
  if (i < length && (text[i] == '-' || text[i] == '+'))
    ++i;
  long long number = 0;
  for (; i < length && isDigit(text[i]); ++i) {
    number = number * 10 + (text[i] - '0');
    if (number > static_cast<long long>(INT_MAX) + 1 || (!negative && number > INT_MAX))
      RZVALUE_THROW("unSerializeFromText", quoted("number out of range in string: '", text));
  }
  return static_cast<int>(negative ? -number : number);
}

void RZValueParser::xReadString(RZValue& value, const char* text, int start, int length) {
  const char quote = start < length ? text[start] : '\0';
  if (quote != '"' && quote != '\'')
    RZVALUE_THROW("unSerializeFromText", quoted("unknown string begin in string: '", text));
  int end = start + 1;
  while (end < length && text[end] && text[end] != quote)
    ++end;
  value = std::string(text + start + 1, static_cast<std::size_t>(end - start - 1));
}

int RZValueParser::hexaAsciiToInt(const char* text) {
  RZVALUE_ASSERT(text);
  const char* x = std::strchr(text, 'x');
  if (!x) {
    std::printf("WARNING: hexaAsciiToInt called without 0x, returning 0 (string was: '%s')\n", text);
    std::fflush(stdout);
    return 0;
  }
  std::uint32_t number = 0;
  for (const char* p = x + 1; *p; ++p) {
    const char c = *p;
    if (isBlank(c))
      continue;
    if (!isHexDigit(c))
      break;
    const std::uint32_t digit = isDigit(c) ? c - '0' : lower(c) - 'a' + 10;
    number = number * 16 + digit;
  }
  return static_cast<int>(number);
}
