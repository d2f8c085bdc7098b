// Word dropping over the exact walk.
#include "matching/FastApproximateMatcher.h"

#include "platform/Log.h"

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle approximateLog = ku::log::addCategory("Dialog.FastApproximateMatcher.personalData");
}  // namespace

FastApproximateMatcher::FastApproximateMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager)
    : FastMatcher(automaton, ruleManager) {}

FastApproximateMatcher::~FastApproximateMatcher() = default;

bool FastApproximateMatcher::isExact() const { return false; }

bool FastApproximateMatcher::isInputConsumed(const MatchPath&) const { return true; }

ku::log::Category* FastApproximateMatcher::logCategory() const { return approximateLog; }

// A limit of 0 or below turns its check off. With the defaults of 5 and 10, seven words set only
// the drop limit, while twelve words set both.
void FastApproximateMatcher::checkInputLength(const QList<DlgElement*>& input) {
  const int words = input.size();
  if (getShortInputLimit() > 0 && words > getShortInputLimit()) dropLimit = true;
  if (getLongInputLimit() > 0 && words > getLongInputLimit()) branchLimit = true;
}

bool FastApproximateMatcher::followUp(const MatchPath& path, bool atConcept, MatchPath& next) {
  // With fewer than two words left, the last word is never dropped.
  if (atConcept || path.remaining() < 2) return false;
  if (dropLimit && path.endsWithOpenSlot()) return false;
  // The word at path.position is dropped, together with any following words the node has no use
  // for. The answer is -1 when no input is left to go on from.
  const int position = nextUsefulPosition(path, path.position + 1);
  if (position < 0) return false;
  next = path;
  // pastSlotTies may carry the position further, past positions that would only file ties.
  next.position = pastSlotTies(path, position);
  return true;
}

// pastSlotTies and xMayStretchSlot do nothing while this is true, so below the drop limit slots
// are walked one step at a time.
bool FastApproximateMatcher::followsUpAfterSlot() const { return !dropLimit; }

bool FastApproximateMatcher::dropsWords() const { return true; }

int FastApproximateMatcher::stretchedInputLength() const { return 0; }

// Only the automaton and the rule manager are passed on; xWalkInTurns copies the limits onto the
// twin afterwards.
std::unique_ptr<FastMatcher> FastApproximateMatcher::twin() const {
  return std::make_unique<FastApproximateMatcher>(automaton, ruleManager);
}

}  // namespace Dialog
}  // namespace RZ
