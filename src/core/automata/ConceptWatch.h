// What a walk that lasts beyond one call keeps of the concepts its automaton enters: the concepts'
// change stamp when the walk began. A concept given a new automaton frees the old one's nodes, so
// a walk whose watch is no longer current must let go of every node it holds inside the concepts
// before going on.
#pragma once

#include "core/automata/DFA.h"

#include <cstdint>

namespace RZ {
namespace Dialog {

class ConceptWatch {
public:
  /// Watches nothing yet: never current.
  ConceptWatch() = default;

  /// Starts watching under the present change stamp.
  void watch();
  /// True once watch was called.
  bool isWatching() const { return watching; }
  /// True once watching and while no concept reachable from the automaton, through the concepts'
  /// own automata too, got another automaton. The concepts are walked only when some concept of
  /// the process changed since; when none of these did, the watch takes the present stamp.
  bool isCurrent(const DFA& automaton);

private:
  std::uint64_t seenAt = 0;  // the change stamp the watch holds to
  bool watching = false;
};

}  // namespace Dialog
}  // namespace RZ
