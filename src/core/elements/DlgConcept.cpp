// A reference to a concept and the automata it holds.
#include "core/elements/DlgConcept.h"

#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"

#include <unordered_map>
#include <vector>
#include "value/AbandonedLoad.h"

namespace RZ {
namespace Dialog {

namespace {

// The counter behind changeStamp, shared by every concept; it starts at 1 so that a changedAt or
// loopFreeAt of 0 never equals a real stamp. Relaxed order is used because only the value is
// compared.
std::atomic<std::uint64_t> changes{1};  // 0 stays free to mean "never"

}  // namespace

DlgConcept::DlgConcept(const QString& name)
    : DlgElement(name), ruleId(-1), changedAt(0), loopFreeAt(0), nfa(nullptr) {}

DlgConcept::~DlgConcept() {
  // While an abandoned load is underway the DFA nodes are left alone; otherwise the concept frees
  // the nodes it owns.
  if (!AbandonedLoad::underway()) dfa.destroy();
}

NFA* DlgConcept::getNfa() const { return nfa; }

void DlgConcept::onDfaChanged(bool) {}

void DlgConcept::onNfaChanged(bool) {}

bool DlgConcept::setRuleId(int id) {
  ruleId = id;
  return true;
}

int DlgConcept::getRuleId() const { return ruleId; }

void DlgConcept::setDfa(const DFA& automaton) {
  // Handing over the same root keeps the nodes and the stamp. A different root frees the old nodes
  // and advances the shared stamp: fetch_add returns 5, so changedAt becomes 6. Every loopFreeAt
  // set under 5 then no longer matches, so isKnownLoopFree answers false for each concept.
  if (dfa.getRoot() != automaton.getRoot()) {
    dfa.destroy();
    changedAt = changes.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  dfa = automaton;
  onDfaChanged(dfa.getRoot() != nullptr);
}

DFA DlgConcept::getDfa() const { return dfa; }

std::uint64_t DlgConcept::changeStamp() { return changes.load(std::memory_order_relaxed); }

// An iterative depth-first walk over the concepts each automaton names. Concepts already marked
// loop-free under the present stamp are skipped without descending.
bool DlgConcept::isCycleFree() const {
  if (isKnownLoopFree()) return true;
  const std::uint64_t stamp = changeStamp();
  struct Frame {
    const DlgConcept* concept;
    std::vector<const DlgConcept*> named;
    std::size_t next;
  };
  // A concept met again while still true (on the stack) closes a cycle; one met again after it was
  // popped was already explored, so it is passed over.
  std::unordered_map<const DlgConcept*, bool> open;  // met in this walk: true while on the stack
  std::vector<Frame> stack{Frame{this, dfa.getNamedConcepts(), 0}};
  open[this] = true;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.named.size()) {
      open[top.concept] = false;
      stack.pop_back();
      continue;
    }
    const DlgConcept* next = top.named[top.next++];
    if (next->isKnownLoopFree()) continue;
    auto met = open.find(next);
    if (met != open.end()) {
      // On a cycle the walk stops at once and marks nothing.
      if (met->second) return false;  // back on the stack: a cycle
      continue;
    }
    open[next] = true;
    stack.push_back(Frame{next, next->dfa.getNamedConcepts(), 0});
  }
  // Each concept met is marked with the stamp read before the walk. If another automaton arrived
  // meanwhile, that stamp is already old, so the marks do not count.
  for (const auto& met : open) met.first->markLoopFree(stamp);
  return true;
}

void DlgConcept::setNfa(NFA* automaton) {
  nfa = automaton;
  onNfaChanged(nfa && nfa->getStart());
}

bool DlgConcept::isType(ElementKind kind) const { return kind == ElementKind::Concept; }

bool DlgConcept::match(const QString&) { return false; }

OutputCommand DlgConcept::instantiate() { return OutputCommand(ItemType::Concept, text); }

// The static_cast relies on the caller comparing only elements of the same kind.
bool DlgConcept::isEqual(const DlgElement* other) const {
  const DlgConcept* concept = static_cast<const DlgConcept*>(other);
  return text == concept->text && ruleId == concept->ruleId;
}

void DlgConcept::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                             const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
