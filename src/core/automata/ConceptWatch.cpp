// The concepts a walk enters and the automata they held.
#include "core/automata/ConceptWatch.h"

#include "core/automata/DfaStatePool.h"

#include <unordered_set>

namespace RZ {
namespace Dialog {

void ConceptWatch::watch(const DFA& automaton) {
  concepts.clear();
  watching = true;
  std::unordered_set<const DlgConcept*> seen;
  std::vector<const DlgConcept*> pending = DfaStatePool::namedConcepts(automaton.getRoot());
  while (!pending.empty()) {
    const DlgConcept* concept = pending.back();
    pending.pop_back();
    if (!seen.insert(concept).second) continue;
    concepts.emplace_back(concept, concept->getRevision());
    for (const DlgConcept* named : DfaStatePool::namedConcepts(concept->getDfa().getRoot())) pending.push_back(named);
  }
}

}  // namespace Dialog
}  // namespace RZ
