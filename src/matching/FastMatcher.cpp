// The exact walk. A frame is one call of the walk: its path, the next link to try, and the branch
// just pushed, whose rules are filed once that branch's own walk is over (so results come in the
// order a recursive walk would give them).
#include "matching/FastMatcher.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElement.h"
#include "core/rules/MatchingResult.h"
#include "platform/Log.h"

#include <numeric>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle fastLog = ku::log::addCategory("Dialog.FastMatcher.personalData");

/// Input elements shown to an element at a time: one word and the punctuation after it fit.
const int inputWindow = 16;
/// Nodes with this many links or more have their word links looked up instead of tried in turn.
const int indexedLinkCount = 8;

int shortInputLimit = 5;
int longInputLimit = 10;

/// The first parameter of the element's output item, or "".
QString firstParameter(DlgElement* element) { return element->instantiate().getParameters().value(0); }

}  // namespace

struct FastMatcher::Frame {
  Frame(const MatchPath& path, bool atConcept)
      : path(path), atConcept(atConcept), window(path.input.elements.mid(path.position, inputWindow)) {}

  MatchPath path;
  bool atConcept;            // the path has just entered or left a concept
  int nextLink = 0;          // position in `links` of the next link to try
  QVector<int> links;        // indexes of the links of path.node to try, ascending
  bool linksChosen = false;  // `links` is filled
  QList<DlgElement*> window; // the next input elements, shown to every link's element
  bool exitTried = false;    // the way out of a finished concept was tried
  bool hasPending = false;   // `pending` waits to be filed
  MatchPath pending;         // the branch pushed last, filed after its walk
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

bool FastMatcher::followUp(const MatchPath&, bool, MatchPath&) const { return false; }

bool FastMatcher::usesWordLinkIndex() const { return true; }

void FastMatcher::xChooseLinks(const DfaNode* node, const QList<DlgElement*>& window, QVector<int>& links) {
  if (!usesWordLinkIndex() || node->getLinkCount() < indexedLinkCount) {
    links.resize(node->getLinkCount());
    std::iota(links.begin(), links.end(), 0);
    return;
  }
  wordLinks.candidates(node, window.isEmpty() ? nullptr : window.first(), links);
}

void FastMatcher::walk(const MatchPath& start) {
  std::vector<Frame> stack;
  stack.emplace_back(start, false);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.hasPending) {
      frame.hasPending = false;
      if (isInputConsumed(frame.pending))
        addResult(result, frame.pending.node, frame.pending, frame.pending.score());
      continue;
    }
    DfaNode* node = frame.path.node;
    if (node && !frame.linksChosen) {
      frame.linksChosen = true;
      xChooseLinks(node, frame.window, frame.links);
    }
    if (node && frame.nextLink < frame.links.size()) {
      xFollowLink(stack, node->getLink(frame.links[frame.nextLink++]));
      continue;
    }
    if (node && !frame.exitTried) {
      frame.exitTried = true;
      if (node->isTerminal() && frame.path.inConcept()) {
        MatchPath out = frame.path;
        out.leaveConcept();
        frame.pending = out;
        frame.hasPending = true;
        stack.emplace_back(out, true);
        continue;
      }
    }
    MatchPath next;
    if (node && followUp(frame.path, frame.atConcept, next)) {
      frame = Frame(next, false);
      continue;
    }
    stack.pop_back();
  }
}

void FastMatcher::xFollowLink(std::vector<Frame>& stack, const DfaLink& link) {
  Frame& frame = stack.back();
  DfaNode* node = frame.path.node;
  DfaNode* target = link.getTarget();
  DlgElement* element = link.getElement();
  if (!target || !target->isActive() || !element) return;
  if (element->isConcept()) {
    const DFA inner = static_cast<DlgConcept*>(element)->getDfa();
    if (!inner.getRoot()) return;
    MatchPath into = frame.path;
    into.enterConcept(inner.getRoot(), target, link.getEdge());
    stack.emplace_back(into, true);
    return;
  }
  QString captured;
  int taken = 0;
  QString text = frame.path.input.text;
  float distance = 0.0f;
  if (!xTakeInput(element, frame.window, taken, text, captured, distance)) return;
  const bool open = element->isType(ElementKind::Open);
  if (open && branchLimit && node->getLinkCount() > 1) return;
  MatchPath next = frame.path;
  next.cost += distance;
  if (!open) ++next.count;
  if (element->isType(ElementKind::Priority))
    next.priority = true;
  else if (element->isType(ElementKind::Exact))
    next.exact = true;
  else if (element->isType(ElementKind::Context))
    next.context = firstParameter(element);
  next.steps.push(AlignmentStep(AlignmentOp::Match, element, captured, 0.0f));
  if (!captured.isEmpty() || element->isType(ElementKind::Affectation))
    recordCaptures(next, link.getEdge(), xCaptureValue(element, captured), true);
  next.node = target;
  next.position += taken;
  next.input.text = text;
  frame.pending = next;
  frame.hasPending = true;
  stack.emplace_back(next, false);
}

void FastMatcher::displayLog() {
  if (result->isEmpty() || !ku::log::isEnabled(logCategory(), ku::log::Level::Info)) return;
  KU_LOG_INFO(logCategory()) << resultToString(result);
}

}  // namespace Dialog
}  // namespace RZ
