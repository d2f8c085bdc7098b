// The guard around the calls that query elements make to remote services: a call that fails
// (an unknown method, a reply of the wrong kind, the service's own error) is caught and logged,
// and the element yields the unresolved item, so one failing service never aborts a match.
#pragma once

#include "parser/ItemType.h"
#include "parser/OutputCommand.h"
#include "platform/Log.h"

#include <QString>
#include <exception>

namespace RZ {
namespace Dialog {

/// The item of `makeItem` (); when it throws, logs at error level on the category, with the
/// function name, "Remote call failed: " and the error's text, and answers the unresolved item with `text`.
template <typename MakeItem>
OutputCommand guardRemoteCall(const char* category, const char* function, const QString& text,
                              MakeItem makeItem) {
  try {
    return makeItem();
  } catch (const std::exception& error) {
    KU_LOG_AT(ku::log::Level::Error, category, function) << "Remote call failed: " << error.what();
    return OutputCommand(ItemType::Unresolved, text);
  }
}

}  // namespace Dialog
}  // namespace RZ
