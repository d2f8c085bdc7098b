// The host-name resolutions of the look-ups in flight, at most one per host name and service. A
// running system resolver cannot be interrupted, so each resolution runs on a thread of its own
// that a look-up stops waiting for at its expiry; a later look-up of the same name waits on the
// resolution already running instead of starting another, so a resolver that hangs holds one
// thread per name, not one per look-up. A finished resolution is forgotten: the next look-up of
// the name resolves it afresh.
#pragma once

#include "wiki/WKEndpoint.h"

#include <boost/asio/ip/tcp.hpp>
#include <future>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class WKResolutions {
public:
  /// The addresses a resolver found, or why there are none.
  struct Answer {
    std::vector<boost::asio::ip::tcp::endpoint> addresses;
    boost::system::error_code error;  // set when there are no addresses
  };

  /// The answer-to-be of the resolution of `host` and `service` running now, else of a new one
  /// started with `resolver` on a thread of its own. The future becomes ready when the resolver
  /// answers (a resolver that throws answers host_not_found); whoever holds it may stop waiting at
  /// any time. Logs ("Dialog") when the look-up joins a resolution already running. Throws
  /// std::system_error when no thread can be started.
  static std::shared_future<Answer> start(const WKEndpoint::Resolver& resolver, const std::string& host,
                                          const std::string& service);
};

}  // namespace Dialog
}  // namespace RZ
