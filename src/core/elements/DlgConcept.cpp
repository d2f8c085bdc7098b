// A reference to a concept and the automata it holds.
#include "core/elements/DlgConcept.h"

#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "value/AbandonedLoad.h"

namespace RZ {
namespace Dialog {

namespace {

std::atomic<std::uint64_t> changes{1};  // 0 stays free to mean "never"

}  // namespace

DlgConcept::DlgConcept(const QString& name)
    : DlgElement(name), ruleId(-1), changedAt(0), loopFreeAt(0), nfa(nullptr) {}

DlgConcept::~DlgConcept() {
  if (!AbandonedLoad::underway()) dfa.destroy();
}

NFA* DlgConcept::getNfa() const { return nfa; }

void DlgConcept::onDfaChanged(bool) {}

void DlgConcept::onNfaChanged(bool) {}

bool DlgConcept::setRuleId(int id) {
  ruleId = id;
  return true;
}

int DlgConcept::getRuleId() const { return ruleId; }

void DlgConcept::setDfa(const DFA& automaton) {
  if (dfa.getRoot() != automaton.getRoot()) {
    dfa.destroy();
    changedAt = changes.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  dfa = automaton;
  onDfaChanged(dfa.getRoot() != nullptr);
}

DFA DlgConcept::getDfa() const { return dfa; }

std::uint64_t DlgConcept::changeStamp() { return changes.load(std::memory_order_relaxed); }

void DlgConcept::setNfa(NFA* automaton) {
  nfa = automaton;
  onNfaChanged(nfa && nfa->getStart());
}

bool DlgConcept::isType(ElementKind kind) const { return kind == ElementKind::Concept; }

bool DlgConcept::match(const QString&) { return false; }

OutputCommand DlgConcept::instantiate() { return OutputCommand(ItemType::Concept, text); }

bool DlgConcept::isEqual(const DlgElement* other) const {
  const DlgConcept* concept = static_cast<const DlgConcept*>(other);
  return text == concept->text && ruleId == concept->ruleId;
}

void DlgConcept::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                             const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
