// The concepts a walk enters and the automata they held.
#include "core/automata/ConceptWatch.h"

#include "core/elements/DlgConcept.h"

#include <unordered_set>

namespace RZ {
namespace Dialog {

namespace {

/// True when a concept reachable from the automaton, through the concepts' automata too, took a
/// change stamp later than `stamp`.
bool reachesConceptChangedAfter(const DFA& automaton, std::uint64_t stamp) {
  std::unordered_set<const DlgConcept*> seen;
  std::vector<const DlgConcept*> pending = automaton.getNamedConcepts();
  while (!pending.empty()) {
    const DlgConcept* concept = pending.back();
    pending.pop_back();
    if (!seen.insert(concept).second) continue;
    if (concept->getChangedAt() > stamp) return true;
    for (const DlgConcept* named : concept->getDfa().getNamedConcepts()) pending.push_back(named);
  }
  return false;
}

}  // namespace

void ConceptWatch::watch() {
  seenAt = DlgConcept::changeStamp();
  watching = true;
}

bool ConceptWatch::isCurrent(const DFA& automaton) {
  if (!watching) return false;
  const std::uint64_t now = DlgConcept::changeStamp();
  if (now == seenAt) return true;
  if (reachesConceptChangedAfter(automaton, seenAt)) return false;
  seenAt = now;
  return true;
}

}  // namespace Dialog
}  // namespace RZ
