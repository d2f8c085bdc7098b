// Entry of the sentence-corpus tool: LANG PREFIX ROOT... writes one sentence file per topic
// script of the language found under the root folders. Exit status: 0 when everything was
// written, 1 when some root or file failed (after all others were processed), 2 for a usage
// error. The environment variable RZ_DETERMINISATION_BUDGET, when set, gives the most states one
// rule's automaton may have: a whole number from 1 to DfaBuilder::MaxStateBudget in digits alone.
#include "core/automata/DfaBuilder.h"
#include "driver/ContentTester.h"
#include "driver/PendingFile.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

/// Sentences per rule for Japanese, whose rules enumerate far more sentences than a corpus needs.
const int japaneseLimit = 2000;
/// Every sentence a rule can produce.
const int noLimit = -1;

const int usageError = 2;

/// The environment variable that sets the determinisation budget.
const char budgetVariable[] = "RZ_DETERMINISATION_BUDGET";

/// Takes the determinisation budget from the environment when it is set; false when it is not
/// a whole number from 1 to DfaBuilder::MaxStateBudget written in digits alone: a blank or a sign
/// is refused, as a mistyped value would otherwise pass for another.
bool takeBudget() {
  RZ::Dialog::DialogModel::setDeterminisationBudgetWay(QString("the environment variable ") + budgetVariable);
  if (!qEnvironmentVariableIsSet(budgetVariable)) return true;
  const QString text = qEnvironmentVariable(budgetVariable);
  if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
    return false;
  bool ok = false;
  const qulonglong states = text.toULongLong(&ok);
  if (!ok || states == 0 || states > RZ::Dialog::DfaBuilder::MaxStateBudget) return false;
  RZ::Dialog::DialogModel::setDeterminisationBudget(states);
  return true;
}

/// Ends the process with the status once every output is flushed. Every sentence file is closed
/// and in place by now, so freeing the model, which for a large corpus costs a good part of the
/// run, is left to the system.
[[noreturn]] void endProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argv[1][0] == '\0') {
    std::fprintf(stderr,
                 "usage: %s LANG PREFIX ROOT...\n"
                 "  writes PREFIX + LANG + /<topic>_<LANG>.slm (PREFIX ends with its own /) for every\n"
                 "  *<LANG>.top under the ROOT folders, lexicon_ files first; LANG must not be empty.\n"
                 "  Exit status: 0 when every file was written, 1 when some root or file failed,\n"
                 "  2 for a usage error: fewer than two arguments, an empty LANG, or a %s\n"
                 "  that is not a whole number from 1 to %llu in digits alone.\n",
                 argc > 0 ? argv[0] : "dialog-slm", budgetVariable,
                 static_cast<unsigned long long>(RZ::Dialog::DfaBuilder::MaxStateBudget));
    return usageError;
  }
  if (!takeBudget()) {
    std::fprintf(stderr, "%s must be a whole number from 1 to %llu, in digits alone (no blank or sign)\n",
                 budgetVariable, static_cast<unsigned long long>(RZ::Dialog::DfaBuilder::MaxStateBudget));
    return usageError;
  }
  RZ::Dialog::PendingFile::removeOnInterrupt();
  RZ::Dialog::ContentTester tester(false);
  const QString language = QString::fromUtf8(argv[1]);
  const QString prefix = QString::fromUtf8(argv[2]);
  for (int i = 3; i < argc; ++i) RZ::Dialog::rootDirectories.append(QString::fromUtf8(argv[i]));
  const int limit = language == "jpj" ? japaneseLimit : noLimit;
  endProcess(tester.generateSentences(language, prefix, limit) ? EXIT_SUCCESS : EXIT_FAILURE);
}
