// The parts of a dialog model and the operations that are more than a forward. The sentence file
// is written through one buffer that goes to disk in large blocks: a rule can yield millions of
// lines, and neither a flush per line nor a list of them all in memory would do. The exports
// (DOT, BNF+EM, .pot) go through ExportFile, so a failed export never leaves a truncated file.
#include "model/DialogModelPrivate.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/NFA.h"
#include "core/automata/DfaStatePool.h"
#include "core/automata/DfaToDotConverter.h"
#include "core/automata/NfaBuilder.h"
#include "core/automata/OwnedNfa.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/RuleTree.h"
#include "data/DataManager.h"
#include "matching/BnfBuilder.h"
#include "matching/PotBuilder.h"
#include "model/ExportFile.h"
#include "model/ModelBuilder.h"
#include "platform/Log.h"
#include "value/AbandonedLoad.h"
#include "value/RZError.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle modelLog = ku::log::addCategory("Dialog.Model.personalData");

/// The rule types a sentence file holds, in the order it lists them.
const RuleType writtenTypes[] = {RuleType::Trigger, RuleType::SuperTrigger, RuleType::Private,
                                 RuleType::SubRule, RuleType::Concept};

/// Bytes gathered before the sentence file's buffer goes to disk: small enough that the block is
/// still in the cache when the system copies it.
const int flushThreshold = 1 << 16;

/// Example sentences each rule teaches the Markov generator of its language at most, so that
/// one rule with a huge pattern cannot drown the others.
const int markovSentencesPerRule = 1000;
/// The word that stands for an open slot in example sentences.
const char* const openSlotWord = "<...>";

/// Writes an export and logs its success with the time since the timer started; false when it
/// was not written (logged with the path).
bool writeExport(const QString& path, const QByteArray& bytes, const QString& what, const QElapsedTimer& timer) {
  if (!ExportFile::write(path, bytes)) return false;
  KU_LOG_INFO(modelLog) << what << " generated to " << path << " (" << timer.elapsed() << " ms)";
  return true;
}

/// The RZError of a refused setConcept.
RZError conceptError(const QString& description) {
  return RZError("setConcept", "RZDialog", description.toStdString());
}

/// Appends the lines of one rule to `buffer`, writing it out whenever it grows past the
/// threshold; answers the number of lines (counted in 64 bits: one rule can list more than 2^31),
/// -1 when the rule's automaton passes the determinisation budget (no line is written for it).
qint64 writeRuleSentences(const ModelRule& rule, int limit, QFileDevice& file, QByteArray& buffer,
                       const std::shared_ptr<DfaStatePool>& pool) {
  const QByteArray head = "(" + rule.toString().toUtf8() + ") ";
  const bool characters = Tokenizer::isCharacterLanguage(rule.getLanguage());
  qint64 lines = 0;
  const bool listed = rule.appendSentences(limit, head, buffer, [&](int sentence) {
    if (characters) buffer.resize(std::remove(buffer.begin() + sentence, buffer.end(), ' ') - buffer.begin());
    buffer += '\n';
    ++lines;
    if (buffer.size() >= flushThreshold) {
      file.write(buffer);
      buffer.resize(0);  // keeps the storage for the next block
    }
  }, pool);
  return listed ? lines : -1;
}

}  // namespace

DialogModelPrivate::DialogModelPrivate(const boost::shared_ptr<DataManager>& dataManager,
                                       const ku::AnyObject& knowledge, const ku::AnyObject& userInfo)
    : dataManager(dataManager), executor(boost::shared_ptr<Tokenizer>()), statisticalSimCount(0),
      phoneticMatching(false), compiled(false), loaded(false), awaitsRuntime(false) {
  xBuildParts(knowledge, userInfo);
  xSeedRandom();
}

DialogModelPrivate::DialogModelPrivate()
    : executor(boost::shared_ptr<Tokenizer>()), statisticalSimCount(0), phoneticMatching(false), compiled(false),
      loaded(false), awaitsRuntime(true) {
  xSeedRandom();
}

