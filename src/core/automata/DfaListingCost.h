// How many states a sentence listing makes to walk every path of an automaton, counted before the
// walk. A listing enters each concept it meets and walks the concept's automaton anew for every
// way into it, so its states are the nodes of the tree of the automaton's paths, concepts spelt
// out: a concept that names the level below twice, level after level, gives a tree whose size
// squares at every level while each automaton stays small. The count runs over each automaton
// once, in reverse order of its links, with the numbers of paths through the concepts and the
// sizes of their trees; it stops growing at the largest size_t. The counts of the concepts are
// kept from one call to the next, so the rules of one sentence file count each concept once.
#pragma once

#include "core/automata/DFA.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace RZ {
namespace Dialog {

class DlgConcept;

class DfaListingCost {
public:
  DfaListingCost() = default;

  /// The states a listing of every path of the automaton makes (0 without a root), or the largest
  /// size_t when they are more. A concept met again inside itself, which a listing does not enter,
  /// counts nothing. The concepts' automata must not change while this object is used.
  std::size_t statesToList(const DFA& automaton);

private:
  /// What a walk through one automaton makes: complete paths and the nodes of their tree.
  struct Cost {
    std::size_t paths = 0;  // ways from the root to an accepting node (an exit for a concept)
    std::size_t states = 0; // nodes of the tree of those ways, concepts spelt out
  };

  /// The cost of the automaton; every concept it names is counted already (or in progress).
  Cost xCost(const DFA& automaton) const;
  /// Counts the concepts that the automaton names, and those that they name, deepest first.
  void xCountConcepts(const DFA& automaton);

  std::unordered_map<const DlgConcept*, Cost> concepts;  // the cost of each concept counted
  std::unordered_set<const DlgConcept*> counting;        // concepts whose count is under way
};

}  // namespace Dialog
}  // namespace RZ
