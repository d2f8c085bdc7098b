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
#include <cstddef>
#include <cstdint>
#include <deque>

namespace RZ {
namespace Dialog {

namespace {
namespace Name = InstructionName;
/// An instruction name and the code its handler is built with.
template <typename Value>
using Code = QPair<QString, Value>;

/// Function names whose instruction value becomes the first argument.
const QList<Code<ItemType>> functionsWithArgument = {
    {Name::GetProposal, ItemType::GetProposal}, {Name::GetSameProposal, ItemType::GetProposal},
    {Name::GetPreviousProposal, ItemType::GetProposal}, {Name::TranslationTo, ItemType::TranslationTo},
    {Name::TranslationFrom, ItemType::TranslationFrom}, {Name::Exit, ItemType::Exit},
    {Name::Keep, ItemType::Keep}, {Name::TopicRandom, ItemType::TopicRandom},
    {Name::AnimatedSpeech, ItemType::AnimatedSpeech}, {Name::PCall, ItemType::PCall},
    {Name::SCall, ItemType::SCall}, {Name::Call, ItemType::Call},
    {Name::Generate, ItemType::Generate}, {Name::Sparql, ItemType::Sparql},
    {Name::TriggerApplication, ItemType::TriggerApplication}};

/// Function names that take their arguments from parameters only.
const QList<Code<ItemType>> functionsWithoutArgument = {
    {Name::GotoReactivate, ItemType::GotoReactivate}, {Name::GotoTagList, ItemType::GotoTagList},
    {Name::GotoTopic, ItemType::GotoTopic}, {Name::Link, ItemType::Link},
    {Name::Activate, ItemType::Activate}, {Name::Deactivate, ItemType::Deactivate},
    {Name::AddToConcept, ItemType::AddToConcept}, {Name::Enumerate, ItemType::Enumerate},
    {Name::Size, ItemType::Size}, {Name::Script, ItemType::Script},
    {Name::Html, ItemType::Html}, {Name::ClearConcept, ItemType::ClearConcept},
    {Name::SwitchFocus, ItemType::SwitchFocus}, {Name::RunBehavior, ItemType::RunBehavior},
    {Name::Background, ItemType::Background}, {Name::IsInConcept, ItemType::IsInConcept},
    {Name::RemoveFromConcept, ItemType::RemoveFromConcept}, {Name::StartPush, ItemType::StartPush},
    {Name::StopPush, ItemType::StopPush}, {Name::Play, ItemType::Play},
    {Name::TopicTagReactivate, ItemType::TopicTagReactivate}, {Name::NoPick, ItemType::NoPick},
    {Name::Pick, ItemType::Pick}, {Name::NoStack, ItemType::NoStack},
    {Name::Replace, ItemType::Replace}, {Name::AddWord, ItemType::AddWord},
    {Name::SayTime, ItemType::SayTime}, {Name::Interpret, ItemType::Interpret},
    {Name::DeactivateTopic, ItemType::DeactivateTopic},
    {Name::DeactivateTopicProposal, ItemType::DeactivateTopicProposal},
    {Name::AddKnowledge, ItemType::AddKnowledge}, {Name::UpdateKnowledge, ItemType::UpdateKnowledge},
    {Name::QueryKnowledge, ItemType::QueryKnowledge}, {Name::ContainsKnowledge, ItemType::ContainsKnowledge},
    {Name::RemoveKnowledge, ItemType::RemoveKnowledge}, {Name::RequiredInfos, ItemType::RequiredInfos},
    {Name::Break, ItemType::Break}, {Name::Context, ItemType::Context},
    {Name::SetUserInfo, ItemType::SetUserInfo}, {Name::GetUserInfo, ItemType::GetUserInfo},
    {Name::HasUserInfo, ItemType::HasUserInfo}, {Name::RemoveUserInfo, ItemType::RemoveUserInfo},
    {Name::LearnBehavior, ItemType::LearnBehavior}};

// Three case names share RuleType::Case; ExeRule tells them apart by the instruction's name, so
// every case name other than "CASE" gets a leading "Dialog/CallResult/<name in lower case>" event.
// The name of a rule header need not match its type: the super trigger name gets SuperTriggerModel
// and the priority trigger name gets SuperTrigger.
const QList<Code<RuleType>> ruleTypes = {
    {Name::SuperTrigger, RuleType::SuperTriggerModel}, {Name::PriorityTrigger, RuleType::SuperTrigger},
    {Name::Trigger, RuleType::Trigger},                {Name::RootDialog, RuleType::Private},
    {Name::SubDialog, RuleType::SubRule},              {Name::Proposal, RuleType::Proposal},
    {Name::Concept, RuleType::Concept},                {Name::Skin, RuleType::Skin},
    {Name::Description, RuleType::Description},        {Name::Case, RuleType::Case},
    {Name::ErrorCase, RuleType::Case},                     {Name::Timeout, RuleType::Case},
    {Name::Learning, RuleType::Learning}};

// Each name gets an ExeRecover, which only sets the builder's model kind; the value of the
// instruction is ignored.
const QList<Code<ModelKind>> modelKinds = {
    {Name::Garbage, ModelKind::Garbage},       {Name::Fallback, ModelKind::Fallback},
    {Name::Recover, ModelKind::Recover},       {Name::Tools, ModelKind::Tools},
    {Name::Preprocess, ModelKind::Preprocess}, {Name::Postprocess, ModelKind::Postprocess},
    {Name::PreprocessReplace, ModelKind::PreprocessReplace}, {Name::Interruption, ModelKind::Interruption}};

// Word-level element names, each built into an ExeBasic that shares the model's tokenizer; three
// names map to kinds of another name (wildcard to Open, Tts to AnimatedSpeech, LessPriority to
// Priority).
const QList<Code<ElementKind>> basicKinds = {
    {Name::Word, ElementKind::Word},         {Name::Event, ElementKind::Event},
    {Name::Wildcard, ElementKind::Open},     {Name::Variable, ElementKind::Variable},
    {Name::Preference, ElementKind::Preference}, {Name::Tts, ElementKind::AnimatedSpeech},
    {Name::LessPriority, ElementKind::Priority}, {Name::Exact, ElementKind::Exact},
    {Name::Empty, ElementKind::Empty}};

/// Variable operations: (name, code) with the preference flag off, then on.
const QList<Code<ItemType>> variableOperations = {
    {Name::Affectation, ItemType::Affectation}, {Name::Clear, ItemType::Clear},
    {Name::Condition, ItemType::ConditionEqual},         {Name::ConditionDif, ItemType::ConditionDifferent},
    {Name::ConditionInf, ItemType::ConditionLess},   {Name::ConditionSup, ItemType::ConditionGreater},
    {Name::Exist, ItemType::ConditionExists},             {Name::NotExist, ItemType::ConditionNotExists}};
// Built with the preference flag on; it has five entries, with no clear, exist or not-exist
// counterparts.
const QList<Code<ItemType>> preferenceOperations = {
    {Name::AffectationPref, ItemType::Affectation}, {Name::ConditionPref, ItemType::ConditionEqual},
    {Name::ConditionPrefDif, ItemType::ConditionDifferent},  {Name::ConditionPrefInf, ItemType::ConditionLess},
    {Name::ConditionPrefSup, ItemType::ConditionGreater}};

// Gotos are built without the value argument, and ExeGoto reads the builder's language and topic
// when it runs, so these instructions must come after "LANGUAGE" and "newTopic" in the script.
const QList<Code<ItemType>> gotos = {{Name::GotoProposal, ItemType::GotoProposal},
                           {Name::GotoRandom, ItemType::GotoRandom},
                           {Name::TopicTag, ItemType::GotoInTopic}};

// Default-constructs a handler behind the interface pointer; passed uncalled to bindEach, it
// yields a fresh object on each call.
template <typename Handler>
boost::shared_ptr<Executable> make() {
  return boost::shared_ptr<Executable>(new Handler());
}
}  // namespace

// The tokenizer member is set before initHandlers runs, because that body copies it into every
// word, in, out and wiki handler.
Executor::Executor(const boost::shared_ptr<Tokenizer>& tokenizer) : tokenizer(tokenizer) { initHandlers(); }

template <typename Make>
void Executor::bindEach(const QStringList& names, Make makeHandler) {
  // QHash::insert replaces any handler already bound to the name, so a repeated name keeps its
  // last handler.
  for (const QString& name : names) handlers.insert(name, makeHandler());
}

void Executor::initHandlers() {
  // The cache holds raw handler pointers, and the inserts below may release the handlers they
  // replace, so it is emptied first to keep stale pointers from being returned.
  recent.fill(RecentName());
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
  // Five separate ExeParameter objects, one per name; each acts on the instruction's value, so a
  // "flagcondition" instruction ends the parameters just like ")".
  bindEach({Name::ParameterBegin, Name::ParameterEnd, Name::Separator, Name::FlagCondition, Name::FlagAffectation},
           make<ExeParameter>);

  // One ExeRule per header name, so several names can share a rule type, as the case names do.
  for (const auto& code : ruleTypes) handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeRule(code.second)));
  // The definition handler and the call handler share a class and differ only by this flag.
  handlers.insert(Name::DefinedFunction, boost::shared_ptr<Executable>(new ExeFunctor(true)));
  handlers.insert(Name::UsedFunction, boost::shared_ptr<Executable>(new ExeFunctor(false)));
  // A quote is opened as a plain sequence group, an or-group as alternatives.
  handlers.insert(Name::QuoteBegin, boost::shared_ptr<Executable>(new ExeOpen(BnfGroup::Sequence)));
  handlers.insert(Name::OrBegin, boost::shared_ptr<Executable>(new ExeOpen(BnfGroup::Alternatives)));
  handlers.insert(Name::OptionalBegin, boost::shared_ptr<Executable>(new ExeOpen(BnfGroup::Optional)));
  handlers.insert(Name::First, boost::shared_ptr<Executable>(new ExeProperty(PropertyMode::First)));
  handlers.insert(Name::Rand, boost::shared_ptr<Executable>(new ExeProperty(PropertyMode::Random)));
  // Each model-kind name sets the kind for the topic's rules that follow it.
  for (const auto& code : modelKinds)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeRecover(code.second)));

  for (const auto& code : basicKinds)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeBasic(code.second, tokenizer)));
  // ExeInOut acts only on In and Out; the kind passed here alone decides which branch runs.
  handlers.insert(Name::In, boost::shared_ptr<Executable>(new ExeInOut(ElementKind::In, tokenizer)));
  handlers.insert(Name::Out, boost::shared_ptr<Executable>(new ExeInOut(ElementKind::Out, tokenizer)));
  handlers.insert(Name::Wiki, boost::shared_ptr<Executable>(new ExeWiki(ElementKind::Wiki, tokenizer)));

  // Bound after all other tables, so a name also present in an earlier list would end up with the
  // handler bound here or later.
  for (const auto& code : variableOperations)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeAffectationAndCondition(code.second)));
  for (const auto& code : preferenceOperations)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeAffectationAndCondition(code.second, true)));
  for (const auto& code : gotos)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeGoto(code.second, false)));
  // Here the instruction's value becomes the first argument; for the table below only parameters
  // supply arguments.
  for (const auto& code : functionsWithArgument)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeFunction(code.second, true)));
  for (const auto& code : functionsWithoutArgument)
    handlers.insert(code.first, boost::shared_ptr<Executable>(new ExeFunction(code.second, false)));
}

