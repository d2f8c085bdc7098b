// The edit-distance table over the automaton. Each relaxation copies the whole source cell
// (steps, captures, markers passed, finished concepts) before adding its step, so a cell never
// keeps a flag of a path it no longer holds. A cell not held in a column costs infinitely much:
// with every cost setting at 0 or above, the cells of a column are all reached wherever every
// cell is kept, so this reads the table exactly as a full one.
#include "matching/ApproximateMatcher.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/automata/GraphCycles.h"
#include "core/elements/DlgElement.h"
#include "core/rules/MatchingResult.h"
#include "platform/Log.h"

#include <algorithm>
#include <limits>
#include <numeric>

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
  result.reset(new MatchingResult());
  input = sentence.elements;
  wordCount = input.size();
  if (input.isEmpty() || !automaton.getRoot()) return result;
  xPlan();
  xFindBounds();
  finished.clear();
  for (int node : order) xVisit(node);
  xFileFinished();
  columns.clear();
  if (!result->isEmpty() && ku::log::isEnabled(approximateLog, ku::log::Level::Info)) {
    KU_LOG_INFO(approximateLog) << resultToString(result);
  }
  return result;
}

struct ApproximateMatcher::Counts {
  int fewest;  // counted elements of the shortest way from the root, self-loops aside; -1: the
               // node is not reached
  int most;    // of the longest way, each self-loop of the node once
};

void ApproximateMatcher::xPlan() {
  const NumberedNodes<DfaNode> graph({automaton.getRoot()}, [](DfaNode* node, const auto& visit) {
    for (const DfaLink& link : node->getLinks()) visit(link.getTarget());
  });
  nodes = graph.nodes;
  steps.clear();
  firstStep.clear();
  for (std::size_t source = 0; source < nodes.size(); ++source) {
    firstStep.push_back(int(steps.size()));
    for (const DfaLink& link : nodes[source]->getLinks()) {
      if (isFollowed(link))
        steps.push_back(Step{int(source), int(graph.numberOf(link.getTarget())), &link});
    }
  }
  const int count = int(nodes.size());
  firstStep.push_back(int(steps.size()));
  // The links into each node, by a counting sort of the links on their targets: it keeps the
  // sources' breadth-first order.
  firstArrival.assign(std::size_t(count) + 1, 0);
  pending.assign(std::size_t(count), 0);
  for (const Step& step : steps) {
    if (step.source == step.target) continue;
    ++firstArrival[std::size_t(step.target) + 1];
    ++pending[std::size_t(step.source)];
  }
  std::partial_sum(firstArrival.begin(), firstArrival.end(), firstArrival.begin());
  arrivals.resize(std::size_t(firstArrival.back()));
  std::vector<int> next(firstArrival.begin(), firstArrival.end() - 1);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].source != steps[i].target) arrivals[std::size_t(next[std::size_t(steps[i].target)]++)] = int(i);
  }
  // Topological order: a node once every node leading to it is placed, the latest one readied
  // first, so that a column is taken soon after it is made.
  std::vector<int> waiting(nodes.size());
  std::vector<int> ready;
  for (int node = count; node-- > 0;) {
    waiting[std::size_t(node)] = firstArrival[std::size_t(node) + 1] - firstArrival[std::size_t(node)];
    if (waiting[std::size_t(node)] == 0) ready.push_back(node);
  }
  order.clear();
  while (!ready.empty()) {
    const int node = ready.back();
    ready.pop_back();
    order.push_back(node);
    for (int i = firstStep[std::size_t(node)]; i < firstStep[std::size_t(node) + 1]; ++i) {
      const Step& step = steps[std::size_t(i)];
      if (step.target != node && --waiting[std::size_t(step.target)] == 0) ready.push_back(step.target);
    }
  }
  slotOf.assign(std::size_t(count), -1);
  columns.clear();
  freeSlots.clear();
}

void ApproximateMatcher::xFindBounds() {
  bounds.assign(nodes.size(), unbounded);
  const bool growing = deletionSetting >= 0 && insertionSetting >= 0 && substitutionSetting >= 0 && wildcardSetting >= 0;
  if (!growing) return;
  std::vector<int> resetSources;
  const std::vector<Counts> counts = xCountElements(resetSources);
  for (auto it = order.crbegin(); it != order.crend(); ++it) {
    const std::size_t node = std::size_t(*it);
    const Counts& counted = counts[node];
    if (counted.fewest < 0) continue;  // never reached: no cell
    float bound = nodes[node]->isTerminal() ? xCostBound(counted.most) : 0.0f;
    for (int i = firstStep[node]; i < firstStep[node + 1]; ++i) {
      const Step& step = steps[std::size_t(i)];
      if (std::size_t(step.target) == node) continue;
      const float beyond = bounds[std::size_t(step.target)];
      if (!resetsCost(step.link->getElement()))
        bound = std::max(bound, beyond);
      else if (beyond == unbounded)
        bound = unbounded;
    }
    // A reset gives a cell its source's count + 2, at least the fewest counted there + 2.
    const int reset = resetSources[node];
    if (reset >= 0 && float(std::min(reset, counted.fewest) + 2) < bound) bound = unbounded;
    bounds[node] = bound;
  }
}

