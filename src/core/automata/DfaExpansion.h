// The size of an automaton with its concepts spelt out: what a sentence listing walks. A listing
// enters each concept it meets and walks the concept's automaton as part of the pattern, so the
// automaton it walks holds, beside the pattern's own states, a copy of a concept's states for
// every link into the concept. A concept that names the level below twice, level after level,
// doubles that size at every level while each automaton stays small. The count runs over each
// automaton once, deepest concepts first, and stops growing at the largest size_t; the counts of
// the concepts are kept from one call to the next, so the rules of one sentence file count each
// concept once. The same walk notes, for each concept, the first concept below it (or itself)
// that was left without automaton (its definition passed the determinisation budget), through
// which a listing finds no path.
#pragma once

#include "core/automata/DFA.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
  /// The first of these concepts, or of those they name level after level, that has a
  /// definition but no automaton; null when every one has its automaton. Each concept is walked
  /// once for the object's life, as for countStates.
  const DlgConcept* findConceptWithoutAutomaton(const std::vector<const DlgConcept*>& named);

private:
  /// The states of the automaton; every concept it names is counted already (or under way).
  std::size_t xCount(const DFA& automaton) const;
  /// Counts the concepts of the list, and those that they name, deepest first.
  void xCountConcepts(std::vector<const DlgConcept*> pending);
  /// The first concept of the list that lacks its automaton or names one that does; every
  /// concept of the list is counted already.
  const DlgConcept* xFirstWithout(const std::vector<const DlgConcept*>& named) const;

  std::unordered_map<const DlgConcept*, std::size_t> concepts;  // the spelt-out states of each concept
  std::unordered_set<const DlgConcept*> counting;               // concepts whose count is under way
  std::unordered_map<const DlgConcept*, const DlgConcept*> without;  // each counted concept -> the first
                                                                     // concept without automaton it
                                                                     // reaches (itself included), or null
};

}  // namespace Dialog
}  // namespace RZ
