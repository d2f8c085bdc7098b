// The interface of the topic-script scanner, a reentrant flex scanner generated from
// TopicScanner.l. One scanner object cuts one in-memory script at a time into tokens for the topic
// grammar, in a single pass, and keeps the location of the last token: its line and its 1-based
// byte offset in the whole script (never reset at a line break). The end of input stands right
// after the last token, so that an error found there names a line of the script. Text values are
// runs of the scanned buffer, so a token costs no copy. Each object has its own state, so scanners
// on different threads never meet.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>

namespace RZ {
namespace Dialog {

/// A text value of the topic grammar: `size` bytes of UTF-8 at `data`, inside the scanner's
/// buffer (not owned; valid while that buffer lives).
struct TopicText {
  const char* data;  // first byte; may be null when size is 0
  int size;          // number of bytes

  /// The bytes decoded as UTF-8.
  QString toString() const { return QString::fromUtf8(data, size); }
};

/// Where a token stands: lines count from 1, columns are 1-based byte offsets in the whole script.
struct TopicLocation {
  int firstLine;    // line of the token's end (a token spanning lines carries its last line)
  int firstColumn;  // offset of the token's first byte
  int lastLine;     // same as firstLine
  int lastColumn;   // offset of the token's last byte
};

/// A byte that no token accepts, skipped by the scanner.
struct TopicStrayByte {
  int byte;  // 0 to 255; -1 when there is none
  int line;  // the line it stands on
};

/// What the scanner's rules read and write while they scan; defined with the rules.
struct TopicScanData;

class TopicScanner {
public:
  /// A scanner with no buffer and its counters at 1.
  TopicScanner();
  ~TopicScanner();
  TopicScanner(const TopicScanner&) = delete;
  TopicScanner& operator=(const TopicScanner&) = delete;

  /// Makes `buffer` the scanner's input, read in place: the script bytes followed by two NUL
  /// bytes, `size` counting them. Answers false, setting nothing up, when the buffer is shorter
  /// than two bytes or does not end with two NUL bytes. The caller keeps the buffer alive until
  /// `releaseBuffer`.
  bool setBuffer(char* buffer, std::size_t size);
  /// Releases what `setBuffer` set up; does nothing when no buffer is set up.
  void releaseBuffer();
  /// Sets the line and column counters to 1 and forgets the last token and the stray byte.
  void resetCounters();
  /// Scans the next token and answers its kind (0 at the end of input); `value` receives the
  /// current text, which only the text-carrying tokens change.
  int next(TopicText& value);
  /// The location of the last matched lexeme (skipped input included). Once the end of input is
  /// reached: the empty place right after the last token, on that token's line (line 1, column
  /// 1 when the script holds no token), its last column one before its first.
  const TopicLocation& location() const;
  /// The last matched lexeme itself; empty once the end of input is reached.
  TopicText lastLexeme() const;
  /// The first byte skipped because no token accepts it (a carriage return is not one).
  TopicStrayByte firstStrayByte() const;

private:
  std::unique_ptr<TopicScanData> data;  // the rules' state
  void* handle;                          // the generated scanner's own state
  void* buffer;                          // the buffer set up for the input, or null
};

}  // namespace Dialog
}  // namespace RZ
