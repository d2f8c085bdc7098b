// Score, concept frames and capture numbers of a match path.
#include "matching/MatchPath.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

MatchPath::MatchPath()
    : cost(-1.0f), count(0), position(0), node(nullptr), priority(false), exact(false), before(nullptr) {}

int MatchPath::remaining() const { return input.elements.size() - position; }

bool MatchPath::isWildcardRule(int ruleId) const {
  for (const VariableHash& tags : wildcardTags) {
    if (tags.contains(ruleId)) return true;
  }
  return false;
}

void MatchPath::addWildcardTags(const VariableHash& tags) {
  // isSharedWith tests whether the two hashes share one implicitly shared body, so a run of steps
  // that copied the same tags is noted once, while an equal hash built apart is appended again.
  if (tags.isEmpty() || (!wildcardTags.isEmpty() && wildcardTags.last().isSharedWith(tags))) return;
  wildcardTags.append(tags);
}

float MatchPath::score() const { return scoreOf(cost, count); }

// Example: cost 0 and count 1 give 2 * 0.1 / 1.1, about 0.18; cost -1 and count 0 give 1.0. A
// lower score is better, and resultToString prints 1 minus it.
float MatchPath::scoreOf(float cost, int count) { return (cost + 2.0f) * 0.1f / (float(count) + 0.1f); }

void MatchPath::enterConcept(DfaNode* root, DfaNode* returnNode, const DfaEdge& edge) {
  // captureTags runs before the push, so a concept entered from inside another one inherits the
  // outer frame's tags whenever those are not empty.
  returnStack.push(ConceptFrame{returnNode, captureTags(edge)});
  node = root;
}

bool MatchPath::inConcept() const { return !returnStack.isEmpty(); }

namespace {

/// Marks the rules ending at the node, if any, as finished concepts.
void finishConcepts(const DfaNode* node, SharedStack<int>& finished) {
  if (!node) return;
  for (int id : node->getTerminals()) finished.push(id);
}

}  // namespace

void MatchPath::leaveConcept() {
  if (returnStack.isEmpty()) return;
  // The finished rules come from the node inside the concept, so they must be read before the node
  // is switched back.
  finishConcepts(node, finishedConcepts);
  node = returnStack.last().returnNode;
  returnStack.pop();
}

bool MatchPath::endsWithOpenSlot() const {
  const DlgElement* element = lastElement();
  return element && element->isType(ElementKind::Open);
}

const DlgElement* MatchPath::lastElement() const { return steps.isEmpty() ? before : steps.last().element; }

std::size_t MatchPath::Exit::tagBytes() const {
  // An empty vector counts as no heap; otherwise a header plus one VariableHash for each slot of
  // capacity, used or not.
  return wildcardTags.isEmpty() ? 0 : sizeof(QArrayData) + std::size_t(wildcardTags.capacity()) * sizeof(VariableHash);
}

MatchPath::Exit MatchPath::conceptExit() const {
  const DlgElement* last = steps.isEmpty() ? nullptr : steps.last().element;
  // The stacks are copied as they stand and the return stack is left out; the finished concepts
  // then gain the current node's rules, as leaveConcept would add them.
  Exit out{cost, count, position, priority, exact, input.text, context, steps, captures, finishedConcepts,
           wildcardTags, last};
  finishConcepts(node, out.finishedConcepts);
  return out;
}

void MatchPath::takeExit(const Exit& out, DfaNode* returnNode) {
  position = out.position;
  input.text = out.text;
  priority = out.priority;
  exact = out.exact;
  context = out.context;
  // Cost and count add up because the exit's walk began at 0; position, text, markers and context
  // are replaced outright.
  cost += out.cost;
  count += out.count;
  steps.pushAll(out.steps);
  captures.pushAll(out.captures);
  // Going through addWildcardTags keeps the rule that a run of shared tags is noted only once.
  for (const VariableHash& tags : out.wildcardTags) addWildcardTags(tags);
  finishedConcepts.pushAll(out.finishedConcepts);
  node = returnNode;
}

VariableHash MatchPath::captureTags(const DfaEdge& edge) const {
  if (!returnStack.isEmpty() && !returnStack.last().tags.isEmpty()) return returnStack.last().tags;
  return edge.getVariables();
}

}  // namespace Dialog
}  // namespace RZ
