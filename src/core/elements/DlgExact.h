// The "exact" marker: passed without input; one per model.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgExact : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgExact);

public:
  /// The text "exact".
  DlgExact();

  bool isType(ElementKind kind) const override;
  /// True for the empty token.
  bool match(const QString& token) override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;
};

}  // namespace Dialog
}  // namespace RZ
