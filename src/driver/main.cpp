// Entry of the sentence-corpus tool: LANG PREFIX ROOT... writes one sentence file per topic
// script of the language found under the root folders.
#include "driver/ContentTester.h"

#include <QString>
#include <cstdio>

namespace {

/// Sentences per rule for Japanese, whose rules enumerate far more sentences than a corpus needs.
const int japaneseLimit = 2000;
/// Every sentence a rule can produce.
const int noLimit = -1;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s LANG PREFIX ROOT...\n"
                         "  writes PREFIX + LANG/<topic>_<LANG>.slm (PREFIX ends with its own /) for every\n"
                         "  *<LANG>.top under the ROOT folders, lexicon_ files first\n",
                 argc > 0 ? argv[0] : "dialog-slm");
    return 2;
  }
  RZ::Dialog::ContentTester tester(false);
  const QString language = QString::fromUtf8(argv[1]);
  const QString prefix = QString::fromUtf8(argv[2]);
  for (int i = 3; i < argc; ++i) RZ::Dialog::rootDirectories.append(QString::fromUtf8(argv[i]));
  const int limit = language == "jpj" ? japaneseLimit : noLimit;
  tester.generateSentences(language, prefix, limit);
  return 0;
}
