// The reader of the level-1 text notation of RZValue: Invalid ("", blanks, "none"), Bool
// ("true", "false", in any case), Int (decimal, or hexadecimal after an "x"), Float (with a
// "."), String (between double or single quotes, no escapes) and Array ("[" elements split by
// the commas at depth 0 "]"). The type of a text is deduced first by one scan; the text is then
// read in place with the length bounding every scan. Faults throw RZError with module "RZValue".
#pragma once

class RZValue;

class RZValueParser {
public:
  /// Deepest Array nesting that `read` accepts.
  static const int kMaxDepth = 256;

  /// Clears `value` and sets it from the first `length` bytes of the NUL-terminated `text`.
  /// Throws on a malformed number, an unreadable text, a decimal outside the int range, or an
  /// Array nested deeper than kMaxDepth; an Array keeps the elements read before the fault.
  static void read(RZValue& value, const char* text, int length);
  /// The type code the text spells (Invalid, Array, Bool, Int, Float or String).
  static int deduceType(const char* text, int length);
  /// The int spelled by the hexadecimal digits after the first "x" (blanks skipped, 32-bit
  /// wrapping); without an "x", prints a warning and answers 0.
  static int hexaAsciiToInt(const char* text);

private:
  static void xRead(RZValue& value, const char* text, int length, int depth);
  static void xReadArray(RZValue& value, const char* text, int length, int depth);
  static int xReadDecimal(const char* text, int start, int length);
  static void xReadString(RZValue& value, const char* text, int start, int length);
};
