// An answer-order property ("FIRST", "RAND"): the part of an answer or pattern that follows it is
// taken always first (0), at random (1) or in turn (2, the default "seq").
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

/// Order codes of the property element and of the instantiator states.
namespace Order {
const int First = 0;
const int Random = 1;
const int Sequential = 2;
}  // namespace Order

class DlgProperty : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgProperty);
  DlgProperty() : DlgProperty(0) {}

public:
  /// The text is "first" for 0, "rand" for 1, "seq" for any other code.
  explicit DlgProperty(int code);

  int getProperty() const;
  /// 2, the sequential order an answer takes when no property applies.
  static int getDefaultProperty();

  bool isType(int kind) const override;
  /// True for the empty token.
  bool match(const QString& token) override;
  /// Texts and codes equal.
  bool isEqual(const DlgElement* other) const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  int code;  // 0 first, 1 rand, other values seq
};

}  // namespace Dialog
}  // namespace RZ
