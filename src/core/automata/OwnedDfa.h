// The single owner of a DFA a function builds for its own use: it frees the nodes on every way
// out of the scope, exceptions included, unless it has handed them over with release.
#pragma once

#include "core/automata/DFA.h"

namespace RZ {
namespace Dialog {

class OwnedDfa {
public:
  explicit OwnedDfa(const DFA& automaton) : automaton(automaton) {}
  ~OwnedDfa() { automaton.destroy(); }
  OwnedDfa(const OwnedDfa&) = delete;
  OwnedDfa& operator=(const OwnedDfa&) = delete;

  const DFA& get() const { return automaton; }
  /// Gives the automaton up to the caller, who frees it from then on.
  DFA release() {
    const DFA handed = automaton;
    automaton = DFA();
    return handed;
  }

private:
  DFA automaton;  // empty once released
};

}  // namespace Dialog
}  // namespace RZ
