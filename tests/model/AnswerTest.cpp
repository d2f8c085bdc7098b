// The answer step of the model: the winner's captured variables as local variables and as
// type-34 items, the winner's successive answers, and dynamic concepts set while the model runs.
// The end-to-end cases load scripts through the parser, compile, match and answer.
#include "core/automata/DfaBuilder.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"
#include "data/DataManager.h"
#include "data/RecordingMemory.h"
#include "model/DialogModel.h"
#include "model/ModelTestScripts.h"
#include "support/LogCapture.h"
#include "value/RZError.h"

#include <QSet>
#include <boost/make_shared.hpp>

using namespace RZ::Dialog;

namespace {

/// The texts of the items, "type:parameters" each.
QStringList describe(const QList<OutputCommand>& items) {
  QStringList texts;
  for (const OutputCommand& item : items)
    texts.append(QString::number(toCode(item.getType())) + ":" + item.getParameters().join("|"));
  return texts;
}

/// A model over a data manager, with a user-data folder of its own.
struct AnsweringModel {
  AnsweringModel()
      : env("KU_USER_DATA_PATH", folder.path()),
        data(boost::make_shared<DataManager>(boost::make_shared<rztest::RecordingMemory>(),
                                             boost::make_shared<ku::PreferenceService>())),
        model(data) {}

  /// Loads the script and switches its rules on.
  void load(const std::string& name, const std::string& script) {
    model.loadTopic(rztest::parseScript(folder, name, script))->activateAll();
  }

  /// The items of the answer to the input (exact match of the standard automaton).
  QStringList answer(const QString& input) {
    QList<OutputCommand> output;
    model.getOutput(model.match(input, "enu", ModelKind::Standard, 0, 0.0f), output);
    return describe(output);
  }

  /// The id of the rule the input matches exactly; -1 when none does.
  int winner(const QString& input) { return model.match(input, "enu", ModelKind::Standard, 0, 0.0f)->getRuleId(); }

  /// The text of the RZError that setConcept throws; "" when it throws none.
  std::string setConceptError(const QString& concept, const QStringList& values) {
    try {
      model.setConcept(concept, "enu", values);
    } catch (const RZError& error) {
      return error.what();
    }
    return std::string();
  }

  /// A result whose only candidate is the rule, with the captures.
  static boost::shared_ptr<MatchingResult> resultOf(Rule* rule, const MatchingResult::Variables& captures) {
    boost::shared_ptr<MatchingResult> result(new MatchingResult());
    result->add(rule->getPriority(), 0.0f, rule, captures, false, 1, "text", "");
    return result;
  }

  rztest::TempDir folder;
  rztest::ScopedEnv env;
  boost::shared_ptr<DataManager> data;
  DialogModel model;
};

TEST(Answer, CapturesArePushedTrimmedAndNamedOnesAreHandedOver) {
  AnsweringModel m;
  m.load("colors_enu.top", "topic: ~colors()\nlanguage: enu\nu:(I like colors) you like $color and $1\n");
  Rule* rule = m.model.getRules().first();
  QList<OutputCommand> output;
  m.model.getOutput(AnsweringModel::resultOf(rule, {{"1", "blue"}, {"color", " red "}}), output);
  // The positional capture 1 gives no item; the named one its untrimmed value, before the answer.
  EXPECT_EQ(describe(output).join("\n").toStdString(),
            "34:color| red \n10:colors\n1:you\n1:like\n1:red\n1:and\n1:blue\n42:scope");
  EXPECT_EQ(m.data->getVariable("color"), "");  // only while the answer is instantiated
}

TEST(Answer, AnEmptyResultGivesNothing) {
  AnsweringModel m;
  QList<OutputCommand> output;
  rztest::LogCapture log;
  m.model.getOutput(boost::shared_ptr<MatchingResult>(new MatchingResult()), output);
  EXPECT_TRUE(output.isEmpty());
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            std::vector<std::string>{" You are tryning to get an ouptut of an empty matching. "});
}

