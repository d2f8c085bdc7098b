// A question to the user-information service.
#include "core/elements/DlgGetUserInfo.h"

#include "core/elements/RemoteCall.h"
#include "platform/Log.h"

#include <string>

namespace RZ {
namespace Dialog {

namespace {
const char* const LogCategory = "DlgGetUserInfo";
const char* const Function = "RZ::Dialog::DlgGetUserInfo::instantiate";
const std::string Domain = "com.kestrine.userinfo";  // the domain of the field types
}  // namespace

DlgGetUserInfo::DlgGetUserInfo(const QString& text, ItemType functionId, const ku::AnyObject& userInfo,
                               const QString& topic)
    : DlgFunction(text, functionId, topic), userInfoService(userInfo) {}

bool DlgGetUserInfo::isType(ElementKind kind) const { return kind == ElementKind::Query; }

bool DlgGetUserInfo::match(const QString& token) {
  return passesWhenResolved(token);
}

// The service handle is checked before the id, so an element read back before setServices answers
// unresolved instead of calling through an empty handle.
OutputCommand DlgGetUserInfo::instantiate() {
  if (!userInfoService.isValid()) return unresolved();
  // Only the getUserInfo and hasUserInfo ids are served here; any other id gives the unresolved
  // item without logging.
  if (functionId != ItemType::GetUserInfo && functionId != ItemType::HasUserInfo) return unresolved();
  const OutputCommand item = call();
  if (item.getParameters().size() != 1) {
    KU_LOG_AT(ku::log::Level::Error, LogCategory, Function)
        << (functionId == ItemType::GetUserInfo ? "getUserInfo" : "hasUserInfo")
        << " can only have one argument";
    return unresolved();
  }
  // guardRemoteCall runs the lambda inside this call and turns a failing service call into the
  // unresolved item, so the lambda can capture item by reference.
  return guardRemoteCall(LogCategory, Function, text, [&] {
    if (functionId == ItemType::GetUserInfo) return xGet(item);
    // hasUserInfo gives the plain call item on a true reply, so the path passes without saying any
    // text.
    return userInfoService->call<bool>("has", item.getParameter(0).toStdString()) ? item : unresolved();
  });
}

OutputCommand DlgGetUserInfo::xGet(const OutputCommand& item) {
  const std::string field = item.getParameter(0).toStdString();
  // An unset field comes back as an empty value and stops here, before the type is asked for with
  // a second call.
  const ku::AnyValue value = userInfoService->call<ku::AnyValue>("get", field);
  if (!value.hasValue()) return unresolved();
  // The type is looked up per field in a fixed domain. For example, type "int" with the value 42
  // gives the text "42", while "bool" with true gives the call item and no text.
  const std::string type = userInfoService->call<std::string>("getType", Domain, field);
  if (type == "bool") return value.toBool() ? item : unresolved();
  if (type == "string") return OutputCommand(ItemType::Text, QString::fromStdString(value.text()));
  if (type == "int") return OutputCommand(ItemType::Text, QString::number(value.toInt()));
  // Any other type name, the empty one included, is unresolved.
  return unresolved();
}

void DlgGetUserInfo::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                                 const ku::AnyObject& userInfo) {
  userInfoService = userInfo;
}

}  // namespace Dialog
}  // namespace RZ
