// The answer step of the model: the winner's captured variables as local variables and as
// type-34 items, the winner's successive answers, and the refusals of setConcept.
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"
#include "data/DataManager.h"
#include "data/RecordingMemory.h"
#include "model/DialogModel.h"
#include "model/ModelTestScripts.h"
#include "support/LogCapture.h"
#include "value/RZError.h"

#include <boost/make_shared.hpp>

using namespace RZ::Dialog;

namespace {

/// A model over a data manager, with a user-data folder of its own.
struct AnsweringModel {
  AnsweringModel()
      : env("KU_USER_DATA_PATH", folder.path()),
        data(boost::make_shared<DataManager>(boost::make_shared<rztest::RecordingMemory>(),
                                             boost::make_shared<ku::PreferenceService>())),
        model(data) {}

  void load(const std::string& name, const std::string& script) {
    model.loadTopic(rztest::parseScript(folder, name, script));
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

/// The texts of the items, "type:parameters" each.
QStringList describe(const QList<OutputCommand>& items) {
  QStringList texts;
  for (const OutputCommand& item : items)
    texts.append(QString::number(item.getType()) + ":" + item.getParameters().join("|"));
  return texts;
}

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

TEST(Answer, SetConceptOnAnUncompiledModelIsRefused) {
  AnsweringModel m;
  m.load("fruit_enu.top", "topic: ~fruit()\nlanguage: enu\ndynamic:fruits\nu:(I eat ~fruits) yum\n");
  try {
    m.model.setConcept("fruits", "enu", {"apple"});
    ADD_FAILURE() << "no error";
  } catch (const RZError& error) {
    EXPECT_EQ(std::string(error.what()),
              "\tsetConcept::RZDialog\n\tYou cannot set a concept to an empty model. This can happen if the model "
              "is not compiled yet");
  }
}

}  // namespace
