// The empty answer ("EMPTY"): says nothing, and never matches input.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgEmpty : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgEmpty);
  DlgEmpty() : DlgEmpty(QString()) {}

public:
  explicit DlgEmpty(const QString& text);

  bool isType(ElementKind kind) const override;
  /// False.
  bool match(const QString& token) override;
  /// Type 1 with the empty text.
  OutputCommand instantiate() override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;
};

}  // namespace Dialog
}  // namespace RZ
