// The listing's states counted over the automata, deepest concepts first.
#include "core/automata/DfaListingCost.h"

#include "core/automata/DfaNode.h"
#include "core/automata/DfaVisitor.h"
#include "core/elements/DlgConcept.h"

#include <limits>
#include <vector>

namespace RZ {
namespace Dialog {

namespace {

const std::size_t most = std::numeric_limits<std::size_t>::max();

std::size_t add(std::size_t a, std::size_t b) { return a > most - b ? most : a + b; }

std::size_t multiply(std::size_t a, std::size_t b) { return a != 0 && b > most / a ? most : a * b; }

}  // namespace

std::size_t DfaListingCost::statesToList(const DFA& automaton) {
  if (!automaton.getRoot()) return 0;
  xCountConcepts(automaton);
  return add(1, xCost(automaton).states);  // the root's own state
}

void DfaListingCost::xCountConcepts(const DFA& automaton) {
  std::vector<const DlgConcept*> pending = automaton.getNamedConcepts();
  while (!pending.empty()) {
    const DlgConcept* concept = pending.back();
    if (concepts.count(concept) != 0) {
      pending.pop_back();
      continue;
    }
    if (counting.insert(concept).second) {
      // First met: the concepts it names are counted before it, it stays below them.
      for (const DlgConcept* named : concept->getDfa().getNamedConcepts()) {
        if (concepts.count(named) == 0 && counting.count(named) == 0) pending.push_back(named);
      }
      continue;
    }
    concepts[concept] = xCost(concept->getDfa());
    counting.erase(concept);
    pending.pop_back();
  }
}

DfaListingCost::Cost DfaListingCost::xCost(const DFA& automaton) const {
  // Each node after the nodes its links lead to: a link back to a node not yet counted (a loop,
  // which a listing does not follow) adds its own state and nothing beyond.
  class Counter : public DfaVisitor {
  public:
    explicit Counter(const std::unordered_map<const DlgConcept*, Cost>& concepts) : concepts(concepts) {}
    void visit(DfaNode* node) override {
      Cost cost;
      cost.paths = node->isTerminal() ? 1 : 0;
      for (const DfaLink& link : node->getLinks()) {
        if (link.getTarget() == node) continue;
        const auto known = costs.find(link.getTarget());
        const Cost after = known == costs.end() ? Cost() : known->second;
        const Cost through = xThrough(link.getElement());
        cost.paths = add(cost.paths, multiply(through.paths, after.paths));
        cost.states = add(cost.states, add(add(1, through.states), multiply(through.paths, after.states)));
      }
      costs[node] = last = cost;
    }
    Cost last;  // the cost of the node visited last: the root's once the walk is over

  private:
    /// The paths through the link's element and the states they make beyond the link's own.
    Cost xThrough(const DlgElement* element) const {
      Cost word;
      word.paths = 1;
      if (!element || !element->isConcept()) return word;
      const auto known = concepts.find(static_cast<const DlgConcept*>(element));
      if (known == concepts.end()) return Cost();
      // The concept's tree, then per exit the state that carries on after it.
      Cost concept = known->second;
      concept.states = add(concept.states, concept.paths);
      return concept;
    }

    const std::unordered_map<const DlgConcept*, Cost>& concepts;
    std::unordered_map<const DfaNode*, Cost> costs;
  } counter(concepts);
  automaton.visitDepthFirst(counter);
  return counter.last;
}

}  // namespace Dialog
}  // namespace RZ