const char* const fruit =
    "topic: ~fruit()\n"
    "language: enu\n"
    "dynamic:fruits\n"
    "concept:(colours) [red blue]\n"
    "u:(I eat ~fruits) yum\n";

TEST(Answer, SetConceptRefusals) {
  AnsweringModel m;
  m.load("fruit_enu.top", fruit);
  EXPECT_EQ(m.setConceptError("fruits", {"apple"}),
            "\tsetConcept::RZDialog\n\tYou cannot set a concept to an empty model. This can happen if the model "
            "is not compiled yet");
  m.model.compile();
  EXPECT_EQ(m.setConceptError("vegetables", {"leek"}),
            "\tsetConcept::RZDialog\n\tThe concept vegetables does not exist in language enu");
  EXPECT_EQ(m.setConceptError("colours", {"green"}),
            "\tsetConcept::RZDialog\n\tThe concept colours in language enu is not a dynamic concept. You can set "
            "only dynamic concept");
}

TEST(Answer, DynamicConceptValuesPastTheBudgetAreReported) {
  DialogModel::setDeterminisationBudget(20);
  AnsweringModel m;
  DialogModel::setDeterminisationBudget(RZ::Dialog::DfaBuilder::StateBudget);
  m.load("fruit_enu.top", fruit);
  m.model.compile();
  QStringList values;
  for (int i = 0; i < 30; ++i) values << QString("fruit%1 from far away").arg(i);
  rztest::LogCapture log;
  EXPECT_EQ(m.setConceptError("fruits", values), "");
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            std::vector<std::string>{"The values set for the concept fruits in language enu leave it without automaton: "
                                     "their automaton passes the determinisation budget of 20 states (raise it with "
                                     "DialogModel::setDeterminisationBudget, or split the rule)"});
}

TEST(Answer, ADynamicConceptSetAgainReplacesItsValues) {
  AnsweringModel m;
  m.load("fruit_enu.top", fruit);
  m.model.compile();
  const int eat = m.model.getRules().last()->getId();
  EXPECT_EQ(m.winner("I eat apple"), -1);  // nothing set yet
  EXPECT_EQ(m.setConceptError("fruits", {"apple", "green pear"}), "");
  EXPECT_EQ(m.winner("I eat apple"), eat);
  EXPECT_EQ(m.winner("I eat green pear"), eat);
  EXPECT_EQ(m.setConceptError("fruits", {"banana"}), "");
  EXPECT_EQ(m.winner("I eat apple"), -1);
  EXPECT_EQ(m.winner("I eat green pear"), -1);
  EXPECT_EQ(m.winner("I eat banana"), eat);
}

const char* const fruitList =
    "topic: ~fruitList()\n"
    "language: enu\n"
    "dynamic:fruits\n"
    "u:(list) ^enumerate(~fruits, 1)\n"
    "u:(I eat ~fruits) yum\n";

TEST(Answer, AConceptSetAgainMidEnumerationStartsItOver) {
  // The enumeration keeps its place inside the concept's automaton between answers; giving the
  // concept new values frees that automaton, so the next answer starts over on the new one.
  AnsweringModel m;
  m.load("fruitList_enu.top", fruitList);
  m.model.compile();
  EXPECT_EQ(m.setConceptError("fruits", {"apple", "pear", "plum"}), "");
  const QStringList first = m.answer("list");
  ASSERT_EQ(first.size(), 3) << first.join(" ").toStdString();
  EXPECT_TRUE(QStringList({"1:apple", "1:pear", "1:plum"}).contains(first.at(1)));
  EXPECT_EQ(m.setConceptError("fruits", {"banana split", "kiwi"}), "");
  const QString one = m.answer("list").at(1);
  const QString other = m.answer("list").at(1);
  EXPECT_EQ((QSet<QString>{one, other}), (QSet<QString>{"1:banana split", "1:kiwi"}));
  const int eat = m.model.getRules().last()->getId();
  EXPECT_EQ(m.winner("I eat kiwi"), eat);
  EXPECT_EQ(m.winner("I eat plum"), -1);
  m.model.compile();  // drops the values of dynamic concepts
  EXPECT_EQ(m.winner("I eat kiwi"), -1);
  EXPECT_EQ(m.setConceptError("fruits", {"fig"}), "");
  EXPECT_EQ(m.answer("list").at(1).toStdString(), "1:fig");
  EXPECT_EQ(m.winner("I eat fig"), eat);
}

