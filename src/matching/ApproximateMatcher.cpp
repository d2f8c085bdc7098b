// The edit-distance table over the automaton. Each relaxation copies the whole source cell
// (steps, captures, markers passed, finished concepts) before adding its step, so a cell never
// keeps a flag of a path it no longer holds. A cell not held in a column costs infinitely much:
// with every cost setting at 0 or above, the cells of a column are all reached wherever every
// cell is kept, so this reads the table exactly as a full one.
#include "matching/ApproximateMatcher.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"
#include "core/rules/MatchingResult.h"
#include "platform/Log.h"

#include <algorithm>
#include <limits>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle approximateLog = ku::log::addCategory("Dialog.ApproximateMatcher.personalData");

float deletionSetting = 1.0f;
float insertionSetting = 1.0f;
float substitutionSetting = 1.0f;
float wildcardSetting = 0.0f;

const float unbounded = std::numeric_limits<float>::infinity();
/// Margin on the cost bound, so that float rounding of the final cost per count never files a
/// cell the bound dropped: relative, and absolute.
const double boundFactor = 1.01;
const double boundSlack = 0.01;

bool isOpen(const DlgElement* element) { return element->isType(ElementKind::Open); }

/// True for a link the visit extends a column along: an element and an active target.
bool isFollowed(const DfaLink& link) { return link.getElement() && link.getTarget() && link.getTarget()->isActive(); }

}  // namespace

ApproximateMatcher::ApproximateMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager,
                                       float threshold)
    : Matcher(automaton, ruleManager), wordCount(0), costBound(unbounded), threshold(threshold),
      result(new MatchingResult()) {}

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

bool ApproximateMatcher::resetsCost(DlgElement* element) {
  return insertionCost(element) == 0.0f && !element->match(QString());
}

boost::shared_ptr<MatchingResult> ApproximateMatcher::match(const TokenizedSentence& sentence) {
  table.clear();
  result.reset(new MatchingResult());
  input = sentence.elements;
  wordCount = input.size();
  if (input.isEmpty() || !automaton.getRoot()) return result;
  QList<DfaNode*> order = automaton.getSortedNodes();  // depth-first post-order, root last
  xFindBounds(order);
  xInitialColumn();
  std::reverse(order.begin(), order.end());
  for (DfaNode* node : order) xVisit(node);
  table.clear();
  if (!result->isEmpty() && ku::log::isEnabled(approximateLog, ku::log::Level::Info)) {
    KU_LOG_INFO(approximateLog) << resultToString(result);
  }
  return result;
}

void ApproximateMatcher::xFindBounds(const QList<DfaNode*>& order) {
  fullNodes.clear();
  for (DfaNode* node : order) {
    if (!node->isActive()) continue;
    for (const DfaLink& link : node->getLinks()) {
      if (!isFollowed(link)) continue;
      if (resetsCost(link.getElement()) || (link.getTarget() != node && fullNodes.contains(link.getTarget()))) {
        fullNodes.insert(node);
        break;
      }
    }
  }
  const bool growing = deletionSetting >= 0 && insertionSetting >= 0 && substitutionSetting >= 0 && wildcardSetting >= 0;
  costBound = unbounded;
  if (growing) {
    costBound = float((1.0 - double(threshold)) * xLongestCount(order) * boundFactor + boundSlack);
  }
}

int ApproximateMatcher::xLongestCount(const QList<DfaNode*>& order) const {
  QHash<const DfaNode*, int> counts;  // most counted elements on a way from the root
  int longest = 0;
  for (auto it = order.crbegin(); it != order.crend(); ++it) {
    const DfaNode* node = *it;
    if (!node->isActive()) continue;
    int count = counts.value(node);
    for (const DfaLink& link : node->getLinks()) {
      if (link.getTarget() == node && link.getElement() && !isOpen(link.getElement())) ++count;
    }
    if (node->isTerminal()) longest = std::max(longest, count);
    for (const DfaLink& link : node->getLinks()) {
      if (link.getTarget() == node || !isFollowed(link)) continue;
      int& reached = counts[link.getTarget()];
      reached = std::max(reached, count + (isOpen(link.getElement()) ? 0 : 1));
    }
  }
  return longest;
}

float ApproximateMatcher::xBound(const DfaNode* target) const {
  return fullNodes.contains(target) ? unbounded : costBound;
}