void DialogModelPrivate::xSeedRandom() {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  qsrand(static_cast<uint>(QDateTime::currentDateTimeUtc().toSecsSinceEpoch()));
  QT_WARNING_POP
}

DialogModelPrivate::DialogModelPrivate(const DialogModelPrivate& other) = default;

DialogModelPrivate::~DialogModelPrivate() {
  if (!AbandonedLoad::underway()) clearCompiled();
}

void DialogModelPrivate::xBuildParts(const ku::AnyObject& knowledge, const ku::AnyObject& userInfo) {
  ruleManager.reset(new RuleManager());
  elementManager.reset(new DlgElementManager(dataManager, ruleManager, knowledge, userInfo));
  tokenizer.reset(new Tokenizer(elementManager));
  nfaBuilder.reset(new NfaBuilder());
  dfaBuilder.reset(new DfaBuilder(ruleManager));
  modelBuilder.reset(new ModelBuilder(elementManager, ruleManager, nfaBuilder, dfaBuilder));
  executor = Executor(tokenizer);
  awaitsRuntime = false;
}

boost::shared_ptr<RuleTree> DialogModelPrivate::loadTopic(const QList<Instruction>& instructions) {
  return xLoad([&] { executor.execute(modelBuilder, instructions); });
}

boost::shared_ptr<RuleTree> DialogModelPrivate::loadTopic(QList<Instruction>&& instructions) {
  return xLoad([&] { executor.execute(modelBuilder, std::move(instructions)); });
}

boost::shared_ptr<RuleTree> DialogModelPrivate::xLoad(const std::function<void()>& run) {
  if (awaitsRuntime)
    throw RZError("loadTopic", "RZDialog",
                  "The model was read from a model file: call restoreRuntime before loading a topic");
  try {
    run();
  } catch (...) {
    modelBuilder->reset();
    throw;
  }
  return ruleManager->getCurrentTree();
}

qint64 DialogModelPrivate::generateSentences(const QString& path, const boost::shared_ptr<RuleTree>& tree,
                                             int limit) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    KU_LOG_ERROR(modelLog) << "Cannot open the sentence file " << path << ": " << file.errorString();
    return -1;
  }
  QList<const ModelRule*> skipped;
  const qint64 count = generateSentences(file, path, tree, limit, skipped);
  for (const ModelRule* rule : skipped) KU_LOG_ERROR(modelLog) << rule->getSkippedMessage();
  file.close();
  if (count >= 0 && file.error() != QFileDevice::NoError) {
    KU_LOG_ERROR(modelLog) << "Cannot write the sentence file " << path << ": " << file.errorString();
    return -1;
  }
  return count;
}

qint64 DialogModelPrivate::generateSentences(QFileDevice& file, const QString& path,
                                             const boost::shared_ptr<RuleTree>& tree, int limit,
                                             QList<const ModelRule*>& skipped) {
  KU_LOG_INFO(modelLog) << "Generating sentences from topic " << tree->getName() << " "
                        << tree->getLanguage() << "... ";
  QElapsedTimer timer;
  timer.start();
  QByteArray buffer;
  buffer.reserve(flushThreshold + flushThreshold / 4);  // reserved: emptying it keeps the storage
  qint64 count = 0;
  // The file's rules share one pool: what a listing learnt of the concepts serves the next.
  const std::shared_ptr<DfaStatePool> pool = std::make_shared<DfaStatePool>();
  for (RuleType type : writtenTypes) {
    for (Rule* rule : tree->getRules(type)) {
      const ModelRule* modelRule = dynamic_cast<const ModelRule*>(rule);
      if (!modelRule) continue;
      const qint64 lines = writeRuleSentences(*modelRule, limit, file, buffer, pool);
      if (lines < 0) skipped.append(modelRule);
      count += std::max<qint64>(lines, 0);
    }
  }
  file.write(buffer);
  if (!file.flush() || file.error() != QFileDevice::NoError) {
    KU_LOG_ERROR(modelLog) << "Cannot write the sentence file " << path << ": " << file.errorString();
    return -1;
  }
  KU_LOG_INFO(modelLog) << count << " sentences generated and saved to " << path << " ("
                        << timer.elapsed() << " ms)";
  return count;
}

