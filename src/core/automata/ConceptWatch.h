// What a walk that lasts beyond one call keeps of the concepts its automaton enters: each concept
// reachable from the automaton, through the concepts' own automata too, with the revision of the
// automaton the concept held when it was seen. A concept given a new automaton frees the old
// one's nodes, so a walk whose watch is no longer current must let go of every node it holds
// inside the concepts before going on.
#pragma once

#include "core/elements/DlgConcept.h"

#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

class ConceptWatch {
public:
  /// Watches nothing yet: never current.
  ConceptWatch() = default;

  /// Records the concepts reachable from the automaton and their revisions.
  void watch(const DFA& automaton);
  /// True once watch was called.
  bool isWatching() const { return watching; }
  /// True once watching and while no watched concept got another automaton.
  bool isCurrent() const {
    if (!watching) return false;
    for (const auto& seen : concepts)
      if (seen.first->getRevision() != seen.second) return false;
    return true;
  }

private:
  std::vector<std::pair<const DlgConcept*, int>> concepts;  // each concept once, with its revision
  bool watching = false;
};

}  // namespace Dialog
}  // namespace RZ
