// The executor's instruction table, name by name, and how a list runs.
#include "model/ExeAffectationAndCondition.h"
#include "model/ExeAnswer.h"
#include "model/ExeBasic.h"
#include "model/ExeCloseOptional.h"
#include "model/ExeCloseOr.h"
#include "model/ExeCloseQuote.h"
#include "model/ExeConcept.h"
#include "model/ExeDynamic.h"
#include "model/ExeEndTopic.h"
#include "model/ExeFunction.h"
#include "model/ExeFunctor.h"
#include "model/ExeGoto.h"
#include "model/ExeInOut.h"
#include "model/ExeLanguage.h"
#include "model/ExeNewTopic.h"
#include "model/ExeOpen.h"
#include "model/ExeParameter.h"
#include "model/ExePronunciation.h"
#include "model/ExeProperty.h"
#include "model/ExeRecover.h"
#include "model/ExeRepeat.h"
#include "model/ExeRule.h"
#include "model/ExeStore.h"
#include "model/ExeTag.h"
#include "model/ExeWiki.h"
#include "model/ModelFixture.h"

#include <map>
#include <string>

using namespace RZ::Dialog;

namespace {

/// "Class" or "Class code" or "Class code flag": what a bound handler is and was built with.
std::string describe(const Executable* handler, const boost::shared_ptr<Tokenizer>& tokenizer) {
  const auto with = [](const char* name, int code) { return std::string(name) + " " + std::to_string(code); };
  if (auto h = dynamic_cast<const ExeInOut*>(handler))
    return h->getTokenizer() == tokenizer ? with("ExeInOut", h->getElementKind()) : "ExeInOut without tokenizer";
  if (auto h = dynamic_cast<const ExeWiki*>(handler))
    return h->getTokenizer() == tokenizer ? with("ExeWiki", h->getElementKind()) : "ExeWiki without tokenizer";
  if (auto h = dynamic_cast<const ExeBasic*>(handler))
    return h->getTokenizer() == tokenizer ? with("ExeBasic", h->getElementKind()) : "ExeBasic without tokenizer";
  if (auto h = dynamic_cast<const ExeRule*>(handler)) return with("ExeRule", h->getRuleType());
  if (auto h = dynamic_cast<const ExeFunctor*>(handler)) return with("ExeFunctor", h->getDefinition());
  if (auto h = dynamic_cast<const ExeOpen*>(handler)) return with("ExeOpen", h->getGroupKind());
  if (auto h = dynamic_cast<const ExeProperty*>(handler)) return with("ExeProperty", h->getPropertyKind());
  if (auto h = dynamic_cast<const ExeRecover*>(handler)) return with("ExeRecover", h->getModelKind());
  if (auto h = dynamic_cast<const ExeFunction*>(handler))
    return with("ExeFunction", h->getFunctionId()) + (h->takesArgumentFromValue() ? " on" : " off");
  if (auto h = dynamic_cast<const ExeGoto*>(handler))
    return with("ExeGoto", h->getFunctionId()) + (h->takesArgumentFromValue() ? " on" : " off");
  if (auto h = dynamic_cast<const ExeAffectationAndCondition*>(handler))
    return with("ExeAffectationAndCondition", h->getOperatorCode()) + (h->isPreference() ? " on" : " off");
  if (dynamic_cast<const ExeNewTopic*>(handler)) return "ExeNewTopic";
  if (dynamic_cast<const ExeEndTopic*>(handler)) return "ExeEndTopic";
  if (dynamic_cast<const ExeLanguage*>(handler)) return "ExeLanguage";
  if (dynamic_cast<const ExeDynamic*>(handler)) return "ExeDynamic";
  if (dynamic_cast<const ExeAnswer*>(handler)) return "ExeAnswer";
  if (dynamic_cast<const ExeCloseOr*>(handler)) return "ExeCloseOr";
  if (dynamic_cast<const ExeCloseOptional*>(handler)) return "ExeCloseOptional";
  if (dynamic_cast<const ExeCloseQuote*>(handler)) return "ExeCloseQuote";
  if (dynamic_cast<const ExeTag*>(handler)) return "ExeTag";
  if (dynamic_cast<const ExeConcept*>(handler)) return "ExeConcept";
  if (dynamic_cast<const ExeStore*>(handler)) return "ExeStore";
  if (dynamic_cast<const ExeRepeat*>(handler)) return "ExeRepeat";
  if (dynamic_cast<const ExePronunciation*>(handler)) return "ExePronunciation";
  if (dynamic_cast<const ExeParameter*>(handler)) return "ExeParameter";
  return "unknown";
}

/// The whole table: instruction name to handler description.
std::map<std::string, std::string> expectedTable() {
  std::map<std::string, std::string> table = {
      {"newTopic", "ExeNewTopic"}, {"endTopic", "ExeEndTopic"}, {"LANGUAGE", "ExeLanguage"},
      {"CONCEPTDYNAMIC", "ExeDynamic"}, {"ANSWER", "ExeAnswer"}, {"RULEOREND", "ExeCloseOr"},
      {"RULEOPTIONALEND", "ExeCloseOptional"}, {"RULEQUOTEEND", "ExeCloseQuote"}, {"ID", "ExeTag"},
      {"wordConcept", "ExeConcept"}, {"STORE", "ExeStore"}, {"REPEAT", "ExeRepeat"},
      {"pronunciation", "ExePronunciation"}, {"PARAMETERBEGIN", "ExeParameter"},
      {"PARAMETEREND", "ExeParameter"}, {"SEPARATOR", "ExeParameter"}, {"flagcondition", "ExeParameter"},
      {"flagaffectation", "ExeParameter"},
      {"SUPERTRIGGER", "ExeRule 0"}, {"PRIORITYTRIGGER", "ExeRule 1"}, {"TRIGGER", "ExeRule 2"},
      {"ROOTDIALOG", "ExeRule 3"}, {"SUBDIALOG", "ExeRule 4"}, {"PROPOSAL", "ExeRule 5"},
      {"CONCEPT", "ExeRule 6"}, {"SKIN", "ExeRule 8"}, {"DESCRIPTION", "ExeRule 9"}, {"CASE", "ExeRule 10"},
      {"ERROR", "ExeRule 10"}, {"TIMEOUT", "ExeRule 10"}, {"LEARNING", "ExeRule 12"},
      {"definedFunction", "ExeFunctor 1"}, {"usedFunction", "ExeFunctor 0"},
      {"RULEQUOTEBEGIN", "ExeOpen 0"}, {"RULEORBEGIN", "ExeOpen 1"}, {"RULEOPTIONALBEGIN", "ExeOpen 2"},
      {"FIRST", "ExeProperty 0"}, {"RAND", "ExeProperty 1"},
      {"GARBAGE", "ExeRecover 0"}, {"fallback", "ExeRecover 1"}, {"RECOVER", "ExeRecover 2"},
      {"TOOLS", "ExeRecover 3"}, {"preprocess", "ExeRecover 8"}, {"postprocess", "ExeRecover 9"},
      {"preprocessreplace", "ExeRecover 11"}, {"INTERRUPTION", "ExeRecover 13"},
      {"word", "ExeBasic 0"}, {"event", "ExeBasic 1"}, {"WILDCARD", "ExeBasic 2"}, {"variable", "ExeBasic 3"},
      {"preference", "ExeBasic 4"}, {"tts", "ExeBasic 16"}, {"LESSPRIORITY", "ExeBasic 18"},
      {"EXACT", "ExeBasic 19"}, {"EMPTY", "ExeBasic 20"}, {"IN", "ExeInOut 7"}, {"OUT", "ExeInOut 8"},
      {"WIKI", "ExeWiki 14"},
      {"affectation", "ExeAffectationAndCondition 34 off"}, {"affectationpref", "ExeAffectationAndCondition 34 on"},
      {"clear", "ExeAffectationAndCondition 35 off"}, {"condition", "ExeAffectationAndCondition 36 off"},
      {"conditionpref", "ExeAffectationAndCondition 36 on"}, {"conditiondif", "ExeAffectationAndCondition 37 off"},
      {"conditionprefdif", "ExeAffectationAndCondition 37 on"}, {"conditioninf", "ExeAffectationAndCondition 38 off"},
      {"conditionprefinf", "ExeAffectationAndCondition 38 on"}, {"conditionsup", "ExeAffectationAndCondition 39 off"},
      {"conditionprefsup", "ExeAffectationAndCondition 39 on"}, {"exist", "ExeAffectationAndCondition 40 off"},
      {"notexist", "ExeAffectationAndCondition 41 off"},
      {"gotoProposal", "ExeGoto 12 off"}, {"gotoRandom", "ExeGoto 13 off"}, {"topictag", "ExeGoto 50 off"}};
  const std::map<std::string, int> withArgument = {
      {"GETPROPOSAL", 6}, {"GETSAMEPROPOSAL", 6}, {"GETPREVIOUSPROPOSAL", 6}, {"TRANSLATIONTO", 7},
      {"TRANSLATIONFROM", 8}, {"EXIT", 9}, {"KEEP", 43}, {"TOPICRANDOM", 47}, {"animatedspeech", 62},
      {"pCall", 63}, {"sCall", 64}, {"call", 65}, {"MKGENERATE", 66}, {"sparql", 77}, {"triggerapplication", 84}};
  const std::map<std::string, int> withoutArgument = {
      {"gotoReactivate", 14}, {"gotoTagList", 15}, {"gotopic", 16}, {"link", 17}, {"ACTIVATE", 20},
      {"DEACTIVATE", 21}, {"addtoconcept", 22}, {"enumerate", 23}, {"size", 24}, {"SCRIPT", 25}, {"HTML", 26},
      {"clearconcept", 27}, {"switchfocus", 28}, {"runbehavior", 29}, {"background", 30}, {"isinconcept", 31},
      {"removefromconcept", 32}, {"STARTPUSH", 44}, {"STOPPUSH", 45}, {"PLAY", 49}, {"topictagreactivate", 51},
      {"NOPICK", 52}, {"PICK", 53}, {"NOSTACK", 54}, {"replace", 55}, {"addword", 56}, {"sayTime", 57},
      {"INTERPRET", 58}, {"deactivatetopic", 60}, {"deactivatetopicproposal", 61}, {"addKnowledge", 67},
      {"updateKnowledge", 68}, {"queryKnowledge", 70}, {"containsKnowledge", 71}, {"removeKnowledge", 72},
      {"requiredInfos", 73}, {"break", 75}, {"context", 78}, {"setUserInfo", 80}, {"getUserInfo", 81},
      {"hasUserInfo", 82}, {"removeUserInfo", 83}, {"learnBehavior", 85}};
  for (const auto& entry : withArgument) table[entry.first] = "ExeFunction " + std::to_string(entry.second) + " on";
  for (const auto& entry : withoutArgument)
    table[entry.first] = "ExeFunction " + std::to_string(entry.second) + " off";
  return table;
}

std::map<std::string, std::string> actualTable(const Executor& executor) {
  std::map<std::string, std::string> table;
  for (const QString& name : executor.getHandlerNames())
    table[name.toStdString()] = describe(executor.getHandler(name).get(), executor.getTokenizer());
  return table;
}

TEST(Executor, TableBindsEveryNameToItsOwnHandler) {
  rztest::ModelFixture model;
  const std::map<std::string, std::string> expected = expectedTable();
  ASSERT_EQ(expected.size(), 132u);
  EXPECT_EQ(actualTable(model.executor), expected);
  QSet<Executable*> distinct;
  for (const QString& name : model.executor.getHandlerNames()) distinct.insert(model.executor.getHandler(name).get());
  EXPECT_EQ(distinct.size(), 132);
}

TEST(Executor, RebuildingTheTableKeepsTheBindingsWithFreshHandlers) {
  rztest::ModelFixture model;
  const boost::shared_ptr<Executable> before = model.executor.getHandler("TRIGGER");
  model.executor.initHandlers();
  EXPECT_EQ(actualTable(model.executor), expectedTable());
  EXPECT_NE(model.executor.getHandler("TRIGGER"), before);
}

TEST(Executor, UnboundAndWrongCaseNamesChangeNothing) {
  for (const char* name : {"OVERLOAD", "INCLUDE", "smalltalk", "nopick", "rand", "repeat", "nostack", "proposal",
                           "trigger", "Word", ""}) {
    SCOPED_TRACE(name);
    rztest::ModelFixture model;
    EXPECT_EQ(model.executor.getHandler(name), nullptr);
    EXPECT_EQ(model.run({rztest::instruction("newTopic", "t"), rztest::instruction("LANGUAGE", "enu"),
                         rztest::instruction("TRIGGER", "u:"), rztest::instruction(name, "hello")}),
              "");
    EXPECT_EQ(model.elements->getElementCount(), 0);
    EXPECT_EQ(model.rules->getCount(), 1);
  }
}

TEST(Executor, EmptyListOnlyLeavesTheTokenizerInRunMode) {
  rztest::ModelFixture model;
  model.tokenizer->setSingleTokenMode();
  model.executor.execute(model.builder, {});
  EXPECT_EQ(model.tokenizer->getMode(), TokenizerMode::Run);
  EXPECT_EQ(model.rules->getCount(), 0);
}

TEST(Executor, AnErrorStopsTheListWhereItIsRaised) {
  rztest::ModelFixture model;
  const std::string error = model.run({rztest::instruction("newTopic", "t"), rztest::instruction("LANGUAGE", "enu"),
                                       rztest::instruction("wordConcept", "missing"),
                                       rztest::instruction("TRIGGER", "u:")});
  EXPECT_NE(error.find("Cannot find concept missing in language enu"), std::string::npos);
  EXPECT_EQ(model.builder->getTopic(), "t");
  EXPECT_NE(model.rules->getTree("enu", "t"), nullptr);
  EXPECT_EQ(model.rules->getCount(), 0);
  EXPECT_EQ(model.tokenizer->getMode(), TokenizerMode::Word);
}

}  // namespace
