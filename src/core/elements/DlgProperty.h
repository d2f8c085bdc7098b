// An answer-order property ("FIRST", "RAND"): the part of an answer or pattern that follows it is
// taken always first (0), at random (1) or in turn (2, the default "seq").
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

/// Order codes of the property element and of the instantiator states.
enum class PropertyMode : int {
  First = 0,
  Random = 1,
  Sequential = 2,
};

/// The property mode of a code read back; any code is kept as it is.
inline PropertyMode propertyModeFromCode(int code) { return static_cast<PropertyMode>(code); }

class DlgProperty : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgProperty);
  DlgProperty() : DlgProperty(PropertyMode::First) {}

public:
  /// The text is "first" for 0, "rand" for 1, "seq" for any other code.
  explicit DlgProperty(PropertyMode code);

  PropertyMode getProperty() const;
  /// 2, the sequential order an answer takes when no property applies.
  static PropertyMode getDefaultProperty();

  bool isType(ElementKind kind) const override;
  /// True for the empty token.
  bool match(const QString& token) override;
  /// Texts and codes equal.
  bool isEqual(const DlgElement* other) const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  PropertyMode code;  // first, rand, or seq for any other code
};

}  // namespace Dialog
}  // namespace RZ
