// A concept filled at run time.
#include "core/elements/DlgDynamic.h"

#include "core/automata/NFA.h"

namespace RZ {
namespace Dialog {

namespace {
const int DynamicConceptItem = 48;  // item type of a filled dynamic concept
}  // namespace

DlgDynamic::DlgDynamic(const QString& name) : DlgConcept(name), hasDfa(false), hasNfa(false) {}

void DlgDynamic::onDfaChanged(bool hasRoot) {
  hasDfa = hasRoot;
  if (!hasRoot) dfa.destroy();
}

void DlgDynamic::onNfaChanged(bool hasStart) {
  hasNfa = hasStart;
  if (hasStart || !nfa) return;
  nfa->destroy();
  delete nfa;
  nfa = nullptr;
}

bool DlgDynamic::isType(int kind) const { return kind == ElementKind::Dynamic; }

bool DlgDynamic::match(const QString& token) { return hasDfa && token.isEmpty(); }

OutputCommand DlgDynamic::instantiate() {
  return OutputCommand(hasNfa ? DynamicConceptItem : ItemType::Unresolved, text);
}

}  // namespace Dialog
}  // namespace RZ
