// The instruction table. Each name gets a handler object of its own; the class and construction
// arguments per name are fixed: rule types for the rule headers, element kinds for the element
// instructions, function ids for the functions, operator codes for assignments and conditions.
#include "model/Executor.h"

#include "core/elements/DlgCondition.h"
#include "core/elements/DlgElement.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/ModelRule.h"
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
#include "model/ModelBuilder.h"

#include <QPair>

namespace RZ {
namespace Dialog {

namespace {
using Code = QPair<QString, int>;

/// Function names whose instruction value becomes the first argument.
const QList<Code> functionsWithArgument = {
    {"GETPROPOSAL", 6},  {"GETSAMEPROPOSAL", 6}, {"GETPREVIOUSPROPOSAL", 6}, {"TRANSLATIONTO", 7},
    {"TRANSLATIONFROM", 8}, {"EXIT", 9},         {"KEEP", 43},              {"TOPICRANDOM", 47},
    {"animatedspeech", 62}, {"pCall", 63},       {"sCall", 64},             {"call", 65},
    {"MKGENERATE", 66},  {"sparql", 77},         {"triggerapplication", 84}};

/// Function names that take their arguments from parameters only.
const QList<Code> functionsWithoutArgument = {
    {"gotoReactivate", 14}, {"gotoTagList", 15},   {"gotopic", 16},          {"link", 17},
    {"ACTIVATE", 20},       {"DEACTIVATE", 21},    {"addtoconcept", 22},     {"enumerate", 23},
    {"size", 24},           {"SCRIPT", 25},        {"HTML", 26},             {"clearconcept", 27},
    {"switchfocus", 28},    {"runbehavior", 29},   {"background", 30},       {"isinconcept", 31},
    {"removefromconcept", 32}, {"STARTPUSH", 44},  {"STOPPUSH", 45},         {"PLAY", 49},
    {"topictagreactivate", 51}, {"NOPICK", 52},    {"PICK", 53},             {"NOSTACK", 54},
    {"replace", 55},        {"addword", 56},       {"sayTime", 57},          {"INTERPRET", 58},
    {"deactivatetopic", 60}, {"deactivatetopicproposal", 61}, {"addKnowledge", 67},
    {"updateKnowledge", 68}, {"queryKnowledge", 70}, {"containsKnowledge", 71},
    {"removeKnowledge", 72}, {"requiredInfos", 73}, {"break", 75},          {"context", 78},
    {"setUserInfo", 80},    {"getUserInfo", 81},   {"hasUserInfo", 82},      {"removeUserInfo", 83},
    {"learnBehavior", 85}};

const QList<Code> ruleTypes = {
    {"SUPERTRIGGER", RuleType::SuperTriggerModel}, {"PRIORITYTRIGGER", RuleType::SuperTrigger},
    {"TRIGGER", RuleType::Trigger},                {"ROOTDIALOG", RuleType::Private},
    {"SUBDIALOG", RuleType::SubRule},              {"PROPOSAL", RuleType::Proposal},
    {"CONCEPT", RuleType::Concept},                {"SKIN", RuleType::Skin},
    {"DESCRIPTION", RuleType::Description},        {"CASE", RuleType::Case},
    {"ERROR", RuleType::Case},                     {"TIMEOUT", RuleType::Case},
    {"LEARNING", RuleType::Learning}};

const QList<Code> modelKinds = {
    {"GARBAGE", ModelKind::Garbage},       {"fallback", ModelKind::Fallback},
    {"RECOVER", ModelKind::Recover},       {"TOOLS", ModelKind::Tools},
    {"preprocess", ModelKind::Preprocess}, {"postprocess", ModelKind::Postprocess},
    {"preprocessreplace", ModelKind::PreprocessReplace}, {"INTERRUPTION", ModelKind::Interruption}};

const QList<Code> basicKinds = {
    {"word", ElementKind::Word},         {"event", ElementKind::Event},
    {"WILDCARD", ElementKind::Open},     {"variable", ElementKind::Variable},
    {"preference", ElementKind::Preference}, {"tts", ElementKind::AnimatedSpeech},
    {"LESSPRIORITY", ElementKind::Priority}, {"EXACT", ElementKind::Exact},
    {"EMPTY", ElementKind::Empty}};

/// Variable operations: (name, code) with the preference flag off, then on.
const QList<Code> variableOperations = {
    {"affectation", FunctionId::Affectation}, {"clear", ClearOperator},
    {"condition", ConditionCode::Equal},         {"conditiondif", ConditionCode::Different},
    {"conditioninf", ConditionCode::Less},   {"conditionsup", ConditionCode::Greater},
    {"exist", ConditionCode::Exists},             {"notexist", ConditionCode::NotExists}};
const QList<Code> preferenceOperations = {
    {"affectationpref", FunctionId::Affectation}, {"conditionpref", ConditionCode::Equal},
    {"conditionprefdif", ConditionCode::Different},  {"conditionprefinf", ConditionCode::Less},
    {"conditionprefsup", ConditionCode::Greater}};

const QList<Code> gotos = {{"gotoProposal", 12}, {"gotoRandom", 13}, {"topictag", 50}};

const int outKind = 8;  // element kind the table gives "OUT"

template <typename Handler>
boost::shared_ptr<Executable> make() {
  return boost::shared_ptr<Executable>(new Handler());
}
}  // namespace

Executor::Executor(const boost::shared_ptr<Tokenizer>& tokenizer) : tokenizer(tokenizer) { initHandlers(); }

template <typename Make>
void Executor::bindEach(const QStringList& names, Make makeHandler) {
  for (const QString& name : names) handlers.insert(name, makeHandler());
}

void Executor::initHandlers() {
  handlers.insert("newTopic", make<ExeNewTopic>());
  handlers.insert("endTopic", make<ExeEndTopic>());
  handlers.insert("LANGUAGE", make<ExeLanguage>());
  handlers.insert("CONCEPTDYNAMIC", make<ExeDynamic>());
  handlers.insert("ANSWER", make<ExeAnswer>());
  handlers.insert("RULEOREND", make<ExeCloseOr>());
  handlers.insert("RULEOPTIONALEND", make<ExeCloseOptional>());
  handlers.insert("RULEQUOTEEND", make<ExeCloseQuote>());
  handlers.insert("ID", make<ExeTag>());
  handlers.insert("wordConcept", make<ExeConcept>());
  handlers.insert("STORE", make<ExeStore>());
  handlers.insert("REPEAT", make<ExeRepeat>());
  handlers.insert("pronunciation", make<ExePronunciation>());
  bindEach({"PARAMETERBEGIN", "PARAMETEREND", "SEPARATOR", "flagcondition", "flagaffectation"},
           make<ExeParameter>);

  for (const Code& code : ruleTypes) handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeRule(code.second)));
  handlers.insert("definedFunction", boost::shared_ptr<Executable>(new ExeFunctor(1)));
  handlers.insert("usedFunction", boost::shared_ptr<Executable>(new ExeFunctor(0)));
  handlers.insert("RULEQUOTEBEGIN", boost::shared_ptr<Executable>(new ExeOpen(0)));
  handlers.insert("RULEORBEGIN", boost::shared_ptr<Executable>(new ExeOpen(1)));
  handlers.insert("RULEOPTIONALBEGIN", boost::shared_ptr<Executable>(new ExeOpen(2)));
  handlers.insert("FIRST", boost::shared_ptr<Executable>(new ExeProperty(0)));
  handlers.insert("RAND", boost::shared_ptr<Executable>(new ExeProperty(1)));
  for (const Code& code : modelKinds)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeRecover(code.second)));

  for (const Code& code : basicKinds)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeBasic(code.second, tokenizer)));
  handlers.insert("IN", boost::shared_ptr<Executable>(new ExeInOut(ElementKind::In, tokenizer)));
  handlers.insert("OUT", boost::shared_ptr<Executable>(new ExeInOut(outKind, tokenizer)));
  handlers.insert("WIKI", boost::shared_ptr<Executable>(new ExeWiki(ElementKind::Wiki, tokenizer)));

  for (const Code& code : variableOperations)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeAffectationAndCondition(code.second)));
  for (const Code& code : preferenceOperations)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeAffectationAndCondition(code.second, true)));
  for (const Code& code : gotos)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeGoto(code.second, false)));
  for (const Code& code : functionsWithArgument)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeFunction(code.second, true)));
  for (const Code& code : functionsWithoutArgument)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeFunction(code.second, false)));
}

void Executor::execute(boost::shared_ptr<ModelBuilder> builder, const QList<Instruction>& instructions) {
  const int count = instructions.size();
  // The parser closes every list with "endTopic" holding the script's path.
  const bool closed = count > 0 && instructions.last().getName() == QLatin1String("endTopic");
  builder->setSource(closed ? instructions.last().getValue(0) : QString());
  for (int i = 0; i < count; ++i) executeInstruction(builder, instructions.at(i));
  tokenizer->setRunMode();
}

void Executor::executeInstruction(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  const auto found = handlers.constFind(instruction.getName());
  if (found != handlers.constEnd()) found.value()->execute(builder, instruction);
}

boost::shared_ptr<Executable> Executor::getHandler(const QString& name) const { return handlers.value(name); }

QStringList Executor::getHandlerNames() const { return handlers.keys(); }

boost::shared_ptr<Tokenizer> Executor::getTokenizer() const { return tokenizer; }

}  // namespace Dialog
}  // namespace RZ
