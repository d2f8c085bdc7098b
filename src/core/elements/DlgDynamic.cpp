// A concept filled at run time.
#include "core/elements/DlgDynamic.h"

#include "core/automata/NFA.h"

namespace RZ {
namespace Dialog {

DlgDynamic::DlgDynamic(const QString& name) : DlgConcept(name), hasDfa(false), hasNfa(false) {}

void DlgDynamic::onDfaChanged(bool hasRoot) {
  hasDfa = hasRoot;
  // On a reset the nodes still held are freed. With a root, setDfa has already stored the
  // automaton.
  if (!hasRoot) dfa.destroy();
}

void DlgDynamic::onNfaChanged(bool hasStart) {
  hasNfa = hasStart;
  // An NFA with a start node, or no NFA, is kept. Only a startless one is destroyed, deleted and
  // cleared, so this class disposes of its own NFA on reset.
  if (hasStart || !nfa) return;
  nfa->destroy();
  delete nfa;
  nfa = nullptr;
}

bool DlgDynamic::isType(ElementKind kind) const { return kind == ElementKind::Dynamic; }

bool DlgDynamic::match(const QString& token) { return hasDfa && token.isEmpty(); }

OutputCommand DlgDynamic::instantiate() {
  // Unresolved until an NFA with a start node has been set.
  return OutputCommand(hasNfa ? ItemType::DynamicConcept : ItemType::Unresolved, text);
}

}  // namespace Dialog
}  // namespace RZ
