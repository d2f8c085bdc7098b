// Compilation and matching of the dialog model: one group of automata per language, and one
// matcher per match chosen by the match mode. Records that carry the user's words (the input
// and what matched it) go to the model's personal-data category.
#include "model/DialogModelPrivate.h"

#include "core/automata/DFA.h"
#include "core/elements/DlgElement.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgIn.h"
#include "core/elements/DlgTag.h"
#include "core/elements/Tokenizer.h"
#include "language/StatisticalSim.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "matching/ApproximateMatcher.h"
#include "matching/EventMatcher.h"
#include "matching/FastApproximateMatcher.h"
#include "matching/FastMatcher.h"
#include "matching/PhoneticMatcher.h"
#include "matching/StatisticalMatcher.h"
#include "model/ModelBuilder.h"
#include "platform/Log.h"

#include <QElapsedTimer>
#include <boost/make_shared.hpp>
#include <memory>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle matchLog = ku::log::addCategory("Dialog.Model.personalData");
// Only the missing-sim error of the statistical mode writes to this category.
const ku::log::CategoryHandle simLog = ku::log::addCategory("Dialog.sim");

/// Match modes of DialogModel::match.
namespace MatchMode {
const int Exact = 0;
const int SkipWords = 1;
// EditDistance has no case of its own in xMatch; it and any unlisted mode value reach the default
// case, which builds the threshold-based ApproximateMatcher.
const int EditDistance = 2;
const int Statistical = 3;
const int Phonetic = 4;
}  // namespace MatchMode

}  // namespace

// These are static, so every DialogModelPrivate shares them; compile reads useSemanticModel, and
// each xMatch call reads both flags.
bool DialogModelPrivate::statisticalMatchingOnly = false;
bool DialogModelPrivate::useSemanticModel = false;
std::map<std::string, std::string> DialogModelPrivate::semanticModelPaths;

void DialogModelPrivate::setStatisticalMatchingOnly(bool on) { statisticalMatchingOnly = on; }
void DialogModelPrivate::setUseSemanticModel(bool on) { useSemanticModel = on; }

// An empty folder is stored as "/", and a later call for the same language replaces the earlier
// path.
void DialogModelPrivate::setSemanticModelPath(const QString& folder, const QString& language) {
  const std::string path = folder.isEmpty() ? std::string("/") : folder.toStdString();
  semanticModelPaths[language.toStdString()] = path;
  // Statistical models read back from a model file come from the same folder.
  StatisticalSim::setRegisteredFolder(language.toStdString(), path);
}

// A recompile clears the earlier automata first, while the first call only sets the compiled flag.
// Skipped rules are reset before any language is compiled. The tokenizer is switched to run mode
// only after every language's group, and the semantic model when enabled, has been built.
void DialogModelPrivate::compile() {
  KU_LOG_INFO(matchLog) << "Compiling the model...";
  QElapsedTimer timer;
  timer.start();
  if (compiled)
    clearCompiled();
  else
    compiled = true;
  modelBuilder->clearSkippedRules();
  for (const QString& language : ruleManager->getLanguages()) {
    // The group goes to ownGroup before it is filled, and dfaGroups keeps the shared pointer that
    // ownGroup returns, under the language.
    DfaGroup* group = new DfaGroup();
    boost::shared_ptr<DfaGroup> owned = ownGroup(group);
    modelBuilder->compileLanguage(language, group);
    dfaGroups.insert(language, owned);
  }
  if (useSemanticModel) {
    compileSemanticModel(semanticModelPaths, ruleManager->getLanguages());
    KU_LOG_INFO(matchLog) << " semantic model compiled for ";
  }
  tokenizer->setRunMode();
  KU_LOG_INFO(matchLog) << "...model compiled (" << timer.elapsed() << " ms)";
}

