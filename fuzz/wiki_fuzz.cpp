// Feeds arbitrary bytes to the reply reader as a query reply, and, read as UTF-8, to the wiki-text
// grammar and to a reader's page walk. Whatever the bytes, all must end (no crash, no hang, no
// sanitizer report); the grammar yields only the record names of its language, and a walk with no
// link table stores nothing.
#include "wiki/WKEndpoint.h"
#include "wiki/WKGrammar.h"
#include "wiki/WKParser.h"
#include "wiki/WKReply.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const QSet<QString> RecordNames = {"word", "INFOBOXOPEN", "INFOBOXCLOSE", "REDIRECTOPEN", "REDIRECTCLOSE", "PIPE", "EQUAL"};

/// The missing-link file goes to a folder of the run, emptied after each input.
QString workFolder() {
  static QTemporaryDir folder;
  RZ::Dialog::WKEndpoint endpoint = RZ::Dialog::WKEndpoint::current();
  endpoint.workFolder = folder.path();
  RZ::Dialog::WKEndpoint::set(endpoint);
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QString folder = workFolder();
  static QMap<QString, QString> results;
  static RZ::Dialog::WKParser reader(nullptr, &results);
  const char* bytes = reinterpret_cast<const char*>(data);
  QString page;
  RZ::Dialog::WKReply::readPage(std::string(bytes, size), page);

  const QString text = QString::fromUtf8(bytes, static_cast<int>(size));

  RZ::Dialog::WKGrammar grammar;
  grammar.parse(text);
  for (const RZ::Dialog::Instruction& record : *grammar.getInstructions())
    if (!RecordNames.contains(record.getName()) || record.getValues().size() != 1) std::abort();

  QString focus;
  if (reader.parse(text, &focus) || !results.isEmpty() || !focus.isEmpty()) std::abort();
  QFile::remove(folder + "/missing.txt");
  return 0;
}
