// A word of a script or of user input. One element stands for one distinct token of a language;
// input tokens match it by the word rule: a word of more than three characters accepts a token
// that contains it and differs in length by at most one, a shorter word only itself, in any case.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgWord : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgWord);
  DlgWord() : DlgWord(QString()) {}

public:
  /// A word with frequency 0 whose phonetic key is its text.
  explicit DlgWord(const QString& text);

  /// Raises the frequency by one; it stays at the largest int once there.
  void incrementFrequency();
  QString getPhonetic() const;
  void setPhonetic(const QString& key);

  const QString& getSurfaceForm() const override;
  /// Type 1 with the text.
  OutputCommand instantiate() override;
  bool isType(ElementKind kind) const override;
  /// The word rule above.
  bool match(const QString& token) override;
  /// Takes the first input element when its text matches by the word rule; the capture is this
  /// word's own text. For words of more than three characters the length difference is written
  /// to `distance` (when given) before the test.
  bool consume(QList<DlgElement*>& input, QString& capture, float* distance) override;
  /// Removes the phonetic key from the front of `input` when it starts with it; the capture is
  /// the key in every case.
  bool consumeString(QString& input, QString& capture) override;
  /// 1 when the text is not empty, else 0.
  double getInsertWeight() const override;
  double getDeleteWeight() const override;
  int getFrequency() const override;
  /// Texts and frequencies equal.
  bool isEqual(const DlgElement* other) const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  int frequency;     // times the tokenizer produced the word
  QString phonetic;  // phonetic key; the text unless the element manager sets one
};

}  // namespace Dialog
}  // namespace RZ
