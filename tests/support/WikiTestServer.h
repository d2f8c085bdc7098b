// A small HTTP server for the look-up tests, on 127.0.0.1 with a port chosen by the system and one
// thread of its own. It records every request and answers with canned replies chosen by the page
// title of the request ("titles=" in the target, percent-decoded); a title without a reply gets a
// 404. Modes: Reply (plain HTTP), Tls (the same over TLS with a certificate made for the test),
// Hang (accepts, reads, never answers) and Refused (nothing listens on the port).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rztest {

/// A self-signed certificate and its key, in PEM, made for one host name.
struct TestCertificate {
  std::string certificatePem;
  std::string keyPem;

  /// A new key and a certificate naming `host` (subject and alternative name), valid for a day.
  static TestCertificate make(const std::string& host);
};

class WikiTestServer {
public:
  enum class Mode { Reply, Tls, Hang, Refused };

  /// Starts listening (except in Refused mode, which only reserves a port number and frees it).
  /// In Tls mode the server presents `certificate`.
  explicit WikiTestServer(Mode mode, const TestCertificate& certificate = TestCertificate());
  /// Stops the thread and closes every connection.
  ~WikiTestServer();
  WikiTestServer(const WikiTestServer&) = delete;
  WikiTestServer& operator=(const WikiTestServer&) = delete;

  /// The port, as text.
  std::string port() const;
  /// Answers the title with the whole reply text (status line, headers and body).
  void setReply(const std::string& title, const std::string& reply);
  /// Answers the title with a 200 reply whose XML holds `wikiText` as the page's text.
  void setPage(const std::string& title, const std::string& wikiText);
  /// The requests received, each up to and with its empty line, in order.
  std::vector<std::string> requests() const;
  /// Connections accepted so far.
  int connections() const;

  /// The XML body the query interface gives for a page with that wiki text.
  static std::string pageXml(const std::string& wikiText);

private:
  class Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace rztest
