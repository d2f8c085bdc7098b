// The instruction table. Each name gets a handler object of its own; the class and construction
// arguments per name are fixed: rule types for the rule headers, element kinds for the element
// instructions, function ids for the functions, operator codes for assignments and conditions.
#include "model/Executor.h"

#include "core/elements/DlgCondition.h"
#include "core/elements/DlgElement.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/ModelRule.h"
#include "matching/BnfBuilder.h"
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
#include "model/InstructionError.h"
#include "model/ModelBuilder.h"
#include "parser/InstructionNames.h"

#include <QPair>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {
namespace Name = InstructionName;
using Code = QPair<QString, int>;

/// Function names whose instruction value becomes the first argument.
const QList<Code> functionsWithArgument = {
    {Name::GetProposal, FunctionId::GetProposal}, {Name::GetSameProposal, FunctionId::GetProposal},
    {Name::GetPreviousProposal, FunctionId::GetProposal}, {Name::TranslationTo, FunctionId::TranslationTo},
    {Name::TranslationFrom, FunctionId::TranslationFrom}, {Name::Exit, FunctionId::Exit},
    {Name::Keep, FunctionId::Keep}, {Name::TopicRandom, FunctionId::TopicRandom},
    {Name::AnimatedSpeech, FunctionId::AnimatedSpeech}, {Name::PCall, FunctionId::PCall},
    {Name::SCall, FunctionId::SCall}, {Name::Call, FunctionId::Call},
    {Name::Generate, FunctionId::Generate}, {Name::Sparql, FunctionId::Sparql},
    {Name::TriggerApplication, FunctionId::TriggerApplication}};

/// Function names that take their arguments from parameters only.
const QList<Code> functionsWithoutArgument = {
    {Name::GotoReactivate, FunctionId::GotoReactivate}, {Name::GotoTagList, FunctionId::GotoTagList},
    {Name::GotoTopic, FunctionId::GotoTopic}, {Name::Link, FunctionId::Link},
    {Name::Activate, FunctionId::Activate}, {Name::Deactivate, FunctionId::Deactivate},
    {Name::AddToConcept, FunctionId::AddToConcept}, {Name::Enumerate, FunctionId::Enumerate},
    {Name::Size, FunctionId::Size}, {Name::Script, FunctionId::Script},
    {Name::Html, FunctionId::Html}, {Name::ClearConcept, FunctionId::ClearConcept},
    {Name::SwitchFocus, FunctionId::SwitchFocus}, {Name::RunBehavior, FunctionId::RunBehavior},
    {Name::Background, FunctionId::Background}, {Name::IsInConcept, FunctionId::IsInConcept},
    {Name::RemoveFromConcept, FunctionId::RemoveFromConcept}, {Name::StartPush, FunctionId::StartPush},
    {Name::StopPush, FunctionId::StopPush}, {Name::Play, FunctionId::Play},
    {Name::TopicTagReactivate, FunctionId::TopicTagReactivate}, {Name::NoPick, FunctionId::NoPick},
    {Name::Pick, FunctionId::Pick}, {Name::NoStack, FunctionId::NoStack},
    {Name::Replace, FunctionId::Replace}, {Name::AddWord, FunctionId::AddWord},
    {Name::SayTime, FunctionId::SayTime}, {Name::Interpret, FunctionId::Interpret},
    {Name::DeactivateTopic, FunctionId::DeactivateTopic},
    {Name::DeactivateTopicProposal, FunctionId::DeactivateTopicProposal},
    {Name::AddKnowledge, FunctionId::AddKnowledge}, {Name::UpdateKnowledge, FunctionId::UpdateKnowledge},
    {Name::QueryKnowledge, FunctionId::QueryKnowledge}, {Name::ContainsKnowledge, FunctionId::ContainsKnowledge},
    {Name::RemoveKnowledge, FunctionId::RemoveKnowledge}, {Name::RequiredInfos, FunctionId::RequiredInfos},
    {Name::Break, FunctionId::Break}, {Name::Context, FunctionId::Context},
    {Name::SetUserInfo, FunctionId::SetUserInfo}, {Name::GetUserInfo, FunctionId::GetUserInfo},
    {Name::HasUserInfo, FunctionId::HasUserInfo}, {Name::RemoveUserInfo, FunctionId::RemoveUserInfo},
    {Name::LearnBehavior, FunctionId::LearnBehavior}};

const QList<Code> ruleTypes = {
    {Name::SuperTrigger, RuleType::SuperTriggerModel}, {Name::PriorityTrigger, RuleType::SuperTrigger},
    {Name::Trigger, RuleType::Trigger},                {Name::RootDialog, RuleType::Private},
    {Name::SubDialog, RuleType::SubRule},              {Name::Proposal, RuleType::Proposal},
    {Name::Concept, RuleType::Concept},                {Name::Skin, RuleType::Skin},
    {Name::Description, RuleType::Description},        {Name::Case, RuleType::Case},
    {Name::ErrorCase, RuleType::Case},                     {Name::Timeout, RuleType::Case},
    {Name::Learning, RuleType::Learning}};

const QList<Code> modelKinds = {
    {Name::Garbage, ModelKind::Garbage},       {Name::Fallback, ModelKind::Fallback},
    {Name::Recover, ModelKind::Recover},       {Name::Tools, ModelKind::Tools},
    {Name::Preprocess, ModelKind::Preprocess}, {Name::Postprocess, ModelKind::Postprocess},
    {Name::PreprocessReplace, ModelKind::PreprocessReplace}, {Name::Interruption, ModelKind::Interruption}};

