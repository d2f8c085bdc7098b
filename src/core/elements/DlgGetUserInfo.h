// A question to the user-information service about the current user: "getUserInfo" says a field
// (a text or a number) or passes when a yes/no field is yes, "hasUserInfo" passes when the field
// is set. Every instantiation, and every match, asks the service again; a missing service, an
// unset field, an unsupported type or a failed call gives the unresolved item.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgGetUserInfo : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgGetUserInfo);
  DlgGetUserInfo() : DlgGetUserInfo(QString(), ItemType::None, ku::AnyObject(), QString()) {}

public:
  /// A call of id 81 or 82; the user-information handle may be empty.
  DlgGetUserInfo(const QString& text, ItemType functionId, const ku::AnyObject& userInfo, const QString& topic);

  bool isType(ElementKind kind) const override;
  /// True for the empty token when the element's item is resolved.
  bool match(const QString& token) override;
  /// See the file's opening paragraph; one argument is required (an error is logged otherwise).
  OutputCommand instantiate() override;
  /// Keeps the user-information handle.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  /// The item of "getUserInfo" for one field; may throw what the service throws.
  OutputCommand xGet(const OutputCommand& call);

  ku::AnyObject userInfoService;  // may be empty
};

}  // namespace Dialog
}  // namespace RZ