std::vector<ApproximateMatcher::Counts> ApproximateMatcher::xCountElements(std::vector<int>& resetSources) const {
  std::vector<Counts> counts(nodes.size(), Counts{-1, -1});
  resetSources.assign(nodes.size(), -1);
  counts[0] = Counts{0, 0};
  for (const int node : order) {
    Counts& found = counts[std::size_t(node)];
    if (found.fewest < 0 || !nodes[std::size_t(node)]->isActive()) continue;
    const int first = firstStep[std::size_t(node)];
    const int end = firstStep[std::size_t(node) + 1];
    for (int i = first; i < end; ++i) {
      const Step& step = steps[std::size_t(i)];
      if (step.target == node && !isOpen(step.link->getElement())) ++found.most;
    }
    const Counts at = found;
    for (int i = first; i < end; ++i) {
      const Step& step = steps[std::size_t(i)];
      if (resetsCost(step.link->getElement())) {
        int& source = resetSources[std::size_t(step.target)];
        source = source < 0 ? at.fewest : std::min(source, at.fewest);
      }
      if (step.target == node) continue;
      const int counted = isOpen(step.link->getElement()) ? 0 : 1;
      Counts& reached = counts[std::size_t(step.target)];
      if (reached.fewest < 0) {
        reached = Counts{at.fewest + counted, at.most + counted};
      } else {
        reached.fewest = std::min(reached.fewest, at.fewest + counted);
        reached.most = std::max(reached.most, at.most + counted);
      }
    }
  }
  return counts;
}

float ApproximateMatcher::xCostBound(int count) const {
  return float((1.0 - double(threshold)) * count * boundFactor + boundSlack);
}

void ApproximateMatcher::xInitialColumn(AlignmentColumn& column) const {
  const float bound = bounds[0];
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

void ApproximateMatcher::xVisit(int node) {
  DfaNode* visited = nodes[std::size_t(node)];
  if (!visited->isActive()) return;
  const int slot = xTakeSlot();
  AlignmentColumn& column = columns[std::size_t(slot)];
  if (node == 0) xInitialColumn(column);
  // The sources a breadth-first walk meets before the node, its self-loops, then the sources it
  // meets after the node: what those bring wins no tie against what the self-loops made of the
  // earlier cells, and is taken over the self-loops once in its turn.
  const int end = firstArrival[std::size_t(node) + 1];
  int late = firstArrival[std::size_t(node)];
  for (; late < end && steps[std::size_t(arrivals[std::size_t(late)])].source < node; ++late) xTakeArrival(late, column);
  if (!column.isEmpty()) xExtendSelfLoops(node, column, nullptr);
  std::vector<int> changed;
  for (int a = late; a < end; ++a) xTakeArrival(a, column, &changed);
  if (!changed.empty()) xExtendSelfLoops(node, column, &changed);
  if (const MatchPath* last = column.reached(wordCount)) xTestFinal(node, *last);
  slotOf[std::size_t(node)] = slot;
  if (pending[std::size_t(node)] == 0 || column.isEmpty()) xDropColumn(node);
}

void ApproximateMatcher::xTakeArrival(int arrival, AlignmentColumn& column, std::vector<int>* changed) {
  const Step& step = steps[std::size_t(arrivals[std::size_t(arrival)])];
  const int from = slotOf[std::size_t(step.source)];
  if (from >= 0) xExtendColumn(columns[std::size_t(from)], column, *step.link, bounds[std::size_t(step.target)], changed);
  if (--pending[std::size_t(step.source)] == 0) xDropColumn(step.source);
}

void ApproximateMatcher::xExtendSelfLoops(int node, AlignmentColumn& column, std::vector<int>* only) {
  DfaNode* visited = nodes[std::size_t(node)];
  for (const DfaLink& link : visited->getLinks()) {
    if (link.getTarget() != visited || !link.getElement()) continue;
    AlignmentColumn before;
    if (!only) {
      before = column;
    } else {
      for (const int i : *only) {
        if (const MatchPath* cell = column.reached(i)) before.cell(i) = *cell;
      }
    }
    xExtendColumn(before, column, link, bounds[std::size_t(node)], only);
  }
}

int ApproximateMatcher::xTakeSlot() {
  if (freeSlots.empty()) {
    columns.emplace_back();
    return int(columns.size()) - 1;
  }
  const int slot = freeSlots.back();
  freeSlots.pop_back();
  return slot;
}

void ApproximateMatcher::xDropColumn(int node) {
  int& slot = slotOf[std::size_t(node)];
  if (slot < 0) return;
  columns[std::size_t(slot)].clear();
  freeSlots.push_back(slot);
  slot = -1;
}

void ApproximateMatcher::xExtendColumn(const AlignmentColumn& source, AlignmentColumn& target, const DfaLink& link,
                                       float bound, std::vector<int>* changed) {
  DlgElement* element = link.getElement();
  const float ins = insertionCost(element);
  const bool zero = resetsCost(element);
  if (const MatchPath* start = source.reached(0)) {
    const float first = zero ? float(start->count + 2) : start->cost + ins;
    if (xRelaxCell(*start, target, 0, link, first, AlignmentStep(AlignmentOp::Ins, element, QString(), ins), true, bound) &&
        changed)
      changed->push_back(0);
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
    const MatchPath* skipped = live(i + 1);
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
    if (chained && changed) changed->push_back(i + 1);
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

void ApproximateMatcher::xTestFinal(int node, const MatchPath& cell) {
  if (cell.count == 0 || cell.cost < 0 || !nodes[std::size_t(node)]->isTerminal()) return;
  const float cost = cell.cost / float(cell.count);
  if (1.0f - cost > threshold) finished.push_back(Finished{node, cell, cost});
}

void ApproximateMatcher::xFileFinished() {
  std::sort(finished.begin(), finished.end(), [](const Finished& a, const Finished& b) { return a.node < b.node; });
  for (const Finished& cell : finished) addResult(result, nodes[std::size_t(cell.node)], cell.cell, cell.score);
  finished.clear();
}

}  // namespace Dialog
}  // namespace RZ
