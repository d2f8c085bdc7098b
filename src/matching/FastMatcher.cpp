// The exact walk. A frame is one path waiting in the queue; it is walked one step (its links,
// its way out of a concept, its follow-up are queued) and its rules are filed at once. The queue
// is a heap of small ranks pointing at the frames, which wait in slots reused once walked.
#include "matching/FastMatcher.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElement.h"
#include "core/rules/MatchingResult.h"
#include "platform/Log.h"

#include <algorithm>
#include <numeric>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle fastLog = ku::log::addCategory("Dialog.FastMatcher.personalData");

/// Nodes with this many links or more have their word links looked up instead of tried in turn.
const int indexedLinkCount = 8;

int shortInputLimit = 5;
int longInputLimit = 10;

/// Every link index of the node, ascending.
void everyLink(const DfaNode* node, QVector<int>& links) {
  links.resize(node->getLinkCount());
  std::iota(links.begin(), links.end(), 0);
}

/// The first parameter of the element's output item, or "".
QString firstParameter(DlgElement* element) { return element->instantiate().getParameters().value(0); }

/// The input elements an element may take from `position`: an element takes at most one of them,
/// and the punctuation before (when it takes none) or after it comes along, however long the run.
QList<DlgElement*> inputWindow(const QList<DlgElement*>& elements, int position) {
  int end = position;
  auto skipPunctuation = [&] {
    while (end < elements.size() && elements[end]->isType(ElementKind::Punctuation)) ++end;
  };
  skipPunctuation();
  if (end < elements.size()) ++end;
  skipPunctuation();
  return elements.mid(position, end - position);
}

}  // namespace

struct FastMatcher::Frame {
  MatchPath path;
  bool atConcept;  // the path has just entered or left a concept
  int concepts;    // the memo's id of the path's entered concepts
  bool filed;      // the path's rules are filed once it is walked
};

struct FastMatcher::Rank {
  int position;    // the path's input position
  int textLength;  // the length of the path's input text
  int count;       // the path's count
  float cost;      // the path's cost
  long arrival;    // the number of frames queued before this one
  int slot;        // where the frame waits in `waiting`

  /// True when the frame of this rank is walked after the other's.
  bool operator<(const Rank& other) const {
    if (position != other.position) return position > other.position;
    if (textLength != other.textLength) return textLength < other.textLength;
    if (count != other.count) return count < other.count;
    if (cost != other.cost) return cost > other.cost;
    return arrival > other.arrival;
  }
};

FastMatcher::FastMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager)
    : Matcher(automaton, ruleManager), result(new MatchingResult()), branchLimit(false), dropLimit(false) {}

FastMatcher::~FastMatcher() = default;

bool FastMatcher::isExact() const { return true; }

void FastMatcher::setShortInputLimit(int words) { shortInputLimit = words; }
void FastMatcher::setLongInputLimit(int words) { longInputLimit = words; }
int FastMatcher::getShortInputLimit() { return shortInputLimit; }
int FastMatcher::getLongInputLimit() { return longInputLimit; }

boost::shared_ptr<MatchingResult> FastMatcher::match(const TokenizedSentence& sentence) {
  result.reset(new MatchingResult());
  MatchPath path;
  path.input = sentence;
  path.node = automaton.getRoot();
  checkInputLength(sentence.elements);
  walk(path);
  displayLog();
  return result;
}

bool FastMatcher::isInputConsumed(const MatchPath& path) const { return path.remaining() <= 0; }

bool FastMatcher::xTakeInput(DlgElement* element, const QList<DlgElement*>& window, int& taken, QString&,
                             QString& captured, float& distance) {
  QList<DlgElement*> left = window;  // shares the window's storage until an element takes from it
  if (!xMatchElement(element, left, captured, distance)) return false;
  taken = window.size() - left.size();
  return true;
}

QString FastMatcher::xCaptureValue(DlgElement*, const QString& captured) const { return captured; }

ku::log::Category* FastMatcher::logCategory() const { return fastLog; }

void FastMatcher::checkInputLength(const QList<DlgElement*>&) {}

bool FastMatcher::xMatchElement(DlgElement* element, QList<DlgElement*>& input, QString& captured, float& distance) {
  const bool ok = element->consume(input, captured, &distance);
  while (!input.isEmpty() && input.first()->isType(ElementKind::Punctuation)) {
    if (!captured.isEmpty()) captured += ' ';
    captured += input.first()->getText();
    input.removeFirst();
  }
  return ok;
}

bool FastMatcher::followUp(const MatchPath&, bool, MatchPath&) { return false; }

int FastMatcher::nextUsefulPosition(const MatchPath& path, int from) {
  const DfaNode* node = path.node;
  if (from >= path.input.elements.size()) return -1;
  if (!usesWordLinkIndex() || (node->isTerminal() && path.inConcept()) || xHasOtherLinks(node)) return from;
  return wordLinks.nextWordPosition(node, path.input.elements, from);
}

bool FastMatcher::xHasOtherLinks(const DfaNode* node) {
  for (int index : wordLinks.otherLinks(node)) {
    const DlgElement* element = node->getLink(index).getElement();
    if (!(element && element->isType(ElementKind::Open) && xRefusesOpenSlot(node))) return true;
  }
  return false;
}

bool FastMatcher::xRefusesOpenSlot(const DfaNode* node) const { return branchLimit && node->getLinkCount() > 1; }

bool FastMatcher::usesWordLinkIndex() const { return true; }

void FastMatcher::xChooseLinks(const DfaNode* node, const MatchPath& path, const QList<DlgElement*>& window,
                               QVector<int>& links) {
  if (node->getLinkCount() < indexedLinkCount) {
    everyLink(node, links);
    return;
  }
  xCandidateLinks(node, path, window, links);
}