// Every language gets a fresh sim before any sim is loaded, so statisticalSims holds exactly the
// given languages. A language missing from paths gets an empty folder. The lexicon words of each
// non-concept rule are listed under that rule's id and loaded as the sim's dialog vectors.
bool DialogModelPrivate::compileSemanticModel(const std::map<std::string, std::string>& paths,
                                              const QStringList& languages) {
  statisticalSims.clear();
  for (const QString& language : languages) statisticalSims.insert(language, boost::make_shared<StatisticalSim>());
  for (const QString& language : languages) {
    const auto folder = paths.find(language.toStdString());
    StatisticalSim& model = *statisticalSims.value(language);
    model.setModel(folder == paths.end() ? std::string() : folder->second, language.toStdString());
    QList<ModelRule*> rules;
    ruleManager->getRulesOfLanguage(language, rules);
    std::map<int, std::vector<std::string>> words;
    for (const ModelRule* rule : rules) {
      if (rule->getType() == RuleType::Concept) continue;
      std::vector<std::string>& list = words[rule->getId()];
      for (const QString& word : rule->getLexicon()) list.push_back(word.toStdString());
    }
    model.loadDialogVectorsFromFile("index", words, language.toStdString(), false);
  }
  return true;
}

// A language with no compiled group gets an empty result and never reaches a matcher.
boost::shared_ptr<MatchingResult> DialogModelPrivate::match(const QString& input, const QString& language, ModelKind model,
                                                            int mode, float threshold) {
  boost::shared_ptr<MatchingResult> result(new MatchingResult());
  if (!dfaGroups.contains(language)) return result;
  return xMatch(input, language, threshold, dfaGroups.value(language)->getDfa(model), mode, model);
}

// The checks run in order. Statistical-only mode turns away every other mode. An inactive
// automaton then gives an empty result, even in statistical mode, which never passes the automaton
// to its matcher. The threshold reaches only the default case: mode 2 or 7, for example, builds an
// ApproximateMatcher with it.
boost::shared_ptr<MatchingResult> DialogModelPrivate::xMatch(const QString& input, const QString& language,
                                                             float threshold, const DFA& automaton, int mode,
                                                             ModelKind model) {
  boost::shared_ptr<MatchingResult> result(new MatchingResult());
  if (statisticalMatchingOnly && mode != MatchMode::Statistical) return result;
  if (!automaton.isActive()) return result;
  QElapsedTimer timer;
  timer.start();
  std::unique_ptr<Matcher> matcher;
  switch (mode) {
    case MatchMode::Exact: matcher.reset(new FastMatcher(automaton, ruleManager)); break;
    case MatchMode::SkipWords: matcher.reset(new FastApproximateMatcher(automaton, ruleManager)); break;
    // This mode needs the semantic model enabled and a sim compiled for this language; a missing
    // sim is logged as an error.
    case MatchMode::Statistical: {
      if (!useSemanticModel) return result;
      const boost::shared_ptr<StatisticalSim> sim = statisticalSims.value(language);
      if (!sim) {
        KU_LOG_ERROR(simLog) << "No statistical sim for language " << language;
        return result;
      }
      matcher.reset(new StatisticalMatcher(ruleManager, sim.get(), language, model));
      break;
    }
    case MatchMode::Phonetic:
      // Phonetic mode gives an empty result while phoneticMatching is off.
      if (!phoneticMatching) return result;
      matcher.reset(new PhoneticMatcher(automaton, ruleManager));
      break;
    default: matcher.reset(new ApproximateMatcher(automaton, ruleManager, threshold)); break;
  }
  // Languages written without spaces are flagged on the matcher before the input is tokenized and
  // matched.
  if (Tokenizer::isCharacterLanguage(language)) matcher->setNoSpaceLanguage(true);
  result = matcher->match(tokenizer->tokenize(input, language));
  xLogMatchingResult(result, timer.elapsed(), input);
  return result;
}

