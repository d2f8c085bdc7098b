// Utterances that a rule reads in several ways at the same score, matched through the dialog
// model: the walks keep the reading a plain recursive walk files first (a node's links in order, a
// path filed once its own branches are walked), and list a rule under every score that improved
// on its earlier ones, in the order filed.
#include "core/rules/MatchingResult.h"
#include "core/rules/RuleTree.h"
#include "model/DialogModel.h"
#include "parser/DialogParser.h"
#include "platform/Log.h"
#include "support/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>

using namespace RZ::Dialog;

namespace {

struct Case {
  const char* language;
  const char* script;  // concepts and one trigger rule, the rule last
  const char* input;
  int mode;
  const char* captures;  // the winner's $1 | $2 | ... ("" without captures)
  int entries;           // how many times the rule is listed
};

/// The winner's captures "1", "2", ... joined with " | ".
QString joinedCaptures(const MatchingResult::Variables& variables) {
  QStringList values;
  for (int n = 1; variables.contains(QString::number(n)); ++n) values << variables.value(QString::number(n));
  return values.join(" | ");
}

TEST(TiedReadings, TheRecursiveWalksReadingAndEntriesAreKept) {
  const Case cases[] = {
      {"enu", "concept:(op) [plus minus times \"divided by\"]\nu:(_* _~op _*) r\n", "5 plus 3 minus 2", 0,
       "5 plus 3 | minus | 2", 1},
      {"enu", "u:(what is _* times _*) r\n", "what is two times three times four", 0, "two times three | four", 1},
      {"enu", "concept:(fruit) [apple pie]\nu:(I like _~fruit) r\n", "I like apple pie", 1, "apple", 1},
      {"enu", "u:(_[\"where am i?\"]) r\n", "where am i ? where am i ?", 1, "where am i ?", 1},
      {"enu", "u:(explain {me}) r\n", "explain me", 1, "", 1},
      {"czc", "u:([byznys byznysu]) r\n", "byznysu", 0, "", 2},
  };
  ku::log::setLevel(ku::log::Level::Error);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " / " + c.input);
    rztest::TempDir folder;
    const std::string text = std::string("topic: ~tied()\nlanguage: ") + c.language + "\n" + c.script;
    QList<Instruction> instructions;
    QList<Error> errors;
    QStringList includes;
    ASSERT_TRUE(DialogParser().parse(QString::fromStdString(folder.write(std::string("tied_") + c.language + ".top", text)),
                                     instructions, errors, includes));
    DialogModel model;
    model.loadTopic(instructions)->activateAll();
    model.compile();
    const boost::shared_ptr<MatchingResult> result = model.match(c.input, c.language, ModelKind::Standard, c.mode, 0.0f);
    ASSERT_FALSE(result->isEmpty());
    EXPECT_EQ(joinedCaptures(result->getVariables()).toStdString(), c.captures);
    EXPECT_EQ(result->getRuleCount(), c.entries);
  }
}

}  // namespace
