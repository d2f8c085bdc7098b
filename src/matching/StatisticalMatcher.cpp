// The statistical match and the choice among its candidates.
#include "matching/StatisticalMatcher.h"

#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "platform/Log.h"

#include <set>

namespace RZ {
namespace Dialog {

namespace {

// The module's category is registered for the hosts that set its level; the candidate lines go to
// the plain "StatisticalMatcher" category.
const ku::log::CategoryHandle moduleLog = ku::log::addCategory("Dialog.StatisticalMatcher");
// The candidate lines from logCandidates go to this category, not to the module's.
const ku::log::CategoryHandle candidateLog = ku::log::addCategory("StatisticalMatcher");

/// A candidate must be strictly more similar than this.
const double minimumSimilarity = 0.5;
/// Candidates logged at most.
const int loggedCandidates = 20;

}  // namespace

StatisticalMatcher::StatisticalMatcher(const boost::shared_ptr<RuleManager>& ruleManager, StatisticalSim* model,
                                       const QString& language, ModelKind modelKind)
    : Matcher(DFA(), ruleManager), model(model), language(language.toStdString()), modelKind(modelKind) {}

StatisticalMatcher::~StatisticalMatcher() = default;

boost::shared_ptr<MatchingResult> StatisticalMatcher::match(const TokenizedSentence& sentence) {
  boost::shared_ptr<MatchingResult> result(new MatchingResult());
  if (!model) return result;
  // The activation states are synced before every match, so rules switched on or off since the
  // last match are honoured.
  xSyncActivation();
  std::vector<ScoredRules> candidates;
  // When matchInput reports no candidates, the result stays empty and nothing is logged.
  if (model->matchInput(sentence.text.toStdString(), candidates, language) <= 0) return result;
  logCandidates(candidates);
  fileBest(candidates, result);
  return result;
}

void StatisticalMatcher::xSyncActivation() {
  const QHash<int, bool> states = ruleManager->getActivationStates();
  std::set<int> on;
  std::set<int> off;
  // Each rule id goes into exactly one set, by its activation flag.
  for (auto it = states.constBegin(); it != states.constEnd(); ++it) (it.value() ? on : off).insert(it.key());
  model->activateRules(on);
  model->deactivateRules(off);
}

void StatisticalMatcher::logCandidates(const std::vector<ScoredRules>& candidates) const {
  int logged = 0;
  for (const ScoredRules& candidate : candidates) {
    // Skipped candidates (no ids, or an unknown first rule) do not count towards the 20 lines.
    if (logged == loggedCandidates) return;
    if (candidate.second.empty()) continue;
    const ModelRule* rule = ruleManager->get(candidate.second.front());
    if (!rule) continue;
    QString vocabulary;
    for (const QString& word : rule->getLexicon()) vocabulary += word + ' ';
    KU_LOG_INFO(candidateLog) << "Similarity " << candidate.first << " Vocabulary: " << vocabulary;
    ++logged;
  }
}

bool StatisticalMatcher::fileBest(const std::vector<ScoredRules>& candidates,
                                  const boost::shared_ptr<MatchingResult>& result) const {
  for (const ScoredRules& candidate : candidates) {
    for (int id : candidate.second) {
      ModelRule* rule = ruleManager->get(id);
      // Candidates and their ids are tried in order. The test is strict, so a similarity of
      // exactly 0.5 is refused and 0.51 is accepted; rules of another model kind are passed over.
      if (!rule || rule->getModel() != modelKind || !(candidate.first > minimumSimilarity)) continue;
      result->add(rule->getPriority(), 0.0f, rule, MatchingResult::Variables(), false, 0, QString(), QString());
      // The search stops at the first filed rule, so the result holds at most one rule, at its
      // priority with score 0.
      return true;
    }
  }
  return false;
}

}  // namespace Dialog
}  // namespace RZ