void Executor::execute(boost::shared_ptr<ModelBuilder> builder, const QList<Instruction>& instructions) {
  // The source is set before any handler runs, so every element built from this script can see it.
  xSetSource(*builder, instructions);
  for (const Instruction& instruction : instructions) xRun(builder, instruction);
  // Reached only when no instruction threw, so a failed script leaves the tokenizer in its current
  // mode.
  tokenizer->setRunMode();
}

void Executor::execute(boost::shared_ptr<ModelBuilder> builder, QList<Instruction>&& instructions) {
  xSetSource(*builder, instructions);
  // The list's array of pointers (8 bytes per instruction) would stay whole until the last
  // instruction ran; a deque gives its blocks back as the run consumes it.
  std::deque<Instruction> pending;
  // Moving each instruction leaves the list's entries empty, and the assignment below frees the
  // list's own array right away.
  for (Instruction& instruction : instructions) pending.push_back(std::move(instruction));
  instructions = QList<Instruction>();
  try {
    while (!pending.empty()) {
      // Moved out before the pop so the deque can give back a block as soon as its last
      // instruction leaves.
      const Instruction instruction = std::move(pending.front());
      pending.pop_front();
      xRun(builder, instruction);
    }
  } catch (...) {
    // The failing instruction was already popped, so the caller's list resumes after it: with ten
    // instructions and the fourth throwing, six remain.
    for (const Instruction& rest : pending) instructions.append(rest);
    throw;
  }
  tokenizer->setRunMode();
}

