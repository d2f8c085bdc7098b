// The checks of a whole model file that no single record can make.
#include "core/rules/LoadedModelCheck.h"

#include "core/automata/AddressIndex.h"
#include "core/automata/GraphCycles.h"
#include "core/elements/DlgConcept.h"
#include "core/rules/ModelRule.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace RZ {
namespace Dialog {

void LoadedModelCheck::noteRule(const ModelRule* rule) { rules.push_back(rule); }

void LoadedModelCheck::expectActive(const void* counted) {
  if (counted) expected.push_back(counted);
}

void LoadedModelCheck::noteCount(const void* counted, int count) { counts.emplace_back(counted, count); }

void LoadedModelCheck::noteConcept(const DlgConcept* concept) { concepts.push_back(concept); }

const char* LoadedModelCheck::findFault() const {
  if (hasRuleTooDeep()) return "sub-rule deeper than its level";
  if (hasCountOff()) return "activity count unlike the active rules";
  if (hasConceptCycle()) return "concepts that name one another in a cycle";
  return nullptr;
}

bool LoadedModelCheck::hasRuleTooDeep() const {
  std::vector<const ModelRule*> made = rules;
  std::stable_sort(made.begin(), made.end(),
                   [](const ModelRule* one, const ModelRule* other) { return one->getId() < other->getId(); });
  std::unordered_map<const ModelRule*, int> depths;  // rules under others: how many rules above them
  for (const ModelRule* rule : made) {
    const auto found = depths.find(rule);
    const int depth = found == depths.end() ? 0 : found->second;
    if (depth > rule->getLevel()) return true;
    for (const ModelRule* sub : rule->getSubRules()) {
      int& below = depths[sub];
      below = std::max(below, depth + 1);
    }
  }
  return false;
}

bool LoadedModelCheck::hasCountOff() const {
  std::vector<const void*> registered = expected;
  std::sort(registered.begin(), registered.end());
  for (const auto& counted : counts) {
    const auto range = std::equal_range(registered.begin(), registered.end(), counted.first);
    if (counted.second != range.second - range.first) return true;
  }
  return false;
}

bool LoadedModelCheck::hasConceptCycle() const {
  AddressIndex numbers;
  for (std::size_t i = 0; i < concepts.size(); ++i) numbers.add(concepts[i], int(i));
  std::vector<std::vector<std::size_t>> named(concepts.size());
  for (std::size_t i = 0; i < concepts.size(); ++i) {
    for (const DlgConcept* next : concepts[i]->getDfa().getNamedConcepts()) {
      const int number = numbers.find(next);
      if (number >= 0) named[i].push_back(std::size_t(number));
    }
  }
  return hasCycle(concepts.size(), [&named](std::size_t node, const auto& visit) {
    for (std::size_t next : named[node]) visit(next, true);
  });
}

}  // namespace Dialog
}  // namespace RZ
