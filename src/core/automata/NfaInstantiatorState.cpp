// One node of the answer instantiation tree.
#include "core/automata/NfaInstantiatorState.h"

#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "core/automata/WalkBound.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgProperty.h"

#include <random>
#include <utility>

namespace RZ {
namespace Dialog {

NfaInstantiatorState::NfaInstantiatorState()
    : node(nullptr), root(false), done(false), expanded(false), index(0), mode(PropertyMode::Sequential) {}

// `returns` holds the successors to resume after leaving each entered concept's automaton, and
// `entered` holds those concepts, in the same order.
NfaInstantiatorState::NfaInstantiatorState(NfaNode* node, PropertyMode mode, const QList<NfaNode*>& returns,
                                           const QList<const DlgConcept*>& entered)
    : node(node), root(false), done(false), expanded(false), index(0), mode(mode), returns(returns),
      entered(entered) {}

NfaInstantiatorState::~NfaInstantiatorState() {
  // Deletes the tree iteratively: each state's children are taken before it is deleted, so no
  // destructor recurses.
  std::vector<NfaInstantiatorState*> pending;
  pending.swap(children);
  while (!pending.empty()) {
    NfaInstantiatorState* state = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), state->children.begin(), state->children.end());
    state->children.clear();
    delete state;
  }
}

PropertyMode NfaInstantiatorState::getMode() const {
  // A property node gives its children its own mode; any other node gives the default.
  const DlgElement* element = node ? node->getElement() : nullptr;
  if (element && element->isType(ElementKind::Property)) {
    return static_cast<const DlgProperty*>(element)->getProperty();
  }
  return DlgProperty::getDefaultProperty();
}

void NfaInstantiatorState::expand() {
  if (expanded) return;
  expanded = true;
  // A null node (a concept met again) gets no children; isLeaf is false for it, so it is a dead
  // end.
  if (!node) return;
  const int count = node->getNextCount();
  for (int i = 0; i < count; ++i) xMakeChild(node->getNextAt(i));
  // The end of a concept's automaton resumes at the successor saved on entry, and both stacks are
  // popped.
  if (count == 0 && !returns.isEmpty()) {
    xMakeChild(returns.last());
    children.back()->returns.removeLast();
    children.back()->entered.removeLast();
  }
  xShuffleChildren();
}

void NfaInstantiatorState::xMakeChild(NfaNode* successor) {
  WalkBound::step();
  // Three cases: no concept automaton with a start continues at the successor; a concept already
  // entered yields a null-node dead end; otherwise the child starts the concept's automaton and
  // pushes the successor and the concept.
  const PropertyMode childMode = getMode();
  const DlgElement* element = node->getElement();
  const DlgConcept* concept = element && element->isConcept() ? static_cast<const DlgConcept*>(element) : nullptr;
  const NFA* automaton = concept ? concept->getNfa() : nullptr;
  if (!automaton || !automaton->getStart()) {
    children.push_back(new NfaInstantiatorState(successor, childMode, returns, entered));
  } else if (entered.contains(concept)) {
    children.push_back(new NfaInstantiatorState(nullptr, childMode));
  } else {
    children.push_back(new NfaInstantiatorState(automaton->getStart(), childMode,
                                                QList<NfaNode*>(returns) << successor,
                                                QList<const DlgConcept*>(entered) << concept));
  }
}

void NfaInstantiatorState::xShuffleChildren() {
  if (mode != PropertyMode::Random) return;
  std::mt19937 engine{std::random_device{}()};
  // Fisher–Yates with a fresh seed. With three children, i=2 swaps with a draw in 0..2, then i=1
  // with a draw in 0..1.
  for (int i = int(children.size()) - 1; i > 0; --i) {
    std::uniform_int_distribution<int> draw(0, i);
    std::swap(children[i], children[draw(engine)]);
  }
}

bool NfaInstantiatorState::hasCurrentChild() const { return index >= 0 && index < int(children.size()); }

NfaInstantiatorState* NfaInstantiatorState::getCurrentChild() {
  if (!hasCurrentChild()) return nullptr;
  NfaInstantiatorState* child = children[index];
  // Children are made only for states reached on a walk.
  child->expand();
  return child;
}

bool NfaInstantiatorState::instantiate() {
  // A leaf has no current child, so it never passes. A loop-back node leaves an Unresolved item
  // and blocks, so its back link is never taken. A node without an element passes with no item.
  if (done || !hasCurrentChild() || !node) return false;
  if (node->isLoopBack()) {
    item = OutputCommand(ItemType::Unresolved, QString());
    return false;
  }
  DlgElement* element = node->getElement();
  if (!element) return true;
  item = element->instantiate();
  return item.getType() != ItemType::Unresolved;
}

void NfaInstantiatorState::advance() { ++index; }

void NfaInstantiatorState::restart() {
  // Random mode draws a new order each round, so no child repeats within a round.
  index = 0;
  xShuffleChildren();
}

void NfaInstantiatorState::next(bool leafReached) {
  // First mode after an answer returns to the first child every time.
  if (mode == PropertyMode::First && leafReached) {
    restart();
    return;
  }
  if (children.empty()) return;
  if (!leafReached) {
    bool allDone = true;
    for (const NfaInstantiatorState* child : children) allDone = allDone && child->done;
    // After a dead end the state is done when it no longer instantiates or when every child is
    // done.
    done = !instantiate() || allDone;
  }
  advance();
  // For example, with three children, index 2 advances to 3 and wraps to 0.
  if (index >= int(children.size())) restart();
}

void NfaInstantiatorState::clearDone() {
  std::vector<NfaInstantiatorState*> pending{this};
  while (!pending.empty()) {
    NfaInstantiatorState* state = pending.back();
    pending.pop_back();
    state->done = false;
    pending.insert(pending.end(), state->children.begin(), state->children.end());
  }
}

OutputCommand NfaInstantiatorState::takeItem() {
  OutputCommand taken = item;
  // Leaves a default item behind so that the same item is not collected twice.
  item = OutputCommand();
  return taken;
}

bool NfaInstantiatorState::isFirstMode() const { return mode == PropertyMode::First; }

// Requires a node, so a null-node dead end is never a leaf.
bool NfaInstantiatorState::isLeaf() const { return node && children.empty(); }

}  // namespace Dialog
}  // namespace RZ
