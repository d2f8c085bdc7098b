// The instruction handlers' edge cases as one table: each row runs a few instructions after a
// topic header and compares a summary of the last rule (type, level, input and answer paths, the
// items of function elements) and of the builder's open state.
#include "core/elements/DlgFunctor.h"
#include "model/ExeRule.h"
#include "model/ModelFixture.h"

using namespace RZ::Dialog;
using rztest::instruction;

namespace {

// One table row: the title shown on failure, the instructions placed inside the topic, and the
// summary string expected afterwards.
struct HandlerCase {
  const char* title;
  QList<Instruction> instructions;  // after "newTopic" t and "LANGUAGE" enu, before "endTopic"
  const char* expected;
};

// Builds an instruction that carries a list of values instead of one text, for handlers such as
// definedFunction and pronunciation that read several values.
Instruction values(const QString& name, const QStringList& list) { return Instruction(name, list, 1, 1); }

// Expected summaries read "type T level L in [...] out [...] open N"; function elements print as f
// with their number and their arguments in brackets, input references as in:name and events as
// event:path, and open is the count the builder still holds open.
const QList<HandlerCase> cases = {
    {"sub-rule level from its header", {instruction("SUBDIALOG", "u3:"), instruction("word", "yes"), instruction("ANSWER", "")},
     "type 4 level 3 in [yes] out [] open 0"},
    {"trigger level 0", {instruction("TRIGGER", "u:"), instruction("word", "yes"), instruction("ANSWER", "")}, "type 2 level 0 in [yes] out [] open 0"},
    {"timeout case starts with its event", {instruction("TIMEOUT", "t2:"), instruction("ANSWER", "")},
     "type 10 level 2 in [event:Dialog/CallResult/timeout] out [] open 0"},
    {"error case starts with its event", {instruction("ERROR", "e1:"), instruction("ANSWER", "")},
     "type 10 level 1 in [event:Dialog/CallResult/error] out [] open 0"},
    {"case rule has no event", {instruction("CASE", "c2:"), instruction("word", "yes"), instruction("ANSWER", "")},
     "type 10 level 2 in [yes] out [] open 0"},
    {"level text without a digit", {instruction("SUBDIALOG", "ux:")}, "type 4 level 0 in [] out [] open 0"},
    {"phrase on the input side is a sequence of words",
     {instruction("TRIGGER", "u:"), instruction("word", "good morning"), instruction("ANSWER", "")}, "type 2 level 0 in [good morning] out [] open 0"},
    {"phrase in an answer is one word",
     {instruction("TRIGGER", "u:"), instruction("word", "hi"), instruction("ANSWER", ""), instruction("word", "good morning")},
     "type 2 level 0 in [hi] out [good morning] open 0"},
    {"blank word adds nothing", {instruction("TRIGGER", "u:"), instruction("word", "   ")}, "type 2 level 0 in [] out [] open 0"},
    {"word inside a parameter stays whole",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("ACTIVATE"),
      instruction("PARAMETERBEGIN", "("), instruction("word", "a b"), instruction("PARAMETEREND", ")")},
     "type 2 level 0 in [] out [f20(a b)] open 0"},
    {"two parameters give two arguments in order",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("ACTIVATE"),
      instruction("PARAMETERBEGIN", "("), instruction("word", "first"), instruction("SEPARATOR", ","),
      instruction("word", "second"), instruction("PARAMETEREND", ")")},
     "type 2 level 0 in [] out [f20(first,second)] open 0"},
    {"flagcondition closes like a closing bracket",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("ACTIVATE"),
      instruction("PARAMETERBEGIN", "("), instruction("word", "x"), instruction("flagcondition", "flagcondition")},
     "type 2 level 0 in [] out [f20(x)] open 0"},
    {"flagged function takes its value as first argument",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("GETPREVIOUSPROPOSAL", "previousProposal")},
     "type 2 level 0 in [] out [f6(previousProposal)] open 1"},
    {"NOPICK adds function 52", {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("NOPICK", "nopick")},
     "type 2 level 0 in [] out [f52()] open 1"},
    {"OUT adds function 11 named by its value",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("OUT", "x")},
     "type 2 level 0 in [] out [f11(x)] open 1"},
    {"IN adds an input reference", {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("IN", "x")},
     "type 2 level 0 in [] out [in:x] open 0"},
    {"preference assignment keeps the whole name as first argument",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("affectationpref", "profile/name"),
      instruction("word", "bob"), instruction("flagaffectation", "flagaffectation")},
     "type 2 level 0 in [] out [f34(profile/name,bob)] open 0"},
    {"assignment ends at flagaffectation",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("affectation", "name"),
      instruction("word", "bob"), instruction("flagaffectation", "flagaffectation")},
     "type 2 level 0 in [] out [f34(name,bob)] open 0"},
    {"clear gives an empty second argument and opens nothing",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("clear", "name")},
     "type 2 level 0 in [] out [f34(name,)] open 1"},
    {"function without brackets leaves the assignment its own arguments",
     {instruction("TRIGGER", "u:"), instruction("ANSWER", ""), instruction("NOPICK", "nopick"),
      instruction("affectation", "name"), instruction("word", "bob"), instruction("flagaffectation", "flagaffectation")},
     "type 2 level 0 in [] out [f52() f34(name,bob)] open 1"},
    {"function definition starts its rule",
     {values("definedFunction", {"greet", "name", "title"}), instruction("word", "hello")},
     "type 11 level 0 in [] out [hello] open 0"},
};

