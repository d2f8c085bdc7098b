// Feeds arbitrary bytes through the tool's whole road as the content of one topic file: parse,
// load into a fresh dialog model, write the sentence file (at most 50 sentences a rule). Whatever
// the bytes, the run must end without a crash, a hang or a sanitizer report; a script the
// parser refuses or the model cannot load is reported and skipped like any bad file.
#include "driver/ContentTester.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  static const bool quiet = (ku::log::setSink([](const ku::log::Record&) {}), true);
  (void)quiet;
  const QString root = folder.filePath(QStringLiteral("topics"));
  QDir().mkpath(root);
  QFile file(root + QStringLiteral("/fuzz_enu.top"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();

  RZ::Dialog::rootDirectories = QStringList{root};
  RZ::Dialog::ContentTester tester(false);
  tester.generateSentences(QStringLiteral("enu"), folder.path() + QStringLiteral("/out/"), 50);
  return 0;
}
