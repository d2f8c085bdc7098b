// The tester's measuring and checking jobs. Each one drives the model's own operations (load,
// compile, activate, match, export, Markov generation) and only times and reports them; nothing
// here catches, so an RZError from the model reaches the developer who started the job. The one
// exception is the model file the compilation job saves on the side: its failure is reported,
// and the safe save leaves no half-written file behind.
#include "driver/ContentTester.h"

#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <utility>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle testerLog = ku::log::addCategory("Dialog.ContentTester");
const ku::log::CategoryHandle dialogLog = ku::log::addCategory("Dialog");

/// The only language whose trees a tester takes from an existing model.
const char frenchLanguage[] = "frf";

/// The rule types activated after loading, in order, and those added on reactivation.
const RuleType activatedTypes[] = {RuleType::Trigger, RuleType::SuperTrigger, RuleType::Proposal};
const RuleType reactivatedTypes[] = {RuleType::Trigger, RuleType::SuperTrigger, RuleType::Proposal,
                                     RuleType::Concept, RuleType::DynamicConcept};

/// The model kinds and match modes that testMatching tries, each in order.
const ModelKind matchingKinds[] = {ModelKind::Standard, ModelKind::Recover, ModelKind::Fallback, ModelKind::Garbage};
const int matchingModes[] = {0, 1, 4};

/// The words whose counts testWordFrequencies logs, in order.
const char* const probeWords[] = {"est", "qu'est", "tu", "de", "la", "moi", "donne", "main", "météo", "chocolat"};

/// The model file the compilation job saves in the current folder.
const char serializationModelFile[] = "testSerializationModel";

/// The exact match mode and the threshold of the self-matching check and the word-count job.
const int exactMode = 0;
const float checkThreshold = 0.8f;

/// The languages other than "frf" that the model's rules belong to, sorted.
QStringList otherLanguages(const DialogModel& model) {
  QSet<QString> languages;
  for (const Rule* rule : model.getRules()) {
    if (rule->getLanguage() != frenchLanguage) languages.insert(rule->getLanguage());
  }
  QStringList sorted = languages.values();
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

}  // namespace

ContentTester::ContentTester(const DialogModel& existing, bool keepTriggers)
    : model(existing), topics(existing.getTopics(frenchLanguage)), modelLoaded(true), failures(0), sentenceCount(0) {
  DialogModel::setPassiveTriggerRules(keepTriggers);
  const QStringList others = otherLanguages(model);
  if (!others.isEmpty()) {
    KU_LOG_INFO(testerLog) << "Only the " << frenchLanguage << " topics of the model are taken; those of "
                           << others.join(", ") << " are not";
  }
}

void ContentTester::execute(const QString& language) {
  for (const QString& path : getTopFilesPath(language)) {
    bool failed = false;
    if (!xIsScript(path, failed)) continue;  // reported; a special file would block the read
    KU_LOG_INFO(dialogLog) << "Load " << path;
    QList<Instruction> instructions = parse(path);
    if (!instructions.isEmpty()) xKeepTopic(model.loadTopic(std::move(instructions)));
  }
}

void ContentTester::xKeepTopic(const boost::shared_ptr<RuleTree>& tree) {
  for (boost::shared_ptr<RuleTree>& kept : topics) {
    if (kept->getLanguage() == tree->getLanguage() && kept->getName() == tree->getName()) {
      kept = tree;
      return;
    }
  }
  topics.append(tree);
}

void ContentTester::compile() { model.compile(); }

void ContentTester::testCompilationPerformances(const QString& language) {
  QElapsedTimer timer;
  timer.start();
  if (!modelLoaded) execute(language);
  KU_LOG_INFO(testerLog) << "Execution time: " << timer.restart() << " ms";
  if (!modelLoaded) {
    compile();
    try {
      model.save(serializationModelFile);
    } catch (const RZError& error) {
      KU_LOG_ERROR(testerLog) << "The compiled model was not saved: " << error.what();
    }
  }
  KU_LOG_INFO(testerLog) << "Compilation time: " << timer.restart() << " ms";
  for (const boost::shared_ptr<RuleTree>& tree : topics) {
    for (RuleType type : activatedTypes) tree->activate(type);
  }
  KU_LOG_INFO(testerLog) << "Activation time: " << timer.restart() << " ms";
  for (const boost::shared_ptr<RuleTree>& tree : topics) tree->deactivate();
  KU_LOG_INFO(testerLog) << "Deactivation time: " << timer.restart() << " ms";
  for (const boost::shared_ptr<RuleTree>& tree : topics) {
    for (RuleType type : reactivatedTypes) tree->activate(type);
  }
  KU_LOG_INFO(testerLog) << "Reactivation time: " << timer.restart() << " ms";
}

