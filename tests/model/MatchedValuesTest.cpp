// What a match hands back besides its winner, end to end through the parser and the model: the
// captured values hold the user's words in every match mode (never an element's description or a
// concept's name), the concepts a learning rule went through are each named once, and the
// context is the winner's, whatever candidate was filed after it.
#include "core/rules/MatchingResult.h"
#include "core/rules/Rule.h"
#include "core/rules/RuleTree.h"
#include "model/DialogModel.h"
#include "parser/DialogParser.h"
#include "support/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

const int exact = 0;
const int skipWords = 1;
const int editDistance = 2;
const int phonetic = 4;

/// Lets every candidate of the edit distance through: it scores a concept as a reset of the cost
/// to the count + 2 (a concept takes no word by itself), so a rule with a concept is a poor
/// candidate however well it matches. The other modes do not read the threshold.
const float anyCandidate = -10.0f;

/// An utterance and the variables its winner captures.
struct Case {
  const char* input;
  MatchingResult::Variables variables;
};

/// A model of one topic script, compiled, with phonetic matching on.
class ScriptMatch {
public:
  explicit ScriptMatch(const std::string& rules) {
    DialogParser parser;
    QList<Instruction> instructions;
    QList<Error> errors;
    QStringList includes;
    const std::string script = "topic: ~values()\nlanguage: enu\n" + rules;
    EXPECT_TRUE(parser.parse(QString::fromStdString(folder.write("values_enu.top", script)), instructions, errors,
                             includes));
    model.loadTopic(instructions)->activateAll();
    model.setPhoneticMatching(true);
    model.compile();
  }

  boost::shared_ptr<MatchingResult> match(const QString& input, int mode) {
    return model.match(input, "enu", ModelKind::Standard, mode, anyCandidate);
  }

  rztest::TempDir folder;
  DialogModel model;
};

TEST(MatchedValues, ACaptureHoldsTheWordsSaidInEveryMode) {
  ScriptMatch loaded("learningConcept:(pets) [cat dog]\nu:(i own a _~pets) own $1\n");
  for (int mode : {exact, skipWords, editDistance, phonetic}) {
    SCOPED_TRACE(mode);
    const boost::shared_ptr<MatchingResult> result = loaded.match("i own a dog", mode);
    ASSERT_FALSE(result->isEmpty());
    EXPECT_EQ(result->getVariables().value("1"), "dog");
  }
}

TEST(MatchedValues, EditDistanceCapturesOnlyWhatWasSaid) {
  ScriptMatch loaded(
      "concept:(animal) [cat dog]\n"
      "u:(_~animal and _[red blue]) ok\n");
  const Case cases[] = {
      {"cat and red", {{"1", "cat"}, {"2", "red"}}},  // a concept takes its word by substitution; a word matches
      {"and blue", {{"2", "blue"}}},                  // the concept is skipped: nothing said, nothing captured
      {"cat and", {{"1", "cat"}}},                    // the or-group is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const boost::shared_ptr<MatchingResult> result = loaded.match(c.input, editDistance);
    ASSERT_FALSE(result->isEmpty());
    MatchingResult::Variables said = result->getVariables();
    for (auto it = said.begin(); it != said.end();) {
      if (it.value().isEmpty())
        it = said.erase(it);
      else
        ++it;
    }
    EXPECT_EQ(said, c.variables);
  }
}

TEST(MatchedValues, LearningConceptsAreEachNamedOnce) {
  ScriptMatch loaded(
      "learningConcept:(pets) [cat dog]\n"
      "learningConcept:(foods) [fish rice]\n"
      "u:(~pets ~pets) twice\n"
      "u:(~pets ~foods) both\n"
      "u:(_~pets ~foods please) captured\n");
  const Case cases[] = {
      {"cat dog", {{"Dialog/ConceptName1", "pets"}, {"Dialog/ConceptName2", "pets"}}},
      {"cat fish", {{"Dialog/ConceptName1", "pets"}, {"Dialog/ConceptName2", "foods"}}},
      {"dog rice please", {{"1", "dog"}, {"Dialog/ConceptName1", "pets"}, {"Dialog/ConceptName2", "foods"}}},
  };
  for (int mode : {exact, skipWords, phonetic}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(mode) + " " + c.input);
      EXPECT_EQ(loaded.match(c.input, mode)->getVariables(), c.variables);
    }
  }
}

TEST(MatchedValues, TheContextIsTheWinners) {
  // Other candidates come before and after the winner in the walks that file several. The edit
  // distance scores "cook *" as well as the first rule (no cost), so either may be drawn there.
  ScriptMatch loaded(
      "u:(^context(kitchen) cook now) cooking\n"
      "u:(cook *) anything\n"
      "u:(cook now please) politely\n"
      "u:(please cook now) please\n");
  for (int mode : {exact, skipWords, editDistance, phonetic}) {
    SCOPED_TRACE(mode);
    const boost::shared_ptr<MatchingResult> result = loaded.match("cook now", mode);
    const int winner = result->getRuleId();
    if (mode != editDistance) {
      EXPECT_EQ(winner, 0);
    }
    EXPECT_EQ(result->getContext(), winner == 0 ? "kitchen" : "");
  }
}

}  // namespace
