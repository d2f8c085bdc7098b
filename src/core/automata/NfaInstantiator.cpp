// Answer instantiation over an NFA.
#include "core/automata/NfaInstantiator.h"

#include "core/automata/DfaInstantiator.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaInstantiatorState.h"
#include "core/automata/NfaNode.h"
#include "core/automata/WalkBound.h"
#include "core/elements/DlgProperty.h"
#include "platform/Log.h"

namespace RZ {
namespace Dialog {

namespace {
// Names the walk for WalkBound, both for the level that next and nextPathElements open and for
// each check of a path's length.
const char* const answerWalk = "answer";
}  // namespace

NfaInstantiator::NfaInstantiator() : automaton(nullptr), fresh(false), pending(false) {}

// reset sets fresh only when the automaton has a start node, so an automaton without one never
// gets a root.
NfaInstantiator::NfaInstantiator(NFA* automaton) : automaton(automaton), fresh(false), pending(false) { reset(); }

// Starts fresh and pending: the first xStart reaches the start through getNfa, which makes the
// automaton then.
NfaInstantiator::NfaInstantiator(DlgElement* element) : element(element), fresh(true), pending(true) {}

NfaInstantiator::~NfaInstantiator() = default;

void NfaInstantiator::reset() {
  // While pending, the union holds the element, so `automaton` must not be read; the start is not
  // checked, and xStart makes the automaton first.
  if (!pending && (!automaton || !automaton->getStart())) return;
  root.reset();
  fresh = true;
}

bool NfaInstantiator::xStart() {
  if (fresh) {
    // The root takes the default property mode and is expanded at once. It is marked as root so
    // that xTraverse can descend from it again after a dead end.
    root.reset(new NfaInstantiatorState(getNfa()->getStart(), DlgProperty::getDefaultProperty()));
    root->expand();
    root->setRoot(true);
    fresh = false;
  }
  return static_cast<bool>(root);
}

void NfaInstantiator::setNfa(NFA* other) {
  // pending is cleared before reset so that the union is read as the new automaton. Clearing root
  // and fresh first means an automaton without a start keeps no states of the previous one.
  automaton = other;
  pending = false;
  root.reset();
  fresh = false;
  reset();
}

NFA* NfaInstantiator::getNfa() const {
  if (pending) {
    NFA* made = new NFA(element, 0);
    made->addTerminal();
    // The made automaton overwrites the element in the union, and from now on the owner destroys
    // it like any other.
    automaton = made;
    pending = false;
  }
  return automaton;
}

void NfaInstantiator::destroyNfa() {
  root.reset();
  fresh = false;
  // Taken before pending is cleared: while pending it is null, whereas afterwards the element
  // would be read as an automaton.
  NFA* made = getMadeNfa();
  pending = false;
  automaton = nullptr;
  if (!made) return;
  made->destroy();
  delete made;
}

std::string NfaInstantiator::toString() const {
  // getNfa makes a pending automaton, so even listing it builds it.
  const NFA* made = getNfa();
  return made ? made->toString(false) : std::string();
}

bool NfaInstantiator::xTraverse(std::vector<NfaInstantiatorState*>& path) {
  // `work` is the stack of states whose choices are still to be advanced, and `path` is the states
  // of the path being walked. A passable state descends into its current child.
  root->clearDone();
  std::vector<NfaInstantiatorState*> work{root.get()};
  path.assign(1, root.get());
  NfaInstantiatorState* current = root.get();
  bool passable = current->instantiate();
  bool leaf = current->isLeaf();
  while (!work.empty()) {
    WalkBound::step();
    if (passable) {
      NfaInstantiatorState* child = current->getCurrentChild();
      if (!child) {
        KU_LOG_ERROR("Dialog.NfaInstantiator") << "Something went wrong, instantiation failed";
        return false;
      }
      path.push_back(child);
      WalkBound::checkPath(path.size(), WalkBound::longestPath, answerWalk);
      work.push_back(child);
      passable = child->instantiate();
      leaf = child->isLeaf();
      current = child;
      continue;
    }
    // Once a leaf is reached, every state on the path is popped and advanced with next(true),
    // while `path` keeps the answer. After a dead end each state leaves `path`, and only the root,
    // if it still instantiates, starts a new descent.
    NfaInstantiatorState* popped = work.back();
    work.pop_back();
    popped->next(leaf);
    current = popped;
    if (leaf) continue;
    path.pop_back();
    if (popped->isRoot() && popped->instantiate()) {
      passable = true;
      work.push_back(popped);
      path.push_back(popped);
    }
  }
  return leaf;
}

void NfaInstantiator::xCollect(const std::vector<NfaInstantiatorState*>& path, QList<OutputCommand>& items) {
  for (NfaInstantiatorState* state : path) {
    // takeItem empties the state, so the next walk does not collect a stale item.
    const OutputCommand item = state->takeItem();
    if (item.getType() != ItemType::None) items.append(item);
  }
}

bool NfaInstantiator::next(QList<OutputCommand>& items, bool withScope) {
  const WalkBound level(answerWalk);
  if (!xStart()) return false;
  const int sizeOnEntry = items.size();
  std::vector<NfaInstantiatorState*> path;
  bool reached = false;
  try {
    reached = xTraverse(path);
    xCollect(path, items);
  } catch (...) {
    // Past a bound: the states are left anywhere on their way, and the next answer starts afresh.
    reset();
    throw;
  }
  // A dead end also collects its items, so they are cut back to the size on entry.
  if (!reached || items.size() == sizeOnEntry) {
    items.erase(items.begin() + sizeOnEntry, items.end());
    return false;
  }
  if (withScope) items.append(OutputCommand(ItemType::Scope, QString("scope")));
  return true;
}

void NfaInstantiator::nextText(QString& text, bool withConceptValues) {
  QList<OutputCommand> items;
  next(items, true);
  QString answer = itemsToText(items, withConceptValues);
  // Tightens spaced punctuation, for example "don ' t" becomes "don't".
  answer.replace(" ' ", "'").replace(" - ", "-").replace(" : ", ":");
  text += answer;
}

bool NfaInstantiator::nextPathElements(QList<DlgElement*>& elements) {
  const WalkBound level(answerWalk);
  try {
    return xNextPathElements(elements);
  } catch (...) {
    reset();
    throw;
  }
}

bool NfaInstantiator::xNextPathElements(QList<DlgElement*>& elements) {
  while (xStart() && root->instantiate()) {
    QList<DlgElement*> found;
    std::vector<NfaInstantiatorState*> noted;
    bool whole = true;
    NfaInstantiatorState* state = root.get();
    // A state without a node (a concept met again inside itself), a loop-back node or a state
    // without a current child makes the path not whole.
    while (state && !state->isLeaf()) {
      if (!state->getNode() || state->getNode()->isLoopBack() || !state->hasCurrentChild()) {
        whole = false;
        break;
      }
      if (state->getNode()->getElement()) found.append(state->getNode()->getElement());
      noted.push_back(state);
      WalkBound::checkPath(noted.size(), WalkBound::longestPath, answerWalk);
      state = state->getCurrentChild();
    }
    // Advances like an odometer from the deepest state upward and stops at the first one that
    // still instantiates. For example, root→A→leaf, where A has one child: A runs out, the root
    // moves to B, and the next path is root→B. advance never wraps, so the listing ends.
    for (auto it = noted.rbegin(); it != noted.rend(); ++it) {
      (*it)->advance();
      if ((*it)->instantiate()) break;
    }
    if (whole) {
      elements.append(found);
      return true;
    }
    // When even the root gave no step, nothing was advanced, and looping would repeat the same
    // attempt.
    if (noted.empty()) return false;
  }
  return false;
}

}  // namespace Dialog
}  // namespace RZ