const char* const fruitAndColourList =
    "topic: ~fruitAndColourList()\n"
    "language: enu\n"
    "dynamic:fruits\n"
    "dynamic:colours\n"
    "u:(list) ^enumerate(~fruits, 1)\n"
    "u:(I like ~colours) me too\n";

TEST(Answer, AnotherConceptSetMidEnumerationLeavesItsPlace) {
  // Only the concepts the enumeration can enter make it start over: setting another one between
  // answers still lists each fruit once, in order.
  AnsweringModel m;
  m.load("fruitAndColourList_enu.top", fruitAndColourList);
  m.model.compile();
  const QStringList fruits{"apple", "pear", "plum", "fig"};
  EXPECT_EQ(m.setConceptError("fruits", fruits), "");
  QStringList listed;
  for (int i = 0; i < fruits.size(); ++i) {
    EXPECT_EQ(m.setConceptError("colours", {QString("red%1").arg(i)}), "");
    listed << m.answer("list").at(1);
  }
  EXPECT_EQ(listed, QStringList({"1:apple", "1:pear", "1:plum", "1:fig"}));
  EXPECT_EQ(m.setConceptError("fruits", {"kiwi", "lime"}), "");
  EXPECT_EQ(m.answer("list").at(1).toStdString(), "1:kiwi");
}

const char* const robot =
    "topic: ~robot()\n"
    "language: enu\n"
    "u:(hello) [hi hey \"good day\"]\n"
    "u:(surprise me) ^rand [one two three]\n"
    "u:(dance) ^start(animations/dance) let us dance ^stop(animations/dance)\n"
    "u:(my name is _*) nice to meet you $1\n";

TEST(Answer, EndToEndAnswersOfMatchedUtterances) {
  AnsweringModel m;
  m.load("robot_enu.top", robot);
  m.model.compile();
  const struct {
    const char* input;
    const char* items;
  } cases[] = {
      // Successive answers of one rule come in order and start over.
      {"hello", "10:robot 1:hi 42:scope"},
      {"hello", "10:robot 1:hey 42:scope"},
      {"hello", "10:robot 1:good 1:day 42:scope"},
      {"hello", "10:robot 1:hi 42:scope"},
      // Animation tags frame the words they play over.
      {"dance", "10:robot 62:^start|animations/dance 1:let 1:us 1:dance 62:^stop|animations/dance 42:scope"},
      // The captured word fills the answer's variable, as said.
      {"my name is Bob", "10:robot 1:nice 1:to 1:meet 1:you 1:Bob 42:scope"},
  };
  for (const auto& c : cases) EXPECT_EQ(m.answer(c.input).join(" ").toStdString(), c.items) << c.input;
}

TEST(Answer, RandomChoiceDrawsEveryAnswer) {
  AnsweringModel m;
  m.load("robot_enu.top", robot);
  m.model.compile();
  QSet<QString> said;
  for (int i = 0; i < 60; ++i) {
    const QStringList items = m.answer("surprise me");
    ASSERT_EQ(items.size(), 3) << items.join(" ").toStdString();
    said.insert(items.at(1));
  }
  EXPECT_EQ(said, (QSet<QString>{"1:one", "1:two", "1:three"}));
}

TEST(Answer, AnswerOfAChosenRuleUsesItsOwnCaptures) {
  AnsweringModel m;
  m.load("robot_enu.top", robot);
  m.model.compile();
  const boost::shared_ptr<MatchingResult> result = m.model.match("my name is Ann", "enu", ModelKind::Standard, 0, 0.0f);
  QList<OutputCommand> output;
  m.model.getOutputOfRule(result, result->getRuleId(), output);
  EXPECT_EQ(describe(output).join(" ").toStdString(), "10:robot 1:nice 1:to 1:meet 1:you 1:Ann 42:scope");
}

}  // namespace
