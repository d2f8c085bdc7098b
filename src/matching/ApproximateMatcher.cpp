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
    : Matcher(automaton, ruleManager), wordCount(0), threshold(threshold),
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

struct ApproximateMatcher::Counts {
  int fewest;  // counted elements of the shortest way from the root, self-loops aside
  int most;    // of the longest way, each self-loop of the node once
};

void ApproximateMatcher::xFindBounds(const QList<DfaNode*>& order) {
  bounds.clear();
  const bool growing = deletionSetting >= 0 && insertionSetting >= 0 && substitutionSetting >= 0 && wildcardSetting >= 0;
  if (!growing) return;
  QHash<const DfaNode*, int> resetSources;
  const QHash<const DfaNode*, Counts> counts = xCountElements(order, resetSources);
  for (DfaNode* node : order) {
    const auto counted = counts.constFind(node);
    if (counted == counts.constEnd()) continue;  // never reached: no cell
    float bound = node->isTerminal() ? xCostBound(counted->most) : 0.0f;
    for (const DfaLink& link : node->getLinks()) {
      if (link.getTarget() == node || !isFollowed(link)) continue;
      const float beyond = bounds.value(link.getTarget(), unbounded);
      if (!resetsCost(link.getElement()))
        bound = std::max(bound, beyond);
      else if (beyond == unbounded)
        bound = unbounded;
    }
    // A reset gives a cell its source's count + 2, at least the fewest counted there + 2.
    const auto reset = resetSources.constFind(node);
    if (reset != resetSources.constEnd() && float(std::min(reset.value(), counted->fewest) + 2) < bound)
      bound = unbounded;
    bounds.insert(node, bound);
  }
}

QHash<const DfaNode*, ApproximateMatcher::Counts> ApproximateMatcher::xCountElements(
    const QList<DfaNode*>& order, QHash<const DfaNode*, int>& resetSources) const {
  QHash<const DfaNode*, Counts> counts;
  counts.insert(automaton.getRoot(), Counts{0, 0});
  for (auto it = order.crbegin(); it != order.crend(); ++it) {
    const DfaNode* node = *it;
    const auto found = counts.find(node);
    if (found == counts.end() || !node->isActive()) continue;
    for (const DfaLink& link : node->getLinks()) {
      if (link.getTarget() == node && link.getElement() && !isOpen(link.getElement())) ++found->most;
    }
    const Counts at = found.value();
    for (const DfaLink& link : node->getLinks()) {
      if (!isFollowed(link)) continue;
      const DfaNode* target = link.getTarget();
      if (resetsCost(link.getElement())) {
        const auto source = resetSources.find(target);
        if (source == resetSources.end())
          resetSources.insert(target, at.fewest);
        else
          source.value() = std::min(source.value(), at.fewest);
      }
      if (target == node) continue;
      const int step = isOpen(link.getElement()) ? 0 : 1;
      const auto reached = counts.find(target);
      if (reached == counts.end()) {
        counts.insert(target, Counts{at.fewest + step, at.most + step});
      } else {
        reached->fewest = std::min(reached->fewest, at.fewest + step);
        reached->most = std::max(reached->most, at.most + step);
      }
    }
  }
  return counts;
}

float ApproximateMatcher::xCostBound(int count) const {
  return float((1.0 - double(threshold)) * count * boundFactor + boundSlack);
}

float ApproximateMatcher::xBound(const DfaNode* target) const { return bounds.value(target, unbounded); }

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
    xExtendColumn(before, column, link, true);
  }
  if (const MatchPath* last = column.reached(wordCount)) xTestFinal(node, *last);
  for (const DfaLink& link : node->getLinks()) {
    if (link.getTarget() == node || !isFollowed(link)) continue;
    xExtendColumn(column, table[link.getTarget()], link, false);
  }
}

void ApproximateMatcher::xExtendColumn(const AlignmentColumn& source, AlignmentColumn& target, const DfaLink& link,
                                       bool inPlace) {
  DlgElement* element = link.getElement();
  const float bound = xBound(link.getTarget());
  const float ins = insertionCost(element);
  const bool zero = resetsCost(element);
  const MatchPath* start = inPlace ? nullptr : source.reached(0);
  if (start) {
    const float first = zero ? float(start->count + 2) : start->cost + ins;
    xRelaxCell(*start, target, 0, link, first, AlignmentStep(AlignmentOp::Ins, element, QString(), ins), true, bound);
  }
  // Past the source's cells under the bound only the deletions chained from a cell this call
  // changed can change anything: a target cell left as it was has already been extended by
  // deletion.
  // A source cell at the target's bound or above only gives cells there too, which are dropped.
  auto live = [&](int i) {
    const MatchPath* cell = source.reached(i);
    return cell && cell->cost < bound ? cell : nullptr;
  };
  const std::pair<int, int> cheap = source.cheaperThan(bound);
  bool chained = false;
  for (int i = std::max(0, cheap.first - 1); i < wordCount && (i < cheap.second || chained); ++i) {
    const MatchPath* best = live(i);
    const MatchPath* skipped = inPlace ? nullptr : live(i + 1);
    if (!best && !skipped && !chained) continue;  // a deletion alone was tried when its cell was set
    DlgElement* word = input[i];
    const float sub = substitutionCost(element, word);
    float bestCost = best ? best->cost + sub : unbounded;
    AlignmentStep step(sub > 0 ? AlignmentOp::Sub : AlignmentOp::Match, element, word->getText(), sub);
    bool counted = true;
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
