// The single owner of an NFA a function builds or takes for its own use: it frees the automaton
// with its nodes on every way out of the scope, exceptions included.
#pragma once

#include "core/automata/NFA.h"

#include <memory>

namespace RZ {
namespace Dialog {

struct NfaDeleter {
  /// Nothing for a null automaton (a slot a model file left empty when it failed part-way).
  void operator()(NFA* automaton) const {
    if (!automaton) return;
    automaton->destroy();
    delete automaton;
  }
};

using OwnedNfa = std::unique_ptr<NFA, NfaDeleter>;

}  // namespace Dialog
}  // namespace RZ
