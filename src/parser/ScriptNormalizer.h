// Turns the bytes of a topic script into the text the scanner reads, and gives back an author's
// own text where that normalisation must not show. Normalising pads every comma with a blank on
// each side (so "a,b" scans as three tokens), turns each ideographic space into a blank and ends
// the text with a line break. Padding only ever adds one blank on each side of a comma, so
// removing exactly those restores the original text of any run that begins and ends outside them.
#pragma once

#include <QByteArray>
#include <QString>

namespace RZ {
namespace Dialog {

class ScriptNormalizer {
public:
  /// The bytes decoded as UTF-8, every byte kept (a NUL byte too), a leading byte-order mark
  /// dropped; invalid sequences become U+FFFD.
  static QString decode(const QByteArray& bytes);
  /// A copy with "\n" appended, U+3000 turned into " " and every "," into " , ".
  static QString normalize(const QString& text);
  /// Undoes the comma padding of `normalize` in a run of normalised text that starts and ends
  /// outside any padding (a block token does).
  static QString unpadCommas(const QString& normalized);
  /// True when the text holds nothing the scanner reads as a token: only blanks, tabs, carriage
  /// returns and line breaks, and comments ("#" up to the line's end).
  static bool isBlank(const QString& text);
};

}  // namespace Dialog
}  // namespace RZ
