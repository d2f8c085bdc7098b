// The endpoint settings, kept under a lock since a setter may run on another thread than a look-up.
#include "wiki/WKEndpoint.h"

#include <mutex>

namespace RZ {
namespace Dialog {

namespace {
std::mutex endpointLock;
WKEndpoint& settings() {
  static WKEndpoint endpoint;
  return endpoint;
}
}  // namespace

QString WKEndpoint::effectiveService() const {
  if (!service.isEmpty()) return service;
  return secure ? QStringLiteral("https") : QStringLiteral("http");
}

WKEndpoint WKEndpoint::current() {
  std::lock_guard<std::mutex> hold(endpointLock);
  return settings();
}

void WKEndpoint::set(const WKEndpoint& endpoint) {
  std::lock_guard<std::mutex> hold(endpointLock);
  settings() = endpoint;
}

}  // namespace Dialog
}  // namespace RZ
