// What every look-up test sets up around the loopback test server: a data folder holding the two
// link files (pointed to by KU_DATA_PATHS), and the process-wide endpoint aimed at the server
// (host "<language>.test.invalid" reached at 127.0.0.1), restored when the scope ends.
#pragma once

#include "support/TempDir.h"
#include "support/WikiTestServer.h"
#include "wiki/WKEndpoint.h"

#include <string>

namespace rztest {

class WikiLinkData {
public:
  WikiLinkData(const std::string& linker, const std::string& topicLinker) : env("KU_DATA_PATHS", folder.path()) {
    folder.write("dialog/linker.txt", linker);
    folder.write("dialog/topicLinker.txt", topicLinker);
  }

  TempDir folder;  // the data folder; its "dialog" package holds the link files

private:
  ScopedEnv env;
};

class WikiEndpointScope {
public:
  /// Aims the endpoint at the server; the missing-link file goes to `workFolder`.
  WikiEndpointScope(const WikiTestServer& server, const std::string& workFolder, bool secure = false,
                    int expiryMilliseconds = 2000)
      : saved(RZ::Dialog::WKEndpoint::current()) {
    RZ::Dialog::WKEndpoint endpoint;
    endpoint.domain = "test.invalid";
    endpoint.address = "127.0.0.1";
    endpoint.service = QString::fromStdString(server.port());
    endpoint.secure = secure;
    endpoint.expiryMilliseconds = expiryMilliseconds;
    endpoint.workFolder = QString::fromStdString(workFolder);
    RZ::Dialog::WKEndpoint::set(endpoint);
  }
  ~WikiEndpointScope() { RZ::Dialog::WKEndpoint::set(saved); }
  WikiEndpointScope(const WikiEndpointScope&) = delete;
  WikiEndpointScope& operator=(const WikiEndpointScope&) = delete;

private:
  RZ::Dialog::WKEndpoint saved;  // the settings in force before
};

}  // namespace rztest