void ApproximateMatcher::xInitialColumn() {
  DfaNode* root = automaton.getRoot();
  const float bound = xBound(root);
  AlignmentColumn& column = table[root];
  if (!(0.0f < bound)) return;
  column.cell(0).cost = 0.0f;
  float total = 0.0f;
  for (int i = 0; i < wordCount; ++i) {
    DlgElement* word = input[i];
    const float cost = deletionCost(word);
    total += cost;
    if (total >= bound) return;  // the totals only grow from here
    MatchPath& cell = column.cell(i + 1);
    cell.cost = total;
    cell.steps.push(AlignmentStep(AlignmentOp::Del, nullptr, word->getText(), cost));
  }
}

void ApproximateMatcher::xVisit(DfaNode* node) {
  if (!node->isActive()) return;
  AlignmentColumn column = table.take(node);
  if (column.isEmpty()) return;
  for (const DfaLink& link : node->getLinks()) {
    if (link.getTarget() != node || !link.getElement()) continue;
    const AlignmentColumn before = column;
    xExtendColumn(before, column, link);
  }
  if (const MatchPath* last = column.reached(wordCount)) xTestFinal(node, *last);
  for (const DfaLink& link : node->getLinks()) {
    if (link.getTarget() == node || !isFollowed(link)) continue;
    xExtendColumn(column, table[link.getTarget()], link);
  }
}

void ApproximateMatcher::xExtendColumn(const AlignmentColumn& source, AlignmentColumn& target, const DfaLink& link) {
  DlgElement* element = link.getElement();
  const float bound = xBound(link.getTarget());
  const float ins = insertionCost(element);
  const bool zero = resetsCost(element);
  if (const MatchPath* start = source.reached(0)) {
    const float first = zero ? float(start->count + 2) : start->cost + ins;
    xRelaxCell(*start, target, 0, link, first, AlignmentStep(AlignmentOp::Ins, element, QString(), ins), true, bound);
  }
  // Past the source's cells only the deletions chained from a cell this call changed can change
  // anything: a target cell left as it was has already been extended by deletion.
  bool chained = false;
  for (int i = std::max(0, source.first() - 1); i < wordCount && (i < source.end() || chained); ++i) {
    DlgElement* word = input[i];
    const float sub = substitutionCost(element, word);
    const MatchPath* best = source.reached(i);
    float bestCost = best ? best->cost + sub : unbounded;
    AlignmentStep step(sub > 0 ? AlignmentOp::Sub : AlignmentOp::Match, element, word->getText(), sub);
    bool counted = true;
    const MatchPath* skipped = source.reached(i + 1);
    if (skipped && (!best || skipped->cost + ins < bestCost)) {
      best = skipped;
      bestCost = skipped->cost + ins;
      step = AlignmentStep(AlignmentOp::Ins, element, word->getText(), ins);
    }
    const MatchPath* before = target.reached(i);
    const float del = deletionCost(word);
    if (before && (!best || before->cost + del < bestCost)) {
      best = before;
      bestCost = before->cost + del;
      step = AlignmentStep(AlignmentOp::Del, element, word->getText(), del);
      counted = false;
    }
    chained = false;
    if (!best) continue;
    if (zero) bestCost = float(best->count + 2);
    chained = xRelaxCell(*best, target, i + 1, link, bestCost, step, counted, bound);
  }
}

bool ApproximateMatcher::xRelaxCell(const MatchPath& source, AlignmentColumn& target, int index, const DfaLink& link,
                                    float cost, const AlignmentStep& step, bool counted, float bound) {
  if (cost >= bound) return false;  // never filed, nor cheaper than a cell that can be
  const MatchPath* current = target.reached(index);
  if (current && !(cost < current->cost)) return false;
  DlgElement* element = link.getElement();
  MatchPath relaxed = source;  // copied before the target grows: the source may be one of its cells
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
  target.cell(index) = relaxed;
  return true;
}

void ApproximateMatcher::xTestFinal(DfaNode* node, const MatchPath& cell) {
  if (cell.count == 0 || cell.cost < 0) return;
  const float cost = cell.cost / float(cell.count);
  if (1.0f - cost > threshold) addResult(result, node, cell, cost);
}

}  // namespace Dialog
}  // namespace RZ
