// The edit-distance table over the automaton. Each relaxation copies the whole source cell
// (steps, captures, markers passed, finished concepts) before adding its step, so a cell never
// keeps a flag of a path it no longer holds.
#include "matching/ApproximateMatcher.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"
#include "core/rules/MatchingResult.h"
#include "platform/Log.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle approximateLog = ku::log::addCategory("Dialog.ApproximateMatcher.personalData");

float deletionSetting = 1.0f;
float insertionSetting = 1.0f;
float substitutionSetting = 1.0f;
float wildcardSetting = 0.0f;

bool isOpen(const DlgElement* element) { return element->isType(ElementKind::Open); }

}  // namespace

ApproximateMatcher::ApproximateMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager,
                                       float threshold)
    : Matcher(automaton, ruleManager), wordCount(0), threshold(threshold), result(new MatchingResult()) {}

ApproximateMatcher::~ApproximateMatcher() = default;

void ApproximateMatcher::setDeletionCost(float cost) { deletionSetting = cost; }
void ApproximateMatcher::setInsertionCost(float cost) { insertionSetting = cost; }
void ApproximateMatcher::setSubstitutionCost(float cost) { substitutionSetting = cost; }
void ApproximateMatcher::setWildcardCost(float cost) { wildcardSetting = cost; }

float ApproximateMatcher::insertionCost(const DlgElement* element) {
  return element->getInsertWeight() != 0 ? insertionSetting : 0.0f;
}

float ApproximateMatcher::deletionCost(const DlgElement* word) {
  return word->getDeleteWeight() != 0 ? deletionSetting : 0.0f;
}

float ApproximateMatcher::substitutionCost(DlgElement* element, const DlgElement* word) {
  if (isOpen(element) || isOpen(word)) return wildcardSetting;
  return element->match(word->getText()) ? 0.0f : substitutionSetting;
}

boost::shared_ptr<MatchingResult> ApproximateMatcher::match(const TokenizedSentence& sentence) {
  table.clear();
  result.reset(new MatchingResult());
  input = sentence.elements;
  wordCount = input.size();
  if (input.isEmpty() || !automaton.getRoot()) return result;
  xInitialColumn();
  QList<DfaNode*> order = automaton.getSortedNodes();  // depth-first post-order, root last
  std::reverse(order.begin(), order.end());
  for (DfaNode* node : order) xVisit(node);
  if (!result->isEmpty() && ku::log::isEnabled(approximateLog, ku::log::Level::Info)) {
    KU_LOG_INFO(approximateLog) << resultToString(result);
  }
  return result;
}

void ApproximateMatcher::xInitialColumn() {
  Column column;
  MatchPath first;
  first.cost = 0.0f;
  column.append(first);
  float total = 0.0f;
  for (DlgElement* word : input) {
    const float cost = deletionCost(word);
    total += cost;
    MatchPath cell;
    cell.cost = total;
    cell.steps.push(AlignmentStep(AlignmentOp::Del, nullptr, word->getText(), cost));
    column.append(cell);
  }
  table.insert(automaton.getRoot(), column);
}

void ApproximateMatcher::xVisit(DfaNode* node) {
  if (!node->isActive()) return;
  Column column = table.value(node);
  if (column.isEmpty()) return;
  for (const DfaLink& link : node->getLinks()) {
    if (link.getTarget() != node || !link.getElement()) continue;
    const Column before = column;
    xExtendColumn(before, column, link);
  }
  table.insert(node, column);
  xTestFinal(node, column.last());
  for (const DfaLink& link : node->getLinks()) {
    DfaNode* target = link.getTarget();
    if (target == node || !target || !target->isActive() || !link.getElement()) continue;
    xExtendColumn(column, table[target], link);
  }
}

void ApproximateMatcher::xExtendColumn(const Column& source, Column& target, const DfaLink& link) {
  if (target.isEmpty()) {
    for (int i = 0; i <= wordCount; ++i) target.append(MatchPath());
  }
  DlgElement* element = link.getElement();
  const float ins = insertionCost(element);
  const bool zero = ins == 0.0f && !element->match(QString());
  const float first = zero ? float(source[0].count + 2) : source[0].cost + ins;
  xRelaxCell(source[0], target[0], link, first, AlignmentStep(AlignmentOp::Ins, element, QString(), ins), true);
  for (int i = 0; i < wordCount; ++i) {
    DlgElement* word = input[i];
    const float del = deletionCost(word);
    const float sub = substitutionCost(element, word);
    const MatchPath* best = &source[i];
    float bestCost = source[i].cost + sub;
    AlignmentStep step(sub > 0 ? AlignmentOp::Sub : AlignmentOp::Match, element, word->getText(), sub);
    bool counted = true;
    if (source[i + 1].cost + ins < bestCost) {
      best = &source[i + 1];
      bestCost = source[i + 1].cost + ins;
      step = AlignmentStep(AlignmentOp::Ins, element, word->getText(), ins);
    }
    if (target[i].cost >= 0 && target[i].cost + del < bestCost) {
      best = &target[i];
      bestCost = target[i].cost + del;
      step = AlignmentStep(AlignmentOp::Del, element, word->getText(), del);
      counted = false;
    }
    if (zero) bestCost = float(best->count + 2);
    xRelaxCell(*best, target[i + 1], link, bestCost, step, counted);
  }
}

void ApproximateMatcher::xRelaxCell(const MatchPath& source, MatchPath& target, const DfaLink& link, float cost,
                                    const AlignmentStep& step, bool counted) {
  if (source.cost < 0) return;  // no path has reached the source cell
  if (target.cost >= 0 && !(cost < target.cost)) return;
  DlgElement* element = link.getElement();
  MatchPath relaxed = source;
  relaxed.node = link.getTarget();
  relaxed.cost = cost;
  relaxed.steps.push(step);
  recordCaptures(relaxed, link.getEdge(), step.inputText(), true);
  if (counted && !isOpen(element)) ++relaxed.count;
  if (element->isType(ElementKind::Priority))
    relaxed.priority = true;
  else if (element->isType(ElementKind::Exact))
    relaxed.exact = true;
  else if (element->isType(ElementKind::Context))
    relaxed.context = element->instantiate().getParameters().value(0);
  target = relaxed;
}

void ApproximateMatcher::xTestFinal(DfaNode* node, const MatchPath& cell) {
  if (cell.count == 0 || cell.cost < 0) return;
  const float cost = cell.cost / float(cell.count);
  if (1.0f - cost > threshold) addResult(result, node, cell, cost);
}

}  // namespace Dialog
}  // namespace RZ