void ContentTester::testFastMatchingPerformances() {
  QElapsedTimer timer;
  timer.start();
  SelfMatching check;
  for (int i = 0; i < topics.size(); ++i) {
    const boost::shared_ptr<RuleTree>& tree = topics.at(i);
    KU_LOG_INFO(testerLog) << "Matching " << tree->getName() << " (" << i + 1 << "/" << topics.size() << ")";
    for (Rule* rule : tree->getRules(RuleType::Trigger) + tree->getRules(RuleType::SuperTrigger)) {
      if (rule->getModel() == ModelKind::Standard) xMatchOwnSentences(rule, tree->getLanguage(), check);
    }
  }
  const int total = check.sentences;
  KU_LOG_INFO(testerLog) << "Correct Matching: " << check.correct << "/" << total;
  KU_LOG_INFO(testerLog) << "Almost Correct Matching: " << check.almost << "/" << total;
  KU_LOG_INFO(testerLog) << "Incorrect Matching: " << total - check.correct - check.almost << "/" << total;
  for (const QString& miss : check.misses) KU_LOG_INFO(testerLog) << miss;
  KU_LOG_INFO(testerLog) << "Multiple Matching: " << check.multiple << "/" << total;
  KU_LOG_INFO(testerLog) << "Matching time: " << timer.elapsed() << " ms";
}

void ContentTester::xMatchOwnSentences(Rule* rule, const QString& language, SelfMatching& check) {
  QStringList sentences;
  rule->generateSentences(sentences, 0);
  for (const QString& sentence : sentences) {
    const boost::shared_ptr<MatchingResult> result =
        model.match(sentence, language, ModelKind::Standard, exactMode, checkThreshold);
    ++check.sentences;
    QList<Rule*> candidates;
    result->getRules(candidates);
    if (result->getRule() == rule) {
      ++check.correct;
    } else if (candidates.contains(rule)) {
      ++check.almost;
    } else if (const Rule* winner = result->getRule()) {
      check.misses.append(sentence + "(correct: " + rule->toString() + " matched: " + winner->toString() + ")");
    }
    if (result->getRuleCount() > 1) ++check.multiple;
  }
}

void ContentTester::testMatching(const QString& input, const QString& language) {
  QElapsedTimer total;
  total.start();
  bool matched = false;
  for (int kind = 0; kind < int(std::size(matchingKinds)) && !matched; ++kind) {
    for (int mode = 0; mode < int(std::size(matchingModes)) && !matched; ++mode) {
      QElapsedTimer timer;
      timer.start();
      matched = !model.match(input, language, matchingKinds[kind], matchingModes[mode], 1.0f)->isEmpty();
      KU_LOG_INFO(testerLog) << "Time for " << kind << "," << mode << ": " << timer.elapsed() << " ms";
    }
  }
  KU_LOG_INFO(testerLog) << "Total Matching time: " << total.elapsed() << " ms";
}

void ContentTester::testWordFrequencies() {
  for (const char* word : probeWords) {
    const QString text = QString::fromUtf8(word);
    KU_LOG_INFO(testerLog) << "count " << text << ": " << model.getWordCount(text, frenchLanguage);
  }
  model.match("donne moi la main", frenchLanguage, ModelKind::Standard, exactMode, checkThreshold);
  const boost::shared_ptr<MatchingResult> result =
      model.match("joue musique", frenchLanguage, ModelKind::Standard, exactMode, checkThreshold);
  const Rule* winner = result->getRule();
  KU_LOG_INFO(testerLog) << "end match " << (winner ? winner->getTopic() : QString("(no rule)"));
}

bool ContentTester::generateBNF(const QString& language, const QString& folder) {
  const QString path = folder + "BNF" + language + ".bnf";
  return xMakeFolder(QFileInfo(path).path(), "grammar") && model.generateBNF("BNF", path, topics);
}

void ContentTester::initMarkovGenerator() {
  QElapsedTimer timer;
  timer.start();
  model.initMarkovGenerators();
  KU_LOG_INFO(testerLog) << "Time to init the generator: " << timer.elapsed() << " ms";
}

QStringList ContentTester::generateMarkovSentences(const QString& language, int length) {
  return model.generateMarkovSentences(language, length);
}

}  // namespace Dialog
}  // namespace RZ
