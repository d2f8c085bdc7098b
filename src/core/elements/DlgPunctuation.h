// A punctuation token (",", "?"): it lets a path pass without input and never captures. Only the
// apostrophe and the hyphen show in example sentences.
#pragma once

#include "core/elements/DlgWord.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgPunctuation : public DlgWord {
private:
  RZ_ARCHIVE_ACCESS(DlgPunctuation);
  DlgPunctuation() : DlgPunctuation(QString()) {}

public:
  explicit DlgPunctuation(const QString& text);

  /// The text for "'" and "-", else the empty text.
  const QString& getSurfaceForm() const override;
  /// Code 21 only.
  bool isType(ElementKind kind) const override;
  /// True for the empty token.
  bool match(const QString& token) override;
  /// True; takes nothing and captures nothing.
  bool consume(QList<DlgElement*>& input, QString& capture, float* distance) override;
  /// True; takes nothing and captures nothing.
  bool consumeString(QString& input, QString& capture) override;
};

}  // namespace Dialog
}  // namespace RZ
