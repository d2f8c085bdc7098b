// The transport-less upload client: every send fails at once.
#include "data/QuelmorClient.h"

#include "platform/Log.h"

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle kCategory = ku::log::addCategory("Dialog.QuelmorClient");
}  // namespace

QuelmorClient::QuelmorClient() = default;

QuelmorClient::~QuelmorClient() = default;

void QuelmorClient::setAddress(const QString& serviceAddress) {
  // The mutex lets setAddress and getAddress run on different threads. getAddress returns a copy
  // taken under the lock.
  std::lock_guard<std::mutex> lock(mutex);
  address = serviceAddress;
}

QString QuelmorClient::getAddress() const {
  std::lock_guard<std::mutex> lock(mutex);
  return address;
}

// Each send answers false without reading its arguments or the address. createRecord leaves `url`
// unchanged.
bool QuelmorClient::sendLogs(const QString&, const QString&) { return false; }

bool QuelmorClient::createRecord(const QString&, const QString&, const QString&, QString&) { return false; }

bool QuelmorClient::uploadAudio(const QString&, const QString&, const QString&) { return false; }

bool QuelmorClient::confirmUpload(const QString&) { return false; }

}  // namespace Dialog
}  // namespace RZ