void DialogModelPrivate::clear() {
  name.clear();
  clearCompiled();
  markovGenerators.clear();
  xBuildParts(ku::AnyObject(), ku::AnyObject());
}

void DialogModelPrivate::restoreRuntime(const boost::shared_ptr<DataManager>& dataManager,
                                        const ku::AnyObject& knowledge, const ku::AnyObject& userInfo) {
  this->dataManager = dataManager;
  if (elementManager) elementManager->setServices(dataManager, knowledge, userInfo);
  executor.initHandlers();
  compiled = true;
  awaitsRuntime = false;
}

void DialogModelPrivate::clearCompiled() {
  bool freed = false;  // some group had no other owner: its automata go now
  for (const boost::shared_ptr<DfaGroup>& group : dfaGroups) freed = freed || group.unique();
  dfaGroups.clear();
  if (!freed) return;  // a copy still matches with the groups and what the parts keep of them
  if (dfaBuilder) dfaBuilder->clear();
  if (ruleManager) {
    ruleManager->clearDfaNodes();
    ruleManager->resetOutputs();
  }
  if (elementManager) elementManager->resetDynamicConcepts();
}

boost::shared_ptr<DfaGroup> DialogModelPrivate::ownGroup(DfaGroup* group) {
  return boost::shared_ptr<DfaGroup>(group, [](DfaGroup* owned) {
    if (!AbandonedLoad::underway()) owned->destroy();
    delete owned;
  });
}

void DialogModelPrivate::reset() {
  elementManager->activateAllTags();
  elementManager->resetFunctions();
  ruleManager->resetOutputs();
}

void DialogModelPrivate::getOutput(const boost::shared_ptr<MatchingResult>& result, QList<OutputCommand>& output) {
  if (!result || result->isEmpty()) {
    KU_LOG_ERROR(modelLog) << " You are tryning to get an ouptut of an empty matching. ";
    return;
  }
  xAnswer(result->getRule(), result->getVariables(), output);
}

void DialogModelPrivate::getOutputOfRule(const boost::shared_ptr<MatchingResult>& result, int id,
                                         QList<OutputCommand>& output) {
  Rule* rule = ruleManager->get(id);
  if (!rule) return;  // not a rule of this model; the manager logged it
  xAnswer(rule, result ? result->getRuleVariables(rule) : MatchingResult::Variables(), output);
}

void DialogModelPrivate::xAnswer(Rule* rule, const QHash<QString, QString>& variables, QList<OutputCommand>& output) {
  applyVariables(variables, output);
  rule->setEventsRaised(false);
  try {
    rule->nextOutput(output);
  } catch (...) {
    // An answer past a walk's bound: the next answer finds the variables as this one did.
    if (dataManager) dataManager->clearVariables();
    throw;
  }
  if (dataManager) dataManager->clearVariables();
}

void DialogModelPrivate::applyVariables(const QHash<QString, QString>& variables, QList<OutputCommand>& output) {
  for (auto it = variables.constBegin(); it != variables.constEnd(); ++it) {
    if (dataManager) dataManager->pushVariable(it.key(), it.value().trimmed());
    bool numeric = false;
    it.key().toInt(&numeric, 10);
    if (!numeric) output.append(OutputCommand(ItemType::Affectation, QStringList{it.key(), it.value()}));
  }
}

void DialogModelPrivate::setConcept(const QString& concept, const QString& language, const QStringList& values) {
  if (dfaGroups.isEmpty())
    throw conceptError("You cannot set a concept to an empty model. This can happen if the model is not compiled yet");
  if (!elementManager->hasConcept(concept, language))
    throw conceptError("The concept " + concept + " does not exist in language " + language);
  DlgConcept* element = elementManager->getConcept(concept, language);
  if (!element->isType(ElementKind::Dynamic))
    throw conceptError("The concept " + concept + " in language " + language +
                       " is not a dynamic concept. You can set only dynamic concept");
  QList<QList<DlgElement*>> alternatives;
  for (const QString& value : values) alternatives.append(tokenizer->tokenize(value, language).elements);
  NFA* previous = element->getNfa();  // the concept's own, replaced below
  OwnedNfa replacement(nfaBuilder->build(element->getRuleId(), alternatives));
  dfaBuilder->buildConcept(replacement.get(), element);
  replacement.release();  // the concept's from now on
  if (dfaBuilder->isOverBudget()) {
    KU_LOG_ERROR(modelLog) << "The values set for the concept " << concept << " in language " << language
                           << " leave it without automaton: their automaton "
                           << DfaBuilder::describeOverBudget(dfaBuilder->getStateBudget());
  }
  ruleManager->resetOutputs();  // no answer state refers to the previous automaton any longer
  if (previous && previous != element->getNfa()) NfaDeleter()(previous);
}