// An ASSERT failure inside this loop ends the whole test, not just the row, so the rows after a
// failing one go unchecked until it passes.
TEST(Handlers, EdgeCases) {
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.title);
    // Every row gets a new fixture, so no rule or open state left by one row can reach the next.
    rztest::ModelFixture model;
    // Every row is wrapped in the same topic header and language and closed with endTopic, which
    // is why the rows hold only their own instructions.
    QList<Instruction> list{instruction("newTopic", "t"), instruction("LANGUAGE", "enu")};
    list << c.instructions << instruction("endTopic", "t");
    // An empty string from run means the instructions went through without a reported problem;
    // only then is the summary compared.
    ASSERT_EQ(model.run(list), "");
    EXPECT_EQ(rztest::summary(model).toStdString(), c.expected);
  }
}

TEST(Handlers, HeaderLevelIsTheDigitAfterTheLetter) {
  // Only one ASCII digit right after the letter and followed by a colon counts: "u10:" gives 1
  // because only the first digit is read, "u1" without a colon gives 0, and the Arabic-Indic
  // digit, a letter or a blank in that place all give 0.
  const QList<QPair<QString, int>> cases = {{"u1:", 1}, {"e9:", 9}, {"u10:", 1}, {"u:", 0}, {"u1", 0}, {"", 0},
                                            {"ua:", 0}, {"u-:", 0}, {"u\u0663:", 0}, {"u 2:", 0}};
  for (const auto& c : cases) EXPECT_EQ(ExeRule::headerLevel(c.first), c.second) << c.first.toStdString();
}

TEST(Handlers, FunctionDefinitionRegistersItsParametersAndNamesItsRule) {
  rztest::ModelFixture model;
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"),
             values("definedFunction", {"greet", "name", "title"}), instruction("endTopic", "t")});
  // The functor is looked up by name and language; its parameters are the values after the first,
  // which is the function's name.
  EXPECT_EQ(model.elements->getFunctor("greet", "enu")->getParameters(), QStringList({"name", "title"}));
  // The rule that the definition opened takes the function's name as its concept name.
  EXPECT_EQ(model.rules->getLastRule()->getConceptName(), "greet");
}

TEST(Handlers, PronunciationNeedsExactlyOneSlash) {
  rztest::ModelFixture model;
  // Only "tomato/tomahto" has exactly one slash; "a/b/c", "plain" and an instruction with no
  // values add no entry.
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("pronunciation", "tomato/tomahto"),
             instruction("pronunciation", "a/b/c"), instruction("pronunciation", "plain"),
             values("pronunciation", {})});
  QHash<QString, QString> expected;
  expected.insert("tomato", "tomahto");
  // Pronunciations are kept on the topic's tree, not on a rule, so they are read from the current
  // tree.
  EXPECT_EQ(model.rules->getCurrentTree()->getPronunciations(), expected);
}

TEST(Handlers, GetProposalNamesDifferOnlyInTheirArgument) {
  rztest::ModelFixture model;
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("TRIGGER", "u:"),
             instruction("ANSWER", ""), instruction("GETPROPOSAL", "nextProposal"),
             instruction("GETSAMEPROPOSAL", "sameProposal"), instruction("GETPREVIOUSPROPOSAL", "previousProposal"),
             instruction("endTopic", "t")});
  // Each of the three instructions adds function 6 with its own value as the argument and leaves
  // one more open, which gives the count 3.
  EXPECT_EQ(rztest::summary(model).toStdString(),
            "type 2 level 0 in [] out [f6(nextProposal) f6(sameProposal) f6(previousProposal)] open 3");
}

}  // namespace
