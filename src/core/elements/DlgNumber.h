// A number token ("12", "3.5"). It matches only its own text exactly, yet consumes input by the
// word rule like any word.
#pragma once

#include "core/elements/DlgWord.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgNumber : public DlgWord {
private:
  RZ_ARCHIVE_ACCESS(DlgNumber);
  DlgNumber() : DlgNumber(QString()) {}

public:
  explicit DlgNumber(const QString& text);
  /// True when the text reads as a number, exactly when QString::toFloat accepts it; the texts
  /// that cannot (no digit, and not a form of "nan" or "inf") are refused without converting.
  static bool isNumber(const QString& text);

  /// True when the token equals the text exactly (case-sensitive).
  bool match(const QString& token) override;
};

}  // namespace Dialog
}  // namespace RZ
