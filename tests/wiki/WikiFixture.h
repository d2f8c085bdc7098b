// A look-up setting for the wiki tests: a data folder holding the link files, a user data folder,
// a data manager over a recording memory (from the data fixture), and the endpoint pointed at a
// loopback test server over plain HTTP with a short expiry. The endpoint is restored afterwards.
//
// The link tables are shared by the whole process and only grow, so every test that needs a box
// or field to be unknown uses names no link file of the suite mentions.
#pragma once

#include "data/DataManagerFixture.h"
#include "support/WikiSetup.h"
#include "wiki/WKParser.h"

#include <QFile>
#include <QString>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace rztest {

/// The link files every wiki test reads.
const char* const WikiLinker =
    "Personnalit\xC3\xA9\tnom\tName\n"
    "Personnalit\xC3\xA9\tprofession\tJob \n"
    "Ville\tmaire\tMayor\n"
    "broken line\n";
const char* const WikiTopicLinker = "Personnalit\xC3\xA9\tpeople\textra\nlonely\n";

class WikiFixture : public DataManagerFixture {
protected:
  WikiFixture() : links(WikiLinker, WikiTopicLinker) { shared.reset(data.release()); }

  /// Points the endpoint at the server until the test ends.
  void useServer(const WikiTestServer& server, bool secure = false, int expiry = 2000) {
    endpoint.reset();
    endpoint.reset(new WikiEndpointScope(server, dir.path(), secure, expiry));
  }

  /// The missing-link file's text ("" when absent).
  std::string missingLinks() const {
    QFile file(RZ::Dialog::WKContext::missingLinkPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  WikiLinkData links;
  std::unique_ptr<WikiEndpointScope> endpoint;        // set by useServer
  boost::shared_ptr<RZ::Dialog::DataManager> shared;  // the fixture's data manager, shared
};

}  // namespace rztest
