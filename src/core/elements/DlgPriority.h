// The "lessPriority" marker: passed without input; one per model, equal only to itself.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgPriority : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgPriority);

public:
  /// The text "lessPriority".
  DlgPriority();

  bool isType(ElementKind kind) const override;
  /// True for the empty token.
  bool match(const QString& token) override;
  /// The same object.
  bool isEqual(const DlgElement* other) const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;
};

}  // namespace Dialog
}  // namespace RZ
