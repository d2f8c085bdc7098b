// The size of an automaton with its concepts spelt out: what a sentence listing walks. A listing
// enters each concept it meets and walks the concept's automaton as part of the pattern, so the
// automaton it walks holds, beside the pattern's own states, a copy of a concept's states for
// every link into the concept. A concept that names the level below twice, level after level,
// doubles that size at every level while each automaton stays small. The count runs over each
// automaton once, deepest concepts first, and stops growing at the largest size_t; the counts of
// the concepts are kept from one call to the next, so the rules of one sentence file count each
// concept once.
#pragma once

#include "core/automata/DFA.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace RZ {
namespace Dialog {

class DlgConcept;

class DfaExpansion {
public:
  DfaExpansion() = default;

  /// The states of the automaton with its concepts spelt out (0 without a root), or the largest
  /// size_t when they are more. A concept met again inside itself, which a listing does not
  /// enter, counts nothing. The concepts' automata must not change while this object is used.
  std::size_t countStates(const DFA& automaton);

private:
  /// The states of the automaton; every concept it names is counted already (or under way).
  std::size_t xCount(const DFA& automaton) const;
  /// Counts the concepts that the automaton names, and those that they name, deepest first.
  void xCountConcepts(const DFA& automaton);

  std::unordered_map<const DlgConcept*, std::size_t> concepts;  // the spelt-out states of each concept
  std::unordered_set<const DlgConcept*> counting;               // concepts whose count is under way
};

}  // namespace Dialog
}  // namespace RZ
