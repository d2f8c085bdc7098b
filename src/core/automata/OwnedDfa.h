// The single owner of a DFA a function builds for its own use: it frees the nodes on every way
// out of the scope, exceptions included, unless it has handed them over with release. Given the
// builder that made the automaton, it gives the nodes back to that builder instead, for its next
// automata to reuse.
#pragma once

#include "core/automata/DFA.h"
#include "core/automata/DfaBuilder.h"

namespace RZ {
namespace Dialog {

class OwnedDfa {
public:
  explicit OwnedDfa(const DFA& automaton) : automaton(automaton), maker(nullptr) {}
  /// Owns an automaton that the builder made; the builder must outlive this owner.
  OwnedDfa(const DFA& automaton, DfaBuilder& maker) : automaton(automaton), maker(&maker) {}
  ~OwnedDfa() {
    if (maker) maker->recycle(automaton);
    else automaton.destroy();
  }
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
  DFA automaton;      // empty once released
  DfaBuilder* maker;  // takes the nodes back; null: they are freed
};

}  // namespace Dialog
}  // namespace RZ
