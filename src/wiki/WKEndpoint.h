// Where the encyclopedia look-ups go: the process-wide endpoint settings read by every request.
// The defaults reach the public per-language sites over HTTPS with the system's trust store; a
// test or an installation sets its own (a loopback address, plain HTTP, a short expiry, a trust
// file of its own, a name resolver of its own).
#pragma once

#include <QString>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

struct WKEndpoint {
  /// Finds the addresses of a host name (or numeric address) and a port or service name; sets
  /// `error` when there are none. It may block: a look-up stops waiting for it at its expiry.
  using Resolver = std::function<std::vector<boost::asio::ip::tcp::endpoint>(
      const std::string& host, const std::string& service, boost::system::error_code& error)>;

  QString domain = QStringLiteral("wikipedia.org");  // the host is the language code, "." and this
  QString address;                                   // connects here instead of resolving the host
  QString service;                                   // port or service name; empty: by scheme
  QString apiPath = QStringLiteral("/w/api.php");    // path of the query interface
  int expiryMilliseconds = 4000;                     // the whole exchange of one request
  QString workFolder;      // where the missing-link file goes; empty: the user data "dialog" folder
  bool secure = true;      // HTTPS with certificate and host-name checks; false: plain HTTP/1.0
  QString trustFile;       // PEM certificates trusted for HTTPS; empty: the system's trust store
  Resolver resolver;       // name resolution; empty: the system's resolver

  /// The port or service name to connect to: `service`, else "https" or "http".
  QString effectiveService() const;

  /// The settings in force (the defaults until `set` is called).
  static WKEndpoint current();
  /// Replaces the settings for every later request of the process.
  static void set(const WKEndpoint& endpoint);
};

}  // namespace Dialog
}  // namespace RZ
