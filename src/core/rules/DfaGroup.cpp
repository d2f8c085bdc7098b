// One language's compiled automata and its active-rule count.
#include "core/rules/DfaGroup.h"

namespace RZ {
namespace Dialog {

DfaGroup::DfaGroup() : activeCount(0) {}

DfaGroup::~DfaGroup() = default;

// Each off lowers the count even without an earlier on, so it can go below zero; isActive then
// stays false until enough rules come on.
void DfaGroup::onActivationChanged(bool active, const QString&, int) { activeCount += active ? 1 : -1; }

void DfaGroup::setDfa(ModelKind model, const DFA& automaton) {
  DFA& held = dfas[model];
  // operator[] adds an empty automaton for a new kind; giving the same root again keeps its nodes.
  if (held.getRoot() != automaton.getRoot()) held.destroy();
  held = automaton;
}

DFA DfaGroup::getDfa(ModelKind model) const { return dfas.value(model); }

void DfaGroup::destroy() {
  for (DFA& automaton : dfas) automaton.destroy();
}

bool DfaGroup::isActive() const { return activeCount > 0; }

}  // namespace Dialog
}  // namespace RZ