bool DialogModelPrivate::generateDOT(const QString& name, const QString& path) {
  this->name = name;
  if (dfaGroups.isEmpty()) return false;
  KU_LOG_INFO(modelLog) << "Generating DOT " << name << "... ";
  QElapsedTimer timer;
  timer.start();
  QStringList languages = dfaGroups.keys();
  languages.sort();
  std::string clusters;  // one per language with rules
  for (const QString& language : languages) {
    const DFA automaton = dfaGroups.value(language)->getDfa(ModelKind::Standard);
    if (automaton.getRoot())
      clusters += automaton.toDotCluster(language);
    else
      KU_LOG_INFO(modelLog) << "No picture of language " << language << ": it has no standard automaton";
  }
  if (clusters.empty()) {
    KU_LOG_ERROR(modelLog) << "Cannot generate a BNF from an empy model";
    KU_LOG_ERROR(modelLog) << "Try to load a top file, first";
    return false;
  }
  const QString text = DfaToDotConverter::graphHead(name) + QString::fromStdString(clusters) + "}\n";
  return writeExport(path, text.toUtf8(), name, timer);
}

bool DialogModelPrivate::generateBNF(const QString& grammarName, const QString& path,
                                     const QList<boost::shared_ptr<RuleTree>>& trees) {
  name = grammarName;
  KU_LOG_INFO(modelLog) << "Generating BNF " << grammarName << "... ";
  QElapsedTimer timer;
  timer.start();
  return writeExport(path, BnfBuilder::generateBNF(grammarName, trees).toUtf8(), grammarName, timer);
}

bool DialogModelPrivate::generatePot(const QString& path, const QList<boost::shared_ptr<RuleTree>>& trees) {
  KU_LOG_INFO(modelLog) << "Generating .pot ... ";
  QElapsedTimer timer;
  timer.start();
  const QString text = PotBuilder().generatePot(trees);
  if (text.isEmpty()) {
    KU_LOG_WARNING(modelLog) << "POT not generated";
    return false;
  }
  return writeExport(path, text.toUtf8(), ".pot", timer);
}

void DialogModelPrivate::initMarkovGenerators() {
  KU_LOG_INFO(modelLog) << "Initialize Markov Sentence Generator...";
  QElapsedTimer timer;
  timer.start();
  for (const QString& language : ruleManager->getLanguages()) {
    MarkovGenerator generator;
    QList<ModelRule*> rules;
    ruleManager->getRulesOfLanguage(language, rules);
    for (const ModelRule* rule : rules) {
      QStringList sentences;
      rule->generateSentences(sentences, markovSentencesPerRule);
      for (const QString& sentence : sentences) {
        const QStringList words = sentence.split(' ');
        if (hasNoOpenSlot(words)) generator.learn(words);
      }
    }
    reset();
    markovGenerators.insert(language, generator);
  }
  KU_LOG_INFO(modelLog) << "...Sentence Generator initialized (" << timer.elapsed() << " ms)";
}

QStringList DialogModelPrivate::generateMarkovSentences(const QString& language, int length) {
  auto found = markovGenerators.find(language);
  if (found == markovGenerators.end()) return QStringList();
  QStringList sentence;
  found.value().generate(sentence, length);
  return sentence;
}

bool DialogModelPrivate::hasNoOpenSlot(const QStringList& words) { return !words.contains(openSlotWord); }

}  // namespace Dialog
}  // namespace RZ