void Executor::xSetSource(ModelBuilder& builder, const QList<Instruction>& instructions) {
  // Only an exact "endTopic" as the last instruction counts; an empty list, or any other last
  // name, gives the builder an empty source.
  const bool closed = !instructions.isEmpty() && instructions.last().getName() == QLatin1String("endTopic");
  builder.setSource(closed ? instructions.last().getValue(0) : QString());
}

void Executor::xRun(const boost::shared_ptr<ModelBuilder>& builder, const Instruction& instruction) {
  try {
    executeInstruction(builder, instruction);
  } catch (const RZError& error) {
    // Only RZError is wrapped with the line; any other exception passes through unchanged.
    throw InstructionError(error, instruction.getLine());
  }
}

void Executor::executeInstruction(const boost::shared_ptr<ModelBuilder>& builder, const Instruction& instruction) {
  // An unbound name finds a null handler and the instruction is skipped without error.
  if (Executable* handler = xFindHandler(instruction.getName())) handler->execute(builder, instruction);
}

Executable* Executor::xFindHandler(const QString& name) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(name.constData());
  // Heap characters start on aligned addresses, so the low bits say nothing and are divided away;
  // with an alignment of 16, addresses 0x1000 and 0x1010 fall into slots 0 and 1 of the 64.
  RecentName& slot = recent[(address / alignof(std::max_align_t)) % recentSlots];
  // Two strings can start at the same characters with different lengths, so the size must match as
  // well; names that share a slot only evict each other and cost a hash lookup.
  if (slot.name.constData() == name.constData() && slot.name.size() == name.size()) return slot.handler;
  const auto found = handlers.constFind(name);
  // Holding the string keeps its characters alive, so no other name can later be allocated at this
  // address while the slot refers to it; unbound names are held too, with a null handler.
  slot.name = name;
  slot.handler = found != handlers.constEnd() ? found.value().get() : nullptr;
  return slot.handler;
}

QStringList Executor::getHandlerNames() const {
  // QHash keys come in no defined order; sorting makes the result comparable with a sorted list of
  // the parser's names.
  QStringList names = handlers.keys();
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Dialog
}  // namespace RZ