void FastMatcher::xCandidateLinks(const DfaNode* node, const MatchPath&, const QList<DlgElement*>& window,
                                  QVector<int>& links) {
  if (!usesWordLinkIndex()) {
    everyLink(node, links);
    return;
  }
  wordLinks.candidates(node, window.isEmpty() ? nullptr : window.first(), links);
}

void FastMatcher::noteFiling(ModelRule* rule, const MatchPath& path, bool improves) {
  int& filed = filedPositions[rule];
  if (improves) {
    ties.remove(rule);
  } else if (path.position > filed) {
    ties.insert(rule, path);
  } else {
    return;
  }
  filed = path.position;
}

void FastMatcher::xRetakeTies() {
  for (auto it = ties.constBegin(); it != ties.constEnd(); ++it) retakePath(result, it.key(), it.value());
  ties.clear();
}

bool FastMatcher::xTriedBefore(const Frame& frame) {
  const MatchPath& path = frame.path;
  WalkMemo::State state;
  state.node = path.node;
  state.concepts = frame.concepts;
  state.textLength = path.input.text.size();
  state.atConcept = frame.atConcept;
  state.afterSlot = path.endsWithOpenSlot();
  state.exact = path.exact;
  state.priority = path.priority;
  state.context = path.context;
  return tries.tried(state, path.position, path.cost, path.count);
}

void FastMatcher::walk(const MatchPath& start) {
  tries.clear();
  ranks.clear();
  waiting.clear();
  freeSlots.clear();
  arrivals = 0;
  filedPositions.clear();
  ties.clear();
  xQueue(start, false, 0, false);
  while (!ranks.empty()) {
    std::pop_heap(ranks.begin(), ranks.end());
    const int slot = ranks.back().slot;
    ranks.pop_back();
    const Frame frame = std::move(waiting[slot]);
    freeSlots.push_back(slot);
    xWalkFrame(frame);
  }
  xRetakeTies();
}

void FastMatcher::xQueue(MatchPath path, bool atConcept, int concepts, bool filed) {
  const Rank rank{path.position, path.input.text.size(), path.count, path.cost, arrivals++, 0};
  Frame frame{std::move(path), atConcept, concepts, filed};
  if (freeSlots.empty()) {
    waiting.push_back(std::move(frame));
    ranks.push_back(rank);
    ranks.back().slot = waiting.size() - 1;
  } else {
    waiting[freeSlots.back()] = std::move(frame);
    ranks.push_back(rank);
    ranks.back().slot = freeSlots.back();
    freeSlots.pop_back();
  }
  std::push_heap(ranks.begin(), ranks.end());
}

void FastMatcher::xWalkFrame(const Frame& frame) {
  DfaNode* node = frame.path.node;
  if (node && !xTriedBefore(frame)) {
    const QList<DlgElement*> window = inputWindow(frame.path.input.elements, frame.path.position);
    QVector<int> links;
    xChooseLinks(node, frame.path, window, links);
    for (int index : links) xFollowLink(frame, window, node->getLink(index));
    if (node->isTerminal() && frame.path.inConcept()) {
      MatchPath out = frame.path;
      out.leaveConcept();
      xQueue(std::move(out), true, tries.leaveConcept(frame.concepts), true);
    }
    MatchPath later;
    if (followUp(frame.path, frame.atConcept, later)) xQueue(std::move(later), false, frame.concepts, false);
  }
  if (frame.filed && isInputConsumed(frame.path)) addResult(result, frame.path.node, frame.path, frame.path.score());
}

void FastMatcher::xFollowLink(const Frame& frame, const QList<DlgElement*>& window, const DfaLink& link) {
  DfaNode* node = frame.path.node;
  DfaNode* target = link.getTarget();
  DlgElement* element = link.getElement();
  if (!target || !target->isActive() || !element) return;
  if (element->isConcept()) {
    const DFA inner = static_cast<DlgConcept*>(element)->getDfa();
    if (!inner.getRoot()) return;
    MatchPath into = frame.path;
    into.enterConcept(inner.getRoot(), target, link.getEdge());
    xQueue(std::move(into), true, tries.enterConcept(frame.concepts, target), false);
    return;
  }
  QString captured;
  int taken = 0;
  QString text = frame.path.input.text;
  float distance = 0.0f;
  if (!xTakeInput(element, window, taken, text, captured, distance)) return;
  const bool open = element->isType(ElementKind::Open);
  if (open && xRefusesOpenSlot(node)) return;
  MatchPath next = frame.path;
  next.cost += distance;
  if (!open) ++next.count;
  if (element->isType(ElementKind::Priority))
    next.priority = true;
  else if (element->isType(ElementKind::Exact))
    next.exact = true;
  else if (element->isType(ElementKind::Context))
    next.context = firstParameter(element);
  // A run of open slots keeps its first step only: the others never show, and a long run
  // would make every path that walks it hold a step per word.
  const MatchPath& path = frame.path;
  if (!(open && path.endsWithOpenSlot() && isRepeatedSlot(element, path.steps.last().element)))
    next.steps.push(AlignmentStep(AlignmentOp::Match, element, captured, 0.0f));
  if (!captured.isEmpty() || element->isType(ElementKind::Affectation))
    recordCaptures(next, link.getEdge(), xCaptureValue(element, captured), true);
  next.node = target;
  next.position += taken;
  next.input.text = text;
  xQueue(std::move(next), false, frame.concepts, true);
}

void FastMatcher::displayLog() {
  if (result->isEmpty() || !ku::log::isEnabled(logCategory(), ku::log::Level::Info)) return;
  KU_LOG_INFO(logCategory()) << resultToString(result);
}

}  // namespace Dialog
}  // namespace RZ
