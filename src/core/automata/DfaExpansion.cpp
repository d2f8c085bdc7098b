// The spelt-out states counted over the automata, deepest concepts first.
#include "core/automata/DfaExpansion.h"

#include "core/automata/DfaNode.h"
#include "core/automata/DfaVisitor.h"
#include "core/elements/DlgConcept.h"

#include <limits>
#include <vector>

namespace RZ {
namespace Dialog {

namespace {

const std::size_t most = std::numeric_limits<std::size_t>::max();

// The sum saturates: with a = most - 1 and b = 5, a > most - 5 holds, so the result stays at most
// instead of wrapping round.
std::size_t add(std::size_t a, std::size_t b) { return a > most - b ? most : a + b; }

}  // namespace

std::size_t DfaExpansion::countStates(const DFA& automaton) {
  xCountConcepts(automaton.getNamedConcepts());
  return xCount(automaton);
}

const DlgConcept* DfaExpansion::findConceptWithoutAutomaton(const std::vector<const DlgConcept*>& named) {
  xCountConcepts(named);
  return xFirstWithout(named);
}

const DlgConcept* DfaExpansion::xFirstWithout(const std::vector<const DlgConcept*>& named) const {
  for (const DlgConcept* concept : named) {
    const auto found = without.find(concept);
    if (found != without.end() && found->second) return found->second;
  }
  return nullptr;
}

void DfaExpansion::xCountConcepts(std::vector<const DlgConcept*> pending) {
  while (!pending.empty()) {
    const DlgConcept* concept = pending.back();
    // A concept may sit on the stack twice when two concepts name it; the copy found after it was
    // counted is just dropped.
    if (concepts.count(concept) != 0) {
      pending.pop_back();
      continue;
    }
    // Each concept is met twice on the stack: the first meeting marks it as under way and pushes
    // what it names; when the stack is back down to it, those are counted and it is counted
    // itself.
    if (counting.insert(concept).second) {
      // First met: the concepts it names are counted before it, it stays below them.
      for (const DlgConcept* named : concept->getDfa().getNamedConcepts()) {
        // Concepts under way are not pushed again, so a cycle A -> B -> A ends: B is counted while
        // A is under way, and `xCount` finds no count for A and adds nothing for it.
        if (concepts.count(named) == 0 && counting.count(named) == 0) pending.push_back(named);
      }
      continue;
    }
    const DFA& automaton = concept->getDfa();
    concepts[concept] = xCount(automaton);
    const bool unbuilt = concept->getNfa() && !automaton.getRoot();  // its definition passed the budget
    // Every concept it names is already in `without` by now, so the answer for this concept is
    // read from theirs and not walked again.
    without[concept] = unbuilt ? concept : xFirstWithout(automaton.getNamedConcepts());
    counting.erase(concept);
    pending.pop_back();
  }
}

std::size_t DfaExpansion::xCount(const DFA& automaton) const {
  class Counter : public DfaVisitor {
  public:
    explicit Counter(const std::unordered_map<const DlgConcept*, std::size_t>& concepts) : concepts(concepts) {}
    void visit(DfaNode* node) override {
      states = add(states, 1);
      for (const DfaLink& link : node->getLinks()) {
        const DlgElement* element = link.getElement();
        if (!element || !element->isConcept()) continue;
        const auto known = concepts.find(static_cast<const DlgConcept*>(element));
        // Each node counts 1, and each link into a counted concept adds that concept's whole
        // count: 3 nodes with one link into a 4-state concept give 3 + 4 = 7.
        if (known != concepts.end()) states = add(states, known->second);
      }
    }
    std::size_t states = 0;

  private:
    const std::unordered_map<const DlgConcept*, std::size_t>& concepts;
  } counter(concepts);
  automaton.visitBreadthFirst(counter);
  return counter.states;
}

}  // namespace Dialog
}  // namespace RZ