const QList<Code> basicKinds = {
    {Name::Word, ElementKind::Word},         {Name::Event, ElementKind::Event},
    {Name::Wildcard, ElementKind::Open},     {Name::Variable, ElementKind::Variable},
    {Name::Preference, ElementKind::Preference}, {Name::Tts, ElementKind::AnimatedSpeech},
    {Name::LessPriority, ElementKind::Priority}, {Name::Exact, ElementKind::Exact},
    {Name::Empty, ElementKind::Empty}};

/// Variable operations: (name, code) with the preference flag off, then on.
const QList<Code> variableOperations = {
    {Name::Affectation, FunctionId::Affectation}, {Name::Clear, FunctionId::Clear},
    {Name::Condition, ConditionCode::Equal},         {Name::ConditionDif, ConditionCode::Different},
    {Name::ConditionInf, ConditionCode::Less},   {Name::ConditionSup, ConditionCode::Greater},
    {Name::Exist, ConditionCode::Exists},             {Name::NotExist, ConditionCode::NotExists}};
const QList<Code> preferenceOperations = {
    {Name::AffectationPref, FunctionId::Affectation}, {Name::ConditionPref, ConditionCode::Equal},
    {Name::ConditionPrefDif, ConditionCode::Different},  {Name::ConditionPrefInf, ConditionCode::Less},
    {Name::ConditionPrefSup, ConditionCode::Greater}};

const QList<Code> gotos = {{Name::GotoProposal, FunctionId::GotoProposal},
                           {Name::GotoRandom, FunctionId::GotoRandom},
                           {Name::TopicTag, FunctionId::GotoInTopic}};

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
  handlers.insert(Name::NewTopic, make<ExeNewTopic>());
  handlers.insert(Name::EndTopic, make<ExeEndTopic>());
  handlers.insert(Name::Language, make<ExeLanguage>());
  handlers.insert(Name::ConceptDynamic, make<ExeDynamic>());
  handlers.insert(Name::Answer, make<ExeAnswer>());
  handlers.insert(Name::OrEnd, make<ExeCloseOr>());
  handlers.insert(Name::OptionalEnd, make<ExeCloseOptional>());
  handlers.insert(Name::QuoteEnd, make<ExeCloseQuote>());
  handlers.insert(Name::Id, make<ExeTag>());
  handlers.insert(Name::WordConcept, make<ExeConcept>());
  handlers.insert(Name::Store, make<ExeStore>());
  handlers.insert(Name::Repeat, make<ExeRepeat>());
  handlers.insert(Name::Pronunciation, make<ExePronunciation>());
  bindEach({Name::ParameterBegin, Name::ParameterEnd, Name::Separator, Name::FlagCondition, Name::FlagAffectation},
           make<ExeParameter>);

  for (const Code& code : ruleTypes) handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeRule(code.second)));
  handlers.insert(Name::DefinedFunction, boost::shared_ptr<Executable>(new ExeFunctor(true)));
  handlers.insert(Name::UsedFunction, boost::shared_ptr<Executable>(new ExeFunctor(false)));
  handlers.insert(Name::QuoteBegin, boost::shared_ptr<Executable>(new ExeOpen(BnfGroup::Sequence)));
  handlers.insert(Name::OrBegin, boost::shared_ptr<Executable>(new ExeOpen(BnfGroup::Alternatives)));
  handlers.insert(Name::OptionalBegin, boost::shared_ptr<Executable>(new ExeOpen(BnfGroup::Optional)));
  handlers.insert(Name::First, boost::shared_ptr<Executable>(new ExeProperty(Order::First)));
  handlers.insert(Name::Rand, boost::shared_ptr<Executable>(new ExeProperty(Order::Random)));
  for (const Code& code : modelKinds)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeRecover(code.second)));

  for (const Code& code : basicKinds)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeBasic(code.second, tokenizer)));
  handlers.insert(Name::In, boost::shared_ptr<Executable>(new ExeInOut(ElementKind::In, tokenizer)));
  handlers.insert(Name::Out, boost::shared_ptr<Executable>(new ExeInOut(ElementKind::Out, tokenizer)));
  handlers.insert(Name::Wiki, boost::shared_ptr<Executable>(new ExeWiki(ElementKind::Wiki, tokenizer)));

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
  xSetSource(*builder, instructions);
  for (const Instruction& instruction : instructions) xRun(builder, instruction);
  tokenizer->setRunMode();
}

void Executor::execute(boost::shared_ptr<ModelBuilder> builder, QList<Instruction>&& instructions) {
  xSetSource(*builder, instructions);
  while (!instructions.isEmpty()) xRun(builder, instructions.takeFirst());
  instructions = QList<Instruction>();  // the emptied list's own array goes too
  tokenizer->setRunMode();
}

void Executor::xSetSource(ModelBuilder& builder, const QList<Instruction>& instructions) {
  const bool closed = !instructions.isEmpty() && instructions.last().getName() == QLatin1String("endTopic");
  builder.setSource(closed ? instructions.last().getValue(0) : QString());
}

void Executor::xRun(const boost::shared_ptr<ModelBuilder>& builder, const Instruction& instruction) {
  try {
    executeInstruction(builder, instruction);
  } catch (const RZError& error) {
    throw InstructionError(error, instruction.getLine());
  }
}

void Executor::executeInstruction(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  const auto found = handlers.constFind(instruction.getName());
  if (found != handlers.constEnd()) found.value()->execute(builder, instruction);
}

QStringList Executor::getHandlerNames() const {
  QStringList names = handlers.keys();
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Dialog
}  // namespace RZ
