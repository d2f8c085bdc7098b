// Emission of instructions by the topic grammar's actions. Positioned instructions read their
// scanner's location when they are made; block texts are given back as the author wrote them.
#include "parser/TopicParseState.h"

#include "parser/InstructionNames.h"
#include "parser/ScriptNormalizer.h"

#include <cstring>

namespace RZ {
namespace Dialog {

namespace {

// A rough lower bound of the bytes of script per instruction, to size the list once.
const int bytesPerInstruction = 4;

// Block keywords without their "%", which the block texts begin with.
const int inferenceKeywordLength = 9;   // "inference"
const int sparqlKeywordLength = 6;      // "sparql"

// `text` without `head` characters at the front and `head` + 1 at the back (the closing marker is
// the keyword with its "%"); empty when the text is shorter, as a bare keyword's empty text is.
QString blockContent(const QString& text, int head) {
  const int length = text.size() - head - (head + 1);
  return length > 0 ? text.mid(head, length) : QString();
}

}  // namespace

TopicParseState::TopicParseState(const TopicScanner& scanner)
    : topicCount(0), languageSlot(0), rememberedLocation{1, 1, 1, 1}, scanner(&scanner) {}

void TopicParseState::reset() { *this = TopicParseState(*scanner); }

void TopicParseState::start(int scriptBytes) {
  reset();
  instructionList.reserve(scriptBytes / bytesPerInstruction);
}

void TopicParseState::emitInstruction(const char* name, TopicText value) {
  emitValues(name, internValue(value));
}

void TopicParseState::emitInstruction(const char* name, const QString& value) {
  emitValues(name, QStringList{value});
}

void TopicParseState::rememberLocation() { rememberedLocation = scanner->location(); }

void TopicParseState::emitAtRememberedLocation(const char* name, TopicText value) {
  append(internName(name), internValue(value), rememberedLocation);
}

void TopicParseState::emitLanguage(const QString& value) {
  const TopicLocation& at = scanner->location();
  instructionList.insert(qMin(languageSlot, instructionList.size()),
                         Instruction(internName(InstructionName::Language), value, at.firstColumn, at.firstLine));
}

void TopicParseState::emitBlock(const char* name, TopicText block) {
  const QString text = blockText(block);
  append(internName(name), text);
  append(internName(InstructionName::ParameterBegin), QStringLiteral("("));
  append(internName(InstructionName::Word), text);
  append(internName(InstructionName::ParameterEnd), QStringLiteral(")"));
}

void TopicParseState::emitTts(const QString& key, const QString& value) {
  appendUnpositioned(internName(InstructionName::Tts), {QLatin1Char('\\') + key + QLatin1Char('=') + value + QLatin1Char('\\')});
}

void TopicParseState::emitPronunciation(const QString& word, const QString& pronunciation) {
  appendUnpositioned(internName(InstructionName::Pronunciation), {word + QLatin1Char('/') + pronunciation});
}

void TopicParseState::emitInferenceRules(TopicText block) {
  appendUnpositioned(internName(InstructionName::InferenceRules), {blockContent(blockText(block), inferenceKeywordLength)});
}

void TopicParseState::emitSparql(TopicText block) {
  appendUnpositioned(internName(InstructionName::Sparql), {blockContent(blockText(block), sparqlKeywordLength)});
}

void TopicParseState::emitPredicate() {
  appendUnpositioned(internName(InstructionName::Predicate), predicateValues);
  predicateValues.clear();
}

void TopicParseState::emitDefinedFunction() {
  appendUnpositioned(internName(InstructionName::DefinedFunction), functionDefinition);
  functionDefinition.clear();
}

void TopicParseState::rememberLearningConcept() {
  learningConceptName = instructionList.last().getValue(0);
}

void TopicParseState::emitLearningConceptAssignment() {
  append(internName(InstructionName::Affectation), QStringLiteral("Dialog/ConceptName"));
  append(internName(InstructionName::Word), learningConceptName);
  append(internName(InstructionName::FlagAffectation), QStringLiteral("flagaffectation"));
}

QString TopicParseState::macroText(TopicText block) { return stripMacro(blockText(block)); }

QString TopicParseState::stripMacro(const QString& text) {
  QString stripped = text;
  stripped.remove(QStringLiteral("%macro"));
  stripped.remove(QStringLiteral("macro"));
  return stripped;
}

QString TopicParseState::blockText(TopicText block) {
  return ScriptNormalizer::unpadCommas(block.toString());
}

void TopicParseState::emitValues(const char* name, const QStringList& valueList) {
  if (std::strcmp(name, InstructionName::NewTopic) == 0) {
    ++topicCount;
    languageSlot = instructionList.size() + 1;
  }
  append(internName(name), valueList);
}

void TopicParseState::append(const QString& name, const QStringList& valueList) {
  append(name, valueList, scanner->location());
}

void TopicParseState::append(const QString& name, const QStringList& valueList, const TopicLocation& at) {
  instructionList.append(Instruction(name, valueList, at.firstColumn, at.firstLine));
}

void TopicParseState::append(const QString& name, const QString& value) { append(name, QStringList{value}); }

const QString& TopicParseState::internName(const char* name) {
  auto found = names.constFind(name);
  if (found == names.constEnd())
    found = names.insert(name, QString::fromLatin1(name));
  return *found;
}

const QStringList& TopicParseState::internValue(TopicText value) {
  // Most values fit a short string's own storage, so the look-up allocates nothing.
  std::string key(value.data ? value.data : "", static_cast<std::size_t>(value.size));
  auto found = values.find(key);
  if (found == values.end())
    found = values.emplace(std::move(key), QStringList{value.toString()}).first;
  return found->second;
}

void TopicParseState::appendUnpositioned(const QString& name, const QStringList& values) {
  instructionList.append(Instruction(name, values, -1, -1));
}

}  // namespace Dialog
}  // namespace RZ
