// One HTTP exchange with the encyclopedia's query interface: a GET over HTTP/1.0, one request per
// connection, the reply read until the server closes. Over HTTPS (the default) the server's
// certificate must chain to a trusted one and name the host. The whole exchange, name resolution
// included, must end before the endpoint's expiry.
#pragma once

#include "wiki/WKEndpoint.h"

#include <cstddef>
#include <string>

namespace RZ {
namespace Dialog {

class WKHttp {
public:
  /// The most bytes of a reply body that are kept; a longer body is cut there.
  static constexpr std::size_t BodyLimit = 299999;
  /// The most bytes of the status line and headers together, line ends and the empty line that
  /// ends them included.
  static constexpr std::size_t HeaderLimit = 65536;

  explicit WKHttp(const WKEndpoint& endpoint);

  /// Sends the request for `target` (a path and query, already encoded) to `host` and answers
  /// true with the reply body in `body` when the status is 200. Every failure is logged and
  /// answers false: no connection, expiry, a refused certificate ("Dialog", the error's message
  /// and ": unable to connect to " host), a first line that is no status line (`statusCode`) or
  /// headers without their empty line ("Dialog.Wikipedia", "Invalid response"), a head longer than
  /// HeaderLimit ("Dialog.Wikipedia", "Reply head longer than 65536 bytes"), another status
  /// ("Dialog.Wikipedia", "Response returned with status code " and the code).
  bool get(const std::string& host, const std::string& target, std::string& body) const;

  /// The request bytes sent for `target` to `host`.
  static std::string requestText(const std::string& host, const std::string& target);
  /// The code of a status line (its line end taken off): "HTTP/" and the version's digits and
  /// dots, one blank, and exactly three ASCII digits followed by a blank or the line's end. -1 for
  /// any other line.
  static int statusCode(const std::string& line);

private:
  WKEndpoint endpoint;  // the settings in force when the exchange was made
};

}  // namespace Dialog
}  // namespace RZ
