// A piece of speech with its animation marks ("tts"): said as written, passed without input.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgAnimatedSpeech : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgAnimatedSpeech);
  DlgAnimatedSpeech() : DlgAnimatedSpeech(QString()) {}

public:
  explicit DlgAnimatedSpeech(const QString& text);

  bool isType(ElementKind kind) const override;
  /// True for the empty token.
  bool match(const QString& token) override;
  /// Type 1 with the text.
  OutputCommand instantiate() override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;
};

}  // namespace Dialog
}  // namespace RZ