// The event becomes a one-element sentence of kind Event, which the EventMatcher matches. An
// unknown language skips matching and is logged as not matched. Logging sees the result before the
// topic filter is applied.
boost::shared_ptr<MatchingResult> DialogModelPrivate::matchEvent(const QString& event, ModelKind model,
                                                                 const QString& language, const QString& topic) {
  QElapsedTimer timer;
  timer.start();
  boost::shared_ptr<MatchingResult> result(new MatchingResult());
  if (dfaGroups.contains(language)) {
    TokenizedSentence sentence;
    sentence.elements.append(elementManager->get(event, ElementKind::Event));
    sentence.text = event;
    EventMatcher matcher(dfaGroups.value(language)->getDfa(model), ruleManager);
    result = matcher.match(sentence);
  }
  if (result->isEmpty()) {
    KU_LOG_INFO(matchLog) << event << " is not matched by the model";
  }
  xLogMatchingResult(result, timer.elapsed(), event);
  return filterByTopic(result, topic);
}

// An empty topic returns the same result object. Otherwise a new result keeps, walking by priority
// and then by score, only the rules whose topic equals the given one. Each kept rule is added
// again with its priority key negated.
boost::shared_ptr<MatchingResult> DialogModelPrivate::filterByTopic(const boost::shared_ptr<MatchingResult>& result,
                                                                    const QString& topic) {
  if (topic.isEmpty()) return result;
  boost::shared_ptr<MatchingResult> kept(new MatchingResult());
  const MatchingResult::Candidates candidates = result->getCandidates();
  for (auto byPriority = candidates.cbegin(); byPriority != candidates.cend(); ++byPriority) {
    for (auto byScore = byPriority.value().cbegin(); byScore != byPriority.value().cend(); ++byScore) {
      for (Rule* rule : byScore.value()) {
        if (rule->getTopic() == topic) kept->addCandidate(-byPriority.key(), byScore.key(), rule);
      }
    }
  }
  return kept;
}

// An empty result writes no log line, not even the timing. The matched-rule line appears only when
// getRule returns a rule.
void DialogModelPrivate::xLogMatchingResult(const boost::shared_ptr<MatchingResult>& result, qint64 milliseconds,
                                            const QString& input) {
  if (result->isEmpty()) return;
  if (Rule* rule = result->getRule()) {
    KU_LOG_INFO(matchLog) << input << " is matched by rule " << rule->toString();
  }
  KU_LOG_INFO(matchLog) << "Matching \"" << input << "\": " << milliseconds << " ms";
}

boost::shared_ptr<MatchingResult> DialogModelPrivate::matchTag(const QString& name, const QString& topic,
                                                               const QString& language) {
  boost::shared_ptr<MatchingResult> result(new MatchingResult());
  const QList<int> ids = elementManager->getTag(name, language, topic, DlgElementManager::NoRule)->getRules();
  // The tag's rule ids are read from back to front, and each found rule is added with priority 0
  // and score 0. Ids with no rule are skipped.
  for (auto id = ids.crbegin(); id != ids.crend(); ++id) {
    if (ModelRule* rule = ruleManager->get(*id)) result->addCandidate(0, 0.0f, rule);
  }
  return result;
}

boost::shared_ptr<MatchingResult> DialogModelPrivate::matchIn(const QString& name, const QString& topic,
                                                              const QString& language) {
  boost::shared_ptr<MatchingResult> result(new MatchingResult());
  // Unlike matchTag, the ids are read in order, and a found rule must also be loaded before it is
  // added.
  for (int id : elementManager->getIn(name, language, topic, DlgElementManager::NoRule)->getRules()) {
    ModelRule* rule = ruleManager->get(id);
    if (rule && rule->isLoaded()) result->addCandidate(0, 0.0f, rule);
  }
  return result;
}

// Shows the standard automaton of the first group in dfaGroups, or an empty string before any
// language has been compiled.
std::string DialogModelPrivate::display() const {
  if (dfaGroups.isEmpty()) return std::string();
  return dfaGroups.begin().value()->getDfa(ModelKind::Standard).display();
}

}  // namespace Dialog
}  // namespace RZ
