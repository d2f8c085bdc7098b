// The statistical matcher: asks the language's statistical similarity model for the rules whose
// sentences resemble the utterance, and takes the first rule of the requested model kind whose
// similarity is above one half. It walks no automaton: the statistical model has its own vectors
// of the rules, whose active set is first brought in line with the dialog model's.
#pragma once

#include "language/StatisticalSim.h"
#include "core/rules/Rule.h"
#include "matching/Matcher.h"

#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class StatisticalMatcher : public Matcher {
public:
  /// A matcher over the language's statistical model (not owned) for rules of the model kind.
  StatisticalMatcher(const boost::shared_ptr<RuleManager>& ruleManager, StatisticalSim* model,
                     const QString& language, ModelKind modelKind);
  ~StatisticalMatcher() override;

  /// At most one candidate: the first rule of the kind whose similarity is above 0.5, with score
  /// 0, no variables and no text. Empty when the statistical model cannot match.
  boost::shared_ptr<MatchingResult> match(const TokenizedSentence& sentence) override;
  /// Files into the result the first rule of the candidates (best first) that has the model kind
  /// and a similarity strictly above 0.5; answers whether one was found.
  bool fileBest(const std::vector<ScoredRules>& candidates, const boost::shared_ptr<MatchingResult>& result) const;
  /// Logs the similarity and vocabulary of the first rule of each candidate, at most 20 lines.
  void logCandidates(const std::vector<ScoredRules>& candidates) const;

private:
  /// Hands the dialog model's active and inactive rules to the statistical model.
  void xSyncActivation();

  StatisticalSim* model;  // the language's statistical model; not owned
  std::string language;   // its language code, UTF-8
  ModelKind modelKind;    // the kind of rule that may win
};

}  // namespace Dialog
}  // namespace RZ
