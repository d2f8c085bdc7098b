// The word-skipping matcher: the exact walk, in which any input word but the last may also be
// dropped, and in which a terminal node files its rules whatever input is left. Paths through an
// exact-only marker are refused. Long utterances cut the branching: above the short input limit
// no word is dropped right after an open slot, above the long one open-slot links are not
// followed out of nodes with several links.
#pragma once

#include "matching/FastMatcher.h"

namespace RZ {
namespace Dialog {

class FastApproximateMatcher : public FastMatcher {
public:
  FastApproximateMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager);
  ~FastApproximateMatcher() override;

  /// False: paths through an exact-only marker are refused.
  bool isExact() const override;

protected:
  /// Always true: leftover input does not keep a rule out.
  bool isInputConsumed(const MatchPath& path) const override;
  ku::log::Category* logCategory() const override;
  /// Sets the drop limit above the short input limit and the branch limit above the long one.
  void checkInputLength(const QList<DlgElement*>& input) override;
  /// The path with its first input word dropped, unless it has just entered or left a concept,
  /// fewer than two words are left, or the limit forbids a drop right after an open slot. The
  /// words its node can do nothing with are dropped at once, and so are those from which it
  /// would only file ties (pastSlotTies).
  bool followUp(const MatchPath& path, bool atConcept, MatchPath& next) override;
  /// True unless the drop limit is set.
  bool followsUpAfterSlot() const override;
  /// True.
  bool dropsWords() const override;
  /// 0: a path that may drop a word after every step would walk a slot's steps one at a time
  /// from each position, and go on past the ties it files (pastSlotTies) only where the slot is
  /// taken on at once, so that the steps cost more than the look-ups over short inputs too.
  int stretchedInputLength() const override;
  std::unique_ptr<FastMatcher> twin() const override;
};

}  // namespace Dialog
}  // namespace RZ
