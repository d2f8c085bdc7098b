// The sentence enumeration over a DFA.
#include "core/automata/DfaInstantiator.h"

#include "core/automata/DfaInstantiatorState.h"
#include "core/automata/DfaNode.h"
#include "core/automata/DfaStatePool.h"
#include "core/automata/WalkBound.h"
#include "core/elements/DlgElement.h"
#include "core/elements/DlgProperty.h"

#include <algorithm>
#include <ctime>

namespace RZ {
namespace Dialog {

namespace {
const char* const listingWalk = "sentence listing";

void seedFromClock() { DfaInstantiatorState::seed(static_cast<unsigned int>(std::time(nullptr))); }
}  // namespace

void appendItemText(QString& text, const OutputCommand& item, bool withConceptValues) {
  const bool concept = withConceptValues && item.getType() == ItemType::ConceptValue;
  // Items other than text, and concept values unless asked for, add nothing, not even a blank.
  if (item.getType() != ItemType::Text && !concept) return;
  // A blank goes only between pieces, so an empty text gets no leading blank, while a text that
  // already holds words is separated from the first piece.
  if (!text.isEmpty()) text += ' ';
  text += item.getParameter(0);
  if (concept) text += "(" + item.getParameter(1) + ")";
}

QString itemsToText(const QList<OutputCommand>& items, bool withConceptValues) {
  QString text;
  for (const OutputCommand& item : items) appendItemText(text, item, withConceptValues);
  return text;
}

DfaInstantiator::DfaInstantiator()
    : pool(new DfaStatePool()), root(nullptr), random(false), resume(0), longest(0), walking(false) {}

DfaInstantiator::DfaInstantiator(const DFA& automaton, bool random)
    : DfaInstantiator(automaton, random, std::make_shared<DfaStatePool>()) {}

DfaInstantiator::DfaInstantiator(const DFA& automaton, bool random, const std::shared_ptr<DfaStatePool>& pool)
    : automaton(automaton), pool(pool), root(nullptr), random(random), resume(0), longest(0), walking(false) {
  seedFromClock();
  xReset();
}

DfaInstantiator::DfaInstantiator(const DfaInstantiator& other)
    : automaton(other.automaton), ruleFilter(other.ruleFilter), pool(new DfaStatePool()), root(nullptr),
      random(other.random), resume(0), longest(0), walking(false) {
  seedFromClock();
  xReset();
}

DfaInstantiator& DfaInstantiator::operator=(const DfaInstantiator& other) {
  automaton = other.automaton;
  ruleFilter = other.ruleFilter;
  random = other.random;
  // Clearing the watch makes the next call count `longest` again for the automaton just taken.
  concepts = ConceptWatch();
  xReset();
  return *this;
}

DfaInstantiator::~DfaInstantiator() { xDropRoot(); }

void DfaInstantiator::xDropRoot() {
  path.clear();
  resume = 0;
  if (root) pool->recycle(root);
  root = nullptr;
}

void DfaInstantiator::xReset() {
  xDropRoot();
  if (!automaton.getRoot()) return;
  // The root state gets an empty continuation, so it never gets an end candidate; only states
  // inside a concept can leave one.
  root = pool->make(automaton.getRoot(), random ? PropertyMode::Random : DlgProperty::getDefaultProperty(),
                    DfaReturns());
}

void DfaInstantiator::reset() { xReset(); }

void DfaInstantiator::setDfa(const DFA& other) {
  xDropRoot();
  automaton.destroy();
  automaton = other;
  concepts = ConceptWatch();
  xReset();
}

void DfaInstantiator::destroyDfa() {
  xDropRoot();
  automaton.destroy();
}

void DfaInstantiator::setRuleFilter(const QSet<int>& rules) { ruleFilter = rules; }

std::string DfaInstantiator::display() const { return automaton.display(); }

bool DfaInstantiator::xIsAccepted(const DfaNode* node) const {
  if (!node) return false;
  // Negative ids never accept, whatever the filter holds.
  for (int id : node->getTerminals()) {
    if (id >= 0 && (ruleFilter.isEmpty() || ruleFilter.contains(id))) return true;
  }
  return false;
}

DfaInstantiatorState* DfaInstantiator::xGetCurrentPath() {
  DfaInstantiatorState* state = root;
  // States above `resume` keep their choices and only the rest is walked again; with a path of 5
  // states and resume 2, states 0 and 1 stay and the walk goes down again from state 2.
  if (resume < path.size()) {
    state = path[resume];
    path.resize(resume);
  } else {
    path.clear();
  }
  while (state && state->hasNext()) {
    path.push_back(state);
    // Each state pushed is checked against `longest`, which throws past the bound before a looping
    // automaton can grow the path without end.
    WalkBound::checkPath(path.size(), longest, listingWalk);
    state = state->getCurrentChild();
  }
  return state;
}

bool DfaInstantiator::xNextPath(bool record) {
  const WalkBound level(listingWalk);
  // An item of the listing that lists this same automaton would walk the states under the feet
  // of the walk that made the item.
  if (walking) WalkBound::reentered(listingWalk);
  walking = true;
  try {
    const bool found = xNextPathWithin(record);
    walking = false;
    return found;
  } catch (...) {
    // Past a bound: the states are left anywhere on their way, and the listing starts afresh.
    walking = false;
    xReset();
    throw;
  }
}

bool DfaInstantiator::xNextPathWithin(bool record) {
  while (root && root->hasNext()) {
    const DfaInstantiatorState* last = xGetCurrentPath();
    // A path is complete only when a state was reached, no concept is still waiting for its return
    // and the node ends a rule that passes the filter; a null last state, cut by an unresolved
    // item, never is.
    const bool complete = last && !last->hasReturn() && xIsAccepted(last->getNode());
    const bool unresolved = !last || last->hasUnresolved();
    if (complete) {
      // First-only states drop their other candidates once a sentence passes through them, so they
      // never offer a second choice.
      for (DfaInstantiatorState* state : path) {
        if (state->getMode() == PropertyMode::First) state->keepFirstOnly();
      }
    }
    // Advancing the deepest state drops the candidate just used, so the next walk takes the
    // following one; it is kept for `next` only when recording and the path was cut by an
    // unresolved item.
    path.back()->advance(record && unresolved);
    if (!complete) xDropExhausted();
    resume = xResumeLevel();
    if (complete) return true;
  }
  path.clear();
  resume = 0;
  return false;
}

std::size_t DfaInstantiator::xResumeLevel() const {
  // `path` is never empty here: the root had a candidate, so `xGetCurrentPath` pushed it;
  // `advanced` is the index of the state that just advanced.
  const std::size_t advanced = path.size() - 1;
  for (std::size_t level = 0; level < advanced; ++level) {
    // A random state higher up with choices left draws again, so the next walk starts there; with
    // only sequential states it starts at the state that advanced.
    if (path[level]->getMode() == PropertyMode::Random && path[level]->countLeft() > 1) return level;
  }
  return advanced;
}

void DfaInstantiator::xDropExhausted() {
  // Unwinding stops at the root, at a state that still has candidates, or at one that is itself an
  // accepted end outside any concept.
  while (path.size() > 1 && !path.back()->hasNext() &&
         (path.back()->hasReturn() || !xIsAccepted(path.back()->getNode()))) {
    const bool unresolved = path.back()->hasUnresolved();
    path.pop_back();
    // A child that ran out uses up the parent's current candidate too, so the parent advances and
    // carries the child's unresolved mark upward.
    path.back()->advance(unresolved);
  }
}

bool DfaInstantiator::xNextPathRestarting() {
  if (xNextPath(true)) return true;
  // A fresh root starts the listing over; failing again means the automaton has no accepted path
  // under the current filter.
  xReset();
  return xNextPath(true);
}

void DfaInstantiator::xAppendItems(QList<OutputCommand>& items) const {
  for (const DfaInstantiatorState* state : path) {
    if (state->getToken().getType() != ItemType::None) items.append(state->getToken());
  }
}

void DfaInstantiator::xFollowConcepts() {
  // While the concepts still match the automaton, the state tree and `longest` stay as they are.
  if (concepts.isCurrent(automaton)) return;
  const bool stale = concepts.isWatching();
  concepts.watch();
  // Only when a watch existed before can states hold nodes of the concepts' old automata; on the
  // first call there are none to drop.
  if (stale) {
    pool->forgetConcepts();
    xReset();
  }
  // A path without cycles passes each state of the automaton spelt out once at most, and may end
  // in one dead end: a longer one goes round, and would be followed by longer ones without end.
  // The count stops at the largest size, which the two more must not wrap round.
  const std::size_t states = pool->getExpansion().countStates(automaton);
  longest = std::max(states, states + 2);
}

bool DfaInstantiator::nextSentence(QString& text) {
  xFollowConcepts();
  if (!xNextPath(true)) return false;
  text.truncate(0);  // keeps the text's storage for the next sentence
  for (const DfaInstantiatorState* state : path) appendItemText(text, state->getToken(), false);
  return true;
}

bool DfaInstantiator::appendNextSentence(QByteArray& bytes) {
  xFollowConcepts();
  // Without recording, candidates cut by an unresolved item are dropped instead of kept for
  // `next`.
  if (!xNextPath(false)) return false;
  const int start = bytes.size();
  for (const DfaInstantiatorState* state : path) {
    if (state->getToken().getType() != ItemType::Text) continue;
    // The blank goes only between words of this sentence; nothing separates it from what `bytes`
    // held before.
    if (bytes.size() > start) bytes += ' ';
    bytes += state->getTokenText();
  }
  return true;
}

void DfaInstantiator::next(QList<OutputCommand>& items) {
  xFollowConcepts();
  if (!root) return;
  // Recorded candidates are put back over the whole tree before walking, so items that were
  // unresolved get another try.
  root->restoreUnresolved();
  resume = 0;  // the states' choices were drawn anew
  if (!xNextPathRestarting()) {
    items.clear();
    return;
  }
  xAppendItems(items);
  // Every non-empty result ends with this scope item.
  items.append(OutputCommand(ItemType::Scope, QString("scope")));
}

void DfaInstantiator::appendNext(QString& text, bool withConceptValues) {
  QList<OutputCommand> items;
  next(items);
  // The text of `next` is added with no blank between it and what the text already held.
  text += itemsToText(items, withConceptValues);
}

}  // namespace Dialog
}  // namespace RZ
