// One step of the sentence enumeration.
#include "core/automata/DfaInstantiatorState.h"

#include "core/automata/DfaNode.h"
#include "core/automata/DfaStatePool.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgProperty.h"

#include <random>
#include <utility>

namespace RZ {
namespace Dialog {

namespace {
// One generator serves every state of every instantiator, so seeding from any instantiator changes
// the draws for all of them.
std::minstd_rand generator;  // draws the random orders; seeded by each instantiator

/// A position below n (n > 0).
int randomBelow(int n) { return int(generator() % unsigned(n)); }

template <typename T>
void shuffle(std::vector<T>& order) {
  // This is a Fisher-Yates shuffle: going from the end, each position swaps with a random one at
  // or below it.
  for (int i = int(order.size()) - 1; i > 0; --i) std::swap(order[i], order[randomBelow(i + 1)]);
}

/// True when the concept is being entered on the path that holds these continuations.
bool isEntered(const DlgConcept* concept, const DfaContinuation* returns) {
  // The stack is walked from the innermost concept outwards.
  for (; returns; returns = returns->below) {
    if (returns->concept == concept) return true;
  }
  return false;
}
/// True for an accepting node without links other than back to itself.
bool onlyLeaves(const DfaNode* node) {
  if (!node || !node->isTerminal()) return false;
  for (const DfaLink& link : node->getLinks()) {
    // Links back to the node itself are ignored because they are never followed, so such a node
    // offers nothing but leaving its concept.
    if (link.getTarget() != node) return false;
  }
  return true;
}
}  // namespace

DfaReturns::DfaReturns(DfaNode* node, PropertyMode mode, const DlgConcept* concept, const DfaReturns& below,
                       DfaStatePool* pool)
    : continuation(pool ? pool->takeContinuation() : new DfaContinuation()) {
  *continuation = DfaContinuation{node, mode, concept, below.continuation, continuation, 1, pool};
  if (below.continuation) {
    // The new continuation holds one reference on the one below it, which `reset` releases when
    // this one is freed.
    ++below.continuation->references;
    // When the return node only accepts, coming back to it would choose nothing, so the landing is
    // the one below's: the first continuation down the stack whose node offers a real choice.
    if (onlyLeaves(node)) continuation->landing = below.continuation->landing;
  }
}

DfaReturns::DfaReturns(const DfaContinuation* shared) : continuation(const_cast<DfaContinuation*>(shared)) {
  if (continuation) ++continuation->references;
}

void DfaReturns::reset() {
  DfaContinuation* last = continuation;
  continuation = nullptr;
  // The loop releases one level after another and stops at the first continuation still shared by
  // another handle.
  while (last && --last->references == 0) {
    DfaContinuation* below = last->below;
    if (last->pool) last->pool->giveBack(last);
    else delete last;
    last = below;
  }
}

const DfaItem DfaInstantiatorState::noItem;

DfaInstantiatorState::DfaInstantiatorState()
    : node(nullptr), mode(PropertyMode::First), token(&noItem), pool(nullptr) {}

DfaInstantiatorState::DfaInstantiatorState(DfaNode* node, PropertyMode mode, const DfaReturns& returns,
                                           DfaStatePool* pool)
    : node(node), returns(returns), mode(mode), token(&noItem), pool(pool) {
  init();
}

DfaInstantiatorState* DfaInstantiatorState::xMake(DfaNode* at, PropertyMode childMode,
                                                  const DfaReturns& childReturns) {
  // A state whose only way on is leaving its concept says nothing and chooses nothing: go on
  // after the concept at once.
  const DfaContinuation* after = childReturns.get();
  // The state is skipped by jumping to the landing continuation: the walk resumes at its node in
  // its mode, with its own continuation popped off.
  if (after && onlyLeaves(at)) {
    after = after->landing;
    at = after->node;
    childMode = after->mode;
    after = after->below;
  }
  // The handle is reused when no jump was made; otherwise a new reference is taken on what lies
  // below the landing, which may be null.
  const DfaReturns kept = after == childReturns.get() ? childReturns : DfaReturns(after);
  if (pool) return pool->make(at, childMode, kept);
  return new DfaInstantiatorState(at, childMode, kept);
}

const DfaItem* DfaInstantiatorState::xItemOf(const Candidate& candidate) {
  if (candidate.shared) return candidate.shared;
  return candidate.own ? candidate.own.get() : &noItem;
}

void DfaInstantiatorState::xFree(DfaInstantiatorState* child) {
  if (!child) return;
  if (pool) pool->recycle(child);
  else delete child;
}

void DfaInstantiatorState::seed(unsigned int value) { generator.seed(value); }

// Children are detached so that the destructor of the state that owned them no longer reaches
// them.
void DfaInstantiatorState::xTakeChildren(std::vector<Candidate>& from, std::vector<DfaInstantiatorState*>& to) {
  for (Candidate& candidate : from) {
    if (candidate.child) to.push_back(candidate.child);
    candidate.child = nullptr;
  }
}

DfaInstantiatorState::~DfaInstantiatorState() {
  std::vector<DfaInstantiatorState*> pending;
  xTakeChildren(candidates, pending);
  xTakeChildren(unresolved, pending);
  // Deleting through a stack on the heap frees a long path without nested destructor calls, since
  // each state is already emptied of children before it is deleted.
  while (!pending.empty()) {
    DfaInstantiatorState* state = pending.back();
    pending.pop_back();
    xTakeChildren(state->candidates, pending);
    xTakeChildren(state->unresolved, pending);
    delete state;
  }
}

void DfaInstantiatorState::init() {
  candidates.clear();
  if (!node) return;
  const std::vector<DfaLink>& links = node->getLinks();
  // An end candidate, which leaves the concept, exists only at a terminal node inside a concept.
  const bool end = node->isTerminal() && returns;
  candidates.reserve(links.size() + (end ? 1 : 0));
  // Links are pushed in reverse so that `back()` is the first link, and sequential order takes
  // them in their own order; the end candidate, pushed last, is tried before any link.
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    if (link->getTarget() != node) candidates.push_back(Candidate{&*link, nullptr, nullptr, nullptr, false});
  }
  if (end) candidates.push_back(Candidate{nullptr, nullptr, nullptr, nullptr, true});
  if (mode == PropertyMode::Random) shuffle(candidates);
}

DfaInstantiatorState* DfaInstantiatorState::getCurrentChild() {
  // In random order each call moves a random candidate to the back, so the choice is drawn anew
  // each time the walk passes through.
  if (mode == PropertyMode::Random && candidates.size() > 1) {
    std::swap(candidates.back(), candidates[randomBelow(int(candidates.size()))]);
  }
  Candidate& current = candidates.back();
  if (!current.made) xMakeItem(current);
  token = xItemOf(current);
  // For an unresolved item, the element is executed and no child is given; the walk stops there
  // and the caller records the candidate.
  if (token->item.getType() == ItemType::Unresolved) {
    current.link->getElement()->execute();
    return nullptr;
  }
  return xGetChild(current);
}

void DfaInstantiatorState::xMakeItem(Candidate& candidate) {
  DlgElement* element = candidate.link->getElement();
  candidate.made = true;
  // A pool shares one item per element among states; without a pool, or without a shared item, the
  // candidate builds its own.
  candidate.shared = pool ? pool->sharedItem(element) : nullptr;
  if (!candidate.shared) candidate.own.reset(new DfaItem(DfaStatePool::makeItem(element)));
}

DfaInstantiatorState* DfaInstantiatorState::xGetChild(Candidate& candidate) {
  if (candidate.child) return candidate.child;
  const DfaLink* link = candidate.link;
  if (!link) {
    // The end candidate's child continues at the node after the concept, in the mode stored for
    // it, with one continuation popped.
    candidate.child = xMake(returns->node, returns->mode, DfaReturns(returns->below));
    return candidate.child;
  }
  const DlgElement* element = link->getElement();
  // A property link gives its own mode to the next state; every other link gives the default mode.
  const PropertyMode childMode = element->isType(ElementKind::Property)
                            ? static_cast<const DlgProperty*>(element)->getProperty()
                            : DlgProperty::getDefaultProperty();
  if (element->isConcept()) {
    candidate.child = xEnterConcept(link, childMode);
  } else {
    candidate.child = xMake(link->getTarget(), childMode, returns);
  }
  return candidate.child;
}

DfaInstantiatorState* DfaInstantiatorState::xEnterConcept(const DfaLink* link, PropertyMode childMode) {
  const DlgConcept* concept = static_cast<const DlgConcept*>(link->getElement());
  DfaNode* conceptRoot = concept->getDfa().getRoot();
  // A concept free of cycles cannot be met inside itself: only the others need the stack walked.
  const bool entered = !concept->isCycleFree() && isEntered(concept, returns.get());
  // A concept without an automaton, or one already entered on this path, gives a state with a null
  // node: it has no candidates and is a dead end.
  if (!conceptRoot || entered) {
    return xMake(nullptr, mode, returns);
  }
  // The concept's automaton is walked in this state's mode; the link's target and `childMode` are
  // stored to take effect after the concept.
  return xMake(conceptRoot, mode, DfaReturns(link->getTarget(), childMode, concept, returns, pool));
}

void DfaInstantiatorState::advance(bool record) {
  Candidate& current = candidates.back();
  if (current.shared) {
    token = current.shared;
  } else {
    // The candidate's own item moves into `dropped`, so the token a path state shows stays valid
    // after the candidate is popped, until the next advance.
    dropped = std::move(current.own);
    token = dropped ? dropped.get() : &noItem;
  }
  // Clearing these makes a recorded candidate build its item again once it is restored.
  current.made = false;
  current.shared = nullptr;
  if (record) {
    unresolved.push_back(std::move(candidates.back()));
  } else {
    // Without recording, the candidate's subtree is freed; a recorded candidate keeps its child
    // for the next try.
    xFree(candidates.back().child);
  }
  candidates.pop_back();
}

void DfaInstantiatorState::keepFirstOnly() {
  for (std::size_t i = 0; i + 1 < candidates.size(); ++i) xFree(candidates[i].child);
  // Only the current candidate, at the back, stays.
  candidates.erase(candidates.begin(), candidates.end() - 1);
  token = xItemOf(candidates.back());
}

void DfaInstantiatorState::xRestoreUnresolved() {
  // Unresolved candidates were stored in the order they were tried; inserting them in reverse puts
  // the first tried at the back, where it is tried first again.
  candidates.insert(candidates.end(), std::make_move_iterator(unresolved.rbegin()),
                    std::make_move_iterator(unresolved.rend()));
  unresolved.clear();
  if (mode == PropertyMode::Random) shuffle(candidates);
  for (Candidate& candidate : candidates) {
    // End candidates have no item to build; marking them as made keeps `xMakeItem` from reading
    // their null link.
    candidate.made = !candidate.link;
    candidate.shared = nullptr;
  }
}

void DfaInstantiatorState::restoreUnresolved() {
  // The whole tree is restored through an explicit stack, the same way the destructor frees it.
  std::vector<DfaInstantiatorState*> pending{this};
  while (!pending.empty()) {
    DfaInstantiatorState* state = pending.back();
    pending.pop_back();
    state->xRestoreUnresolved();
    for (const Candidate& candidate : state->candidates) {
      if (candidate.child) pending.push_back(candidate.child);
    }
  }
}

}  // namespace Dialog
}  // namespace RZ
