// The exact walk. A frame is one call of the recursive walk: its path and how far its walk has
// gone (the next link to try, the exits of a concept it goes on with, the way out of a concept,
// the follow-up); a path's rules are filed when its frame is popped, once its own branches are
// walked. A concept's walk from one entry is a run of frames of its own on the same stack, above
// the frame that entered it; its first frame's end marks the walk done.
#include "matching/FastMatcher.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaLinkTable.h"
#include "core/automata/DfaNode.h"
#include "core/automata/WalkBound.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElement.h"
#include "core/elements/DlgWord.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "matching/WalkTurns.h"
#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <numeric>
#include <queue>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle fastLog = ku::log::addCategory("Dialog.FastMatcher.personalData");

/// Nodes with this many links or more have their word links looked up instead of tried in turn.
const int indexedLinkCount = 8;

/// A concept walk with this many exits or more has them looked up by position instead of tried in turn.
const int indexedExitCount = 8;

// A walk's exits move when their vector grows or is trimmed: moving them must not copy what they share.
static_assert(std::is_nothrow_move_constructible<MatchPath::Exit>::value, "exits must move without copying");

/// The records xGiveUpWalks looks at, at most, for each new concept walk.
const int lookedAtRecords = 8;

/// The Bloom filter of the concept walks given up: 2^23 bits (1 MB), two per walk.
const int givenUpBitsLog = 23;

/// A path of the root's automaton enters a concept that may take any number of words itself,
/// rather than going on with the exits of its walk from the entry, when a path inside stands in
/// at most this many stacks of concepts in any one concept below it, each told apart by the memo,
/// or in at most this many per input element (xDirectStacks). Levels that use the one below twice
/// with an open slot between cost alike either way at four stacks per element (128 stacks, 32
/// words); per entry, 10 times more at one stack per element, and 1.5 times less at eight.
const int directStacks = 16;
const int directStacksPerElement = 4;

/// The phonetic walk's elements are the characters of the utterance's key, two or three to a
/// word: one stack per character is about the four per word. Counted at four per character, 400
/// words of "bat" and "cod" (800 characters) made 2,048 stacks few, and the hungrier way, entering
/// directly, walked first: 13 s and 350 MB, where per entry walks it in 4.
const int directStacksPerCharacter = 1;

/// The word-skipping walk walks a concept once per entry first over inputs of at most this many
/// elements. Inside a concept a word may be dropped after any step, so one entry's walk may leave
/// the concept at every later position: its exits grow with the input, and all entries' exits with
/// its square. Over longer inputs each path enters the concept itself first, the memo telling
/// paths apart by their stack of entered concepts, whose number grows with the ways the concepts
/// use the ones below (2^depth for a concept using the one below once or twice in a row); where
/// the bound on paths stays loose, that is every stack. Neither measure is known beforehand, so
/// the other way joins in turns (xWalkInTurns).
const int perEntryInputLength = 64;

/// More words than any path could count: a loop in the automaton could count words without end.
const int unboundedWords = 1 << 29;

/// Words summed, `unboundedWords` at most.
int addWords(int words, int more) { return std::min(words + more, unboundedWords); }

int shortInputLimit = 5;
int longInputLimit = 10;
int conceptWalkLimit = 16384;
int directStackLimit = -1;
int unboundedPaths = 1024;
int stepsAlone = 256;

/// The links of the automata a word-skipping walk may visit (the root's and those of the concepts
/// it reaches) up to which it walks stepsAlone steps per input element alone; past them, as many
/// more per so many links more: half a step per link and per element. Such a walk may drop words
/// at every node, so that an ordinary one, which grows with its input and its script, takes a
/// seventh to a tenth of a step per link and per element (a 1,000-rule script of some 4,600 links
/// over 10 to 100 of its words): a script's size alone does not make the other way join. A large
/// script whose concepts make the walk grow faster waits for the other way as many steps longer.
/// The exact and phonetic walks take only the links that take a word, a fiftieth of a step per
/// link and per element on the same scripts, far within stepsAlone: their steps alone follow
/// the input alone.
const qint64 scriptLinks = 512;
FastMatcher::SkippingWalk skippingWalk = FastMatcher::SkippingWalk::InTurns;

/// Every link index of the node, ascending.
void everyLink(const DfaNode* node, QVector<int>& links) {
  links.resize(node->getLinkCount());
  std::iota(links.begin(), links.end(), 0);
}

/// A piece of text joined to a capture with a blank.
MatchPath::Capture joinedPiece(const QString& value) { return MatchPath::Capture{VariableHash(), 0, QString(), value, true}; }

/// The input text a path, or a concept's exit, has left.
const QString& textLeft(const MatchPath& path) { return path.input.text; }
const QString& textLeft(const MatchPath::Exit& exit) { return exit.text; }

/// The element of the last step of a path going on with the exit, `before` being the path's own
/// last element (the exit adds no step) or the walk's entry's.
const DlgElement* lastAfter(const MatchPath::Exit& exit, const DlgElement* before) {
  return exit.steps.isEmpty() ? before : exit.lastStep;
}

/// An exit of that cost and count where `at` (a path, or an exit) stands, with its markers, and
/// nothing gathered: what an exit about to be made is compared by.
template <typename Path>
MatchPath::Exit bareExit(const Path& at, float cost, int count) {
  return {cost, count, at.position, at.priority, at.exact, textLeft(at), at.context, {}, {}, {}, {}, nullptr};
}

/// The input's elements: its words, or the characters of its text when the walk reads that.
int inputLength(const TokenizedSentence& input, bool text) { return text ? input.text.size() : input.elements.size(); }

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
  Frame(MatchPath start, bool atConcept, int call, bool filed)
      : path(std::move(start)), atConcept(atConcept), call(call), filed(filed),
        filedPosition(path.position) {}

  /// Walks the same path again from a later input position.
  void goOn(MatchPath later) {
    path = std::move(later);
    nextLink = 0;
    links.clear();
    linksChosen = false;
    exitTried = false;
  }

  MatchPath path;
  bool atConcept;            // the path has just entered or left a concept
  int call;                  // the concept walk the path belongs to, or minus the id of the stack of
                             // concepts it entered itself (0: the root's, and no concept entered)
  bool filed;                // the path's rules are filed once its walk is over
  int filedPosition;         // the input position the path is filed with
  int nextLink = 0;          // position in `links` of the next link to try
  QVector<int> links;        // indexes of the links of path.node to try, ascending
  bool linksChosen = false;  // `links` is filled
  QList<DlgElement*> window; // the next input elements, shown to every link's element; set with `links`
  bool exitTried = false;    // the way out of a finished concept was tried
  bool first = false;        // the first frame of its concept walk
  int entered = 0;           // the concept walk whose exits the frame goes on with (0: none)
  int nextExit = 0;          // the next of those exits
  DfaNode* returnNode = nullptr;  // where those exits go on
};

FastMatcher::FastMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager)
    : Matcher(automaton, ruleManager), result(new MatchingResult()), branchLimit(false), dropLimit(false) {}

FastMatcher::~FastMatcher() = default;

bool FastMatcher::isExact() const { return true; }

void FastMatcher::setShortInputLimit(int words) { shortInputLimit = words; }
void FastMatcher::setLongInputLimit(int words) { longInputLimit = words; }
int FastMatcher::getShortInputLimit() { return shortInputLimit; }
int FastMatcher::getLongInputLimit() { return longInputLimit; }
void FastMatcher::setConceptWalkLimit(int walks) { conceptWalkLimit = std::max(walks, 1); }
int FastMatcher::getConceptWalkLimit() { return conceptWalkLimit; }
void FastMatcher::setDirectStackLimit(int stacks) { directStackLimit = stacks; }
int FastMatcher::getDirectStackLimit() { return directStackLimit; }
void FastMatcher::setUnboundedPaths(int paths) { unboundedPaths = std::max(paths, 0); }
int FastMatcher::getUnboundedPaths() { return unboundedPaths; }
void FastMatcher::setStepsAlone(int steps) { stepsAlone = steps; }
int FastMatcher::getStepsAlone() { return stepsAlone; }
void FastMatcher::setSkippingWalk(SkippingWalk walk) { skippingWalk = walk; }
FastMatcher::SkippingWalk FastMatcher::getSkippingWalk() { return skippingWalk; }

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

bool FastMatcher::followsUpAfterSlot() const { return false; }

bool FastMatcher::dropsWords() const { return false; }

std::unique_ptr<FastMatcher> FastMatcher::twin() const { return std::make_unique<FastMatcher>(automaton, ruleManager); }

bool FastMatcher::readsText() const { return false; }

int FastMatcher::stretchedInputLength() const { return 16; }

int FastMatcher::nextUsefulPosition(const MatchPath& path, int from) {
  const DfaNode* node = path.node;
  if (from >= path.input.elements.size()) return -1;
  if (!usesWordLinkIndex() || (node->isTerminal() && path.inConcept()) || xHasOtherLinks(node)) return from;
  return wordLinks.nextWordPosition(node, path.input.elements, from);
}

int FastMatcher::pastSlotTies(const MatchPath& walked, int next) {
  // Why going on from `last` files the same result. From each position q skipped, the node's one
  // move is the "*" taking the word at q into `target` at q + 1 at no distance (none of the
  // node's word links can take the word, no way out of a concept is open), in the state `walked`
  // took it in from its own position. Where the target leaves a concept, its loop is never
  // stretched, and `walked` went through it one step at a time, at no distance, to every position
  // up to `last`: the path from q stands where a path as good stood, and the memo skips it. Else
  // that path files the target's rules at the cost and count `walked` filed them at, a tie (a
  // result keeps a rule's score only when strictly better, and this walk files a path whatever
  // input is left); no word link of the target can take the word there, no word is dropped after
  // a slot; the loop, when not refused, takes the word at no distance and is stretched, as more
  // than stretchedInputLength() elements are left, to the same next word position of the target,
  // over the same run of one-element steps at no distance as from the position after `walked`'s
  // first step: it lands at the node, state, position, cost and count the path from `walked`
  // landed at, already walked (or dominated), which the memo would skip, filing a tie again. A
  // later path that finds a skipped position untried is dominated by `walked` (same node and
  // state, cost no lower, count no higher), so whatever it walks from there can only file ties
  // or worse scores.
  const int at = walked.position;
  const QList<DlgElement*>& input = walked.input.elements;
  const DfaNode* node = walked.node;
  if (next != at + 1 || !usesWordLinkIndex() || followsUpAfterSlot()) return next;
  if (input.size() - next <= stretchedInputLength() || (node->isTerminal() && walked.inConcept())) return next;
  const int slotIndex = xSoleStarLink(node);
  if (slotIndex < 0 || xRefusesOpenSlot(node)) return next;
  const DfaLink& link = node->getLink(slotIndex);
  const DfaNode* target = link.getTarget();
  if (!target || target == node || !target->isActive()) return next;
  const int loopIndex = xSoleStarLink(target);
  if (loopIndex < 0 || target->getLink(loopIndex).getTarget() != target) return next;
  const bool loops = !xRefusesOpenSlot(target);
  const bool leaves = target->isTerminal() && walked.inConcept();
  if (leaves && !loops) return next;
  int last = std::min(xNextUnevenStep(xSharedSlot(link.getElement()), input, at), input.size() - 1);
  const int nodeWord = wordLinks.nextWordPosition(node, input, next);
  if (nodeWord >= 0) last = std::min(last, nodeWord);
  if (loops) last = std::min(last, xNextUnevenStep(xSharedSlot(target->getLink(loopIndex).getElement()), input, next));
  if (!leaves) {
    last = std::min(last, input.size() - 1 - stretchedInputLength());
    const int targetWord = wordLinks.nextWordPosition(target, input, next + 1);
    if (targetWord >= 0) last = std::min(last, targetWord - 1);
  }
  return std::max(last, next);
}

int FastMatcher::xSoleStarLink(const DfaNode* node) {
  const QVector<int>& others = wordLinks.otherLinks(node);
  if (others.size() != 1) return -1;
  const DlgElement* element = node->getLink(others.first()).getElement();
  return element && element->isType(ElementKind::Open) && isRepeatedSlot(element, element) ? others.first() : -1;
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

void FastMatcher::xChooseLinks(Frame& frame) {
  frame.linksChosen = true;
  frame.window = inputWindow(frame.path.input.elements, frame.path.position);
  const DfaNode* node = frame.path.node;
  if (node->getLinkCount() < indexedLinkCount) {
    everyLink(node, frame.links);
    return;
  }
  xCandidateLinks(node, frame.path, frame.window, frame.links);
}

void FastMatcher::xCandidateLinks(const DfaNode* node, const MatchPath&, const QList<DlgElement*>& window,
                                  QVector<int>& links) {
  if (!usesWordLinkIndex()) {
    everyLink(node, links);
    return;
  }
  wordLinks.candidates(node, window.isEmpty() ? nullptr : window.first(), links);
}

template <typename Path>
WalkMemo::State FastMatcher::memoState(const DfaNode* node, int call, bool atConcept, const Path& path,
                                       const DlgElement* last) const {
  WalkMemo::State state;
  state.node = node;
  state.call = call;
  state.textLength = readsText() ? path.position : textLeft(path).size();  // what memoPosition does not show
  state.atConcept = atConcept;
  state.afterSlot = last && last->isType(ElementKind::Open);
  state.exact = path.exact;
  state.priority = path.priority;
  state.context = path.context;
  return state;
}

template <typename Path>
int FastMatcher::memoPosition(const Path& path) const {
  return readsText() ? -textLeft(path).size() : path.position;
}

bool FastMatcher::xTried(const MatchPath& path, const DfaNode* node, int call, bool atConcept) {
  const WalkMemo::State state = memoState(node, call, atConcept, path, path.lastElement());
  return tries.tried(state, memoPosition(path), path.cost, path.count);
}

void FastMatcher::walk(const MatchPath& start) {
  LinkPool pool;  // the links of this walk's paths and exits, all dropped before it goes
  LinkPool::Use use(pool);
  std::unique_ptr<FastMatcher> other;  // gone, with its links, before the pool
  try {
    xWalkInTurns(start, other);
  } catch (...) {
    xClearWalk();
    throw;
  }
  xClearWalk();
}

void FastMatcher::xWalkInTurns(const MatchPath& start, std::unique_ptr<FastMatcher>& other) {
  // The word-skipping walk walks concepts per entry or by path; the exact and phonetic walks enter
  // a concept that may take any number of words directly below few stacks, or per entry, and the
  // other way round is the other way: each files the same result and is, on some scripts, a
  // hundred times dearer than the other, with nothing known beforehand to tell which (WalkTurns).
  bool perEntry = !dropsWords() || start.input.elements.size() <= perEntryInputLength;
  if (dropsWords() && skippingWalk != SkippingWalk::InTurns) perEntry = skippingWalk == SkippingWalk::PerEntry;
  xStartWalk(start, perEntry, false);
  auto way = [](FastMatcher& walk) {
    return WalkTurns::Way{[&walk](qint64 steps) { return walk.xWalkSteps(steps); }, [&walk] { return walk.xHeldBytes(); },
                          [&walk] { walk.xGiveUpIdleWalks(); }};
  };
  auto join = [&] {
    other = twin();
    other->noSpace = noSpace;
    other->branchLimit = branchLimit;
    other->dropLimit = dropLimit;
    other->xStartWalk(start, dropsWords() ? !perEntry : perEntry, !dropsWords());
    return way(*other);
  };
  const bool forced = dropsWords() ? skippingWalk != SkippingWalk::InTurns : directStackLimit >= 0;
  const qint64 counted = std::max(inputLength(start.input, readsText()), perEntryInputLength);
  // The automata are measured only once a walk has walked the steps alone of a small script: a
  // short walk over a large script would pay more for the measure than for its steps.
  qint64 links = 0;  // xAutomataLinks, once measured
  auto alone = [&](qint64 walked) {
    if (forced || stepsAlone < 0) return qint64(-1);
    const qint64 small = stepsAlone * counted;
    if (walked < small || !dropsWords()) return small;
    if (links == 0) links = std::max(xAutomataLinks(), scriptLinks);
    return small * links / scriptLinks;
  };
  if (WalkTurns::walk(way(*this), alone, [this] { return metOtherWay; }, join)) result = other->result;
}

qint64 FastMatcher::xAutomataLinks() const {
  // Read from the links themselves: a node's link table is made on first use, and making every
  // node's would cost the walk more than its steps.
  qint64 links = 0;
  std::unordered_set<const DfaNode*> seen{automaton.getRoot()};
  std::vector<const DfaNode*> next{automaton.getRoot()};
  auto reach = [&](const DfaNode* node) {
    if (node && seen.insert(node).second) next.push_back(node);
  };
  while (!next.empty()) {
    const DfaNode* node = next.back();
    next.pop_back();
    links += node->getLinkCount();
    for (int index = 0; index < node->getLinkCount(); ++index) {
      const DfaLink& link = node->getLink(index);
      const DlgElement* element = link.getElement();
      if (element && element->isConcept()) reach(static_cast<const DlgConcept*>(element)->getDfa().getRoot());
      reach(link.getTarget());
    }
  }
  return links;
}

std::size_t FastMatcher::xHeldBytes() const {
  return tries.bytes() + frames.capacity() * sizeof(Frame) + conceptWalks.size() * sizeof(ConceptWalk) + walkBytes;
}

void FastMatcher::xClearWalk() {
  frames.clear();
  metOtherWay = false;
  walkBytes = 0;
  tries.clear();
  slotSteps.clear();
  slotRuns.clear();
  runTexts.clear();
  sharedSlots.clear();
  unevenSteps.clear();
  conceptWalks.clear();
  freeWalks.clear();
  walkCount = 0;
  walkHand = 0;
  givenUp = {};
  walksAt.clear();
  startsWithSlot.clear();
  startPositions.clear();
  stacksBelow.clear();
  conceptLinks.clear();
}

void FastMatcher::xStartWalk(const MatchPath& start, bool perEntry, bool past) {
  conceptsPerEntry = perEntry;
  pastLimit = past;
  stacksEnteredDirectly = xDirectStacks(start.input);
  boundsPaths = xBoundsPaths(start.input.elements);
  frames.emplace_back(start, false, 0, false);
}

bool FastMatcher::xWalkSteps(qint64 steps) {
  for (; steps > 0 && !frames.empty(); --steps) {
    Frame& frame = frames.back();
    DfaNode* node = frame.path.node;
    if (!node) {
      xFinish(frames);
      continue;
    }
    if (!frame.linksChosen) {
      if (xCannotImprove(frame.path, node, frame.call) || xTried(frame.path, node, frame.call, frame.atConcept)) {
        xFinish(frames);
        continue;
      }
      xChooseLinks(frame);
    }
    if (frame.entered && xFollowExit(frames)) continue;
    if (frame.nextLink < frame.links.size()) {
      xFollowLink(frames, frame.links[frame.nextLink++]);
      continue;
    }
    if (!frame.exitTried) {
      frame.exitTried = true;
      if (node->isTerminal() && frame.path.inConcept()) {
        if (frame.call < 0) {
          xLeaveDirectly(frames);
          continue;
        }
        xAddExit(frame.call, frame.path);
      }
    }
    MatchPath later;
    if (followUp(frame.path, frame.atConcept, later)) {
      frame.goOn(std::move(later));
      continue;
    }
    xFinish(frames);
  }
  return frames.empty();
}

void FastMatcher::xFinish(std::vector<Frame>& stack) {
  Frame& frame = stack.back();
  if (frame.first) {
    // Only the frames of this walk, all popped now, ask about the states of its number.
    tries.closeScope();
    xMarkRuns(conceptWalks[frame.call - 1]);
  }
  if (frame.filed) {
    frame.path.position = frame.filedPosition;
    if (isInputConsumed(frame.path)) addResult(result, frame.path.node, frame.path, frame.path.score());
  }
  stack.pop_back();
}

void FastMatcher::xFollowLink(std::vector<Frame>& stack, int index) {
  Frame& frame = stack.back();
  DfaNode* node = frame.path.node;
  const DfaLink& link = node->getLink(index);
  DfaNode* target = link.getTarget();
  DlgElement* element = link.getElement();
  if (!target || !target->isActive() || !element) return;
  if (element->isConcept()) {
    metOtherWay = metOtherWay || dropsWords();
    if (xEntersDirectly(frame, element)) {
      xEnterDirectly(stack, index);
    } else {
      xEnterConcept(stack, index);
    }
    return;
  }
  QString captured;
  int taken = 0;
  QString text = frame.path.input.text;
  float distance = 0.0f;
  if (!xTakeInput(element, frame.window, taken, text, captured, distance)) return;
  // Back to the same node having taken nothing, the path would stand where it stood with one
  // step more, and be followed round again without end.
  if (target == node && taken == 0 && text.size() == frame.path.input.text.size()) return;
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
  if (!(open && isRepeatedSlot(element, path.lastElement())))
    next.steps.push(AlignmentStep(AlignmentOp::Match, element, captured, 0.0f));
  QString value = xCaptureValue(element, captured);
  next.node = target;
  next.position += taken;
  next.input.text = text;
  if (open && xMayStretchSlot(frame, index)) {
    const bool stored = !next.captureTags(link.getEdge()).isEmpty();  // else the value is not kept
    xStretchSlot(element, next, stored ? &value : nullptr);
  }
  if (!captured.isEmpty() || element->isType(ElementKind::Affectation)) recordCaptures(next, link.getEdge(), value, true);
  const int call = frame.call;
  stack.emplace_back(std::move(next), false, call, true);
}

void FastMatcher::xEnterConcept(std::vector<Frame>& stack, int index) {
  Frame& frame = stack.back();
  const DfaLink& link = frame.path.node->getLink(index);
  DfaNode* root = static_cast<DlgConcept*>(link.getElement())->getDfa().getRoot();
  if (!root) return;
  const MatchPath& path = frame.path;
  if (!xMayStartAt(root, path.position, path.input.elements)) return;  // as a walk without exits
  const DlgElement* last = path.lastElement();
  const DlgElement* before = isRepeatedSlot(last, last) && xMayStartWithSlot(root) ? last : nullptr;
  const ConceptEntry entry{root, path.position, path.input.text, before, path.priority, path.exact,
                           path.context, path.captureTags(link.getEdge())};
  frame.returnNode = link.getTarget();
  frame.nextExit = 0;
  for (int known : xWalksAt(entry)) {
    ConceptWalk& concept = conceptWalks[std::size_t(known - 1)];
    if (!(concept.entry == entry)) continue;
    if (!concept.done) {
      // The walk under way gives this one nothing, which it would not if this one were made
      // again once that is done: kept. Walks that take this one's exits, made again, would find
      // it as it is; the walk under way encloses them.
      if (frame.call > 0) conceptWalks[std::size_t(frame.call - 1)].kept = true;
      frame.entered = 0;
      return;
    }
    concept.used = true;
    ++concept.users;
    frame.entered = known;
    return;
  }
  if (walkCount >= conceptWalkLimit) xGiveUpWalks();
  const int walk = xNewWalk(entry);
  xWalksAt(entry).push_back(walk);
  frame.entered = walk;
  MatchPath into;
  into.cost = 0.0f;
  into.input = path.input;
  into.position = path.position;
  into.priority = path.priority;
  into.exact = path.exact;
  into.context = path.context;
  into.before = entry.before;
  into.node = root;
  into.returnStack.push(MatchPath::ConceptFrame{nullptr, entry.tags});
  tries.openScope();
  stack.emplace_back(std::move(into), true, walk, false);
  stack.back().first = true;
}

std::vector<int>& FastMatcher::xWalksAt(const ConceptEntry& entry) { return walksAt[qMakePair(xPlace(entry), entry.root)]; }

int FastMatcher::xPlace(const ConceptEntry& entry) const { return readsText() ? entry.text.size() : entry.position; }

int FastMatcher::xNewWalk(const ConceptEntry& entry) {
  int walk = 0;
  if (freeWalks.empty()) {
    conceptWalks.emplace_back();
    walk = int(conceptWalks.size());
  } else {
    walk = freeWalks.back();
    freeWalks.pop_back();
  }
  ConceptWalk& concept = conceptWalks[std::size_t(walk - 1)];
  concept.entry = entry;
  concept.users = 1;
  concept.kept = xMayHaveGivenUp(entry);
  ++walkCount;
  return walk;
}

void FastMatcher::xGiveUpWalks() {
  for (int looked = 0; looked < lookedAtRecords && walkCount >= conceptWalkLimit; ++looked) {
    if (walkHand >= conceptWalks.size()) walkHand = 0;
    xLookAtWalk(walkHand++);
  }
}

void FastMatcher::xGiveUpIdleWalks() {
  for (std::size_t index = 0; index < conceptWalks.size(); ++index) xLookAtWalk(index);
}

void FastMatcher::xLookAtWalk(std::size_t index) {
  ConceptWalk& concept = conceptWalks[index];
  if (!concept.entry.root || !concept.done || concept.kept || concept.users > 0) return;
  if (concept.used) {
    concept.used = false;
    return;
  }
  xGiveUp(int(index) + 1);
}

void FastMatcher::xGiveUp(int walk) {
  ConceptWalk& concept = conceptWalks[std::size_t(walk - 1)];
  std::vector<int>& walks = xWalksAt(concept.entry);
  *std::find(walks.begin(), walks.end(), walk) = walks.back();
  walks.pop_back();
  if (givenUp.empty()) givenUp.assign(std::size_t(1) << (givenUpBitsLog - 6), 0);
  for (std::size_t bit : xGivenUpBits(concept.entry)) givenUp[bit / 64] |= quint64(1) << (bit % 64);
  walkBytes -= concept.bytes;
  concept = ConceptWalk();
  freeWalks.push_back(walk);
  --walkCount;
}

bool FastMatcher::xMayHaveGivenUp(const ConceptEntry& entry) const {
  if (givenUp.empty()) return false;
  const auto bits = xGivenUpBits(entry);
  return std::all_of(bits.begin(), bits.end(), [&](std::size_t bit) { return givenUp[bit / 64] >> (bit % 64) & 1; });
}

std::array<std::size_t, 2> FastMatcher::xGivenUpBits(const ConceptEntry& entry) const {
  quint64 key = quint64(reinterpret_cast<quintptr>(entry.root)) * 0x9E3779B97F4A7C15ull + quint64(xPlace(entry));
  key ^= key >> 31;  // a 64-bit finaliser (splitmix64's)
  key *= 0xBF58476D1CE4E5B9ull;
  key ^= key >> 27;
  key *= 0x94D049BB133111EBull;
  key ^= key >> 31;
  const quint64 mask = (quint64(1) << givenUpBitsLog) - 1;
  return {{std::size_t(key & mask), std::size_t((key >> 32) & mask)}};
}

bool FastMatcher::xMayStartWithSlot(const DfaNode* root) {
  auto known = startsWithSlot.constFind(root);
  if (known != startsWithSlot.constEnd()) return known.value();
  // Worked out with a stack of its own, so that a long chain of concepts, each entering the next
  // first, does not reach the call stack: per root being worked out, the next link to look at.
  // A concept met again on the way is taken to start so.
  std::vector<std::pair<const DfaNode*, int>> visits{{root, 0}};
  startsWithSlot.insert(root, true);
  bool slot = false;  // what the last link looked at says, or the concept it entered once worked out
  while (!visits.empty()) {
    const DfaNode* node = visits.back().first;
    int& next = visits.back().second;
    if (slot || next == node->getLinkCount()) {
      startsWithSlot.insert(node, slot);
      visits.pop_back();
      continue;
    }
    const DlgElement* element = node->getLink(next++).getElement();
    if (!element) continue;
    if (!element->isConcept()) {
      slot = isRepeatedSlot(element, element);
      continue;
    }
    const DfaNode* inner = static_cast<const DlgConcept*>(element)->getDfa().getRoot();
    if (!inner) continue;
    known = startsWithSlot.constFind(inner);
    if (known != startsWithSlot.constEnd()) {
      slot = known.value();
      continue;
    }
    startsWithSlot.insert(inner, true);
    visits.emplace_back(inner, 0);
  }
  return slot;
}

bool FastMatcher::xMayStartAt(const DfaNode* root, int position, const QList<DlgElement*>& input) {
  if (!usesWordLinkIndex()) return true;
  const std::vector<int>* positions = xStartPositions(root, input);
  return !positions || std::binary_search(positions->begin(), positions->end(), position);
}

const std::vector<int>* FastMatcher::xStartPositions(const DfaNode* root, const QList<DlgElement*>& input) {
  // Worked out with a stack of its own, the inner concepts first, so that deeply nested concepts
  // do not reach the call stack. A root is noted as starting anywhere while it is being worked
  // out; when one of them turns out to, so do all those on the stack, whose positions hold theirs.
  struct Visit {
    const DfaNode* root;
    int next;                    // the next of its links that are not plain words
    std::vector<int> positions;  // where its first steps found so far may take the input element
  };
  std::vector<Visit> visits;
  auto open = [&](const DfaNode* node) {
    startPositions.insert(node, {true, {}});
    if (node->isTerminal()) return false;
    const QVector<int>& words = wordLinks.positionsOf(node, input);
    visits.push_back(Visit{node, 0, std::vector<int>(words.begin(), words.end())});
    return true;
  };
  auto join = [](std::vector<int>& positions, const std::vector<int>& more) {
    std::vector<int> both;
    std::set_union(positions.begin(), positions.end(), more.begin(), more.end(), std::back_inserter(both));
    positions.swap(both);
  };
  auto known = startPositions.constFind(root);
  if (known != startPositions.constEnd()) return known.value().first ? nullptr : &known.value().second;
  if (!open(root)) return nullptr;
  while (!visits.empty()) {
    Visit& visit = visits.back();
    const QVector<int>& others = wordLinks.otherLinks(visit.root);
    if (visit.next == others.size()) {
      auto& kept = startPositions[visit.root];
      kept = {false, std::move(visit.positions)};
      visits.pop_back();
      if (!visits.empty()) join(visits.back().positions, kept.second);
      continue;
    }
    const DlgElement* element = visit.root->getLink(others[visit.next++]).getElement();
    const DfaNode* inner = element && element->isConcept() ? static_cast<const DlgConcept*>(element)->getDfa().getRoot() : nullptr;
    if (!inner) return nullptr;
    auto seen = startPositions.constFind(inner);
    if (seen == startPositions.constEnd()) {
      if (!open(inner)) return nullptr;
    } else if (seen.value().first) {
      return nullptr;
    } else {
      join(visit.positions, seen.value().second);
    }
  }
  return &startPositions[root].second;
}

bool FastMatcher::xEntersDirectly(const Frame& frame, const DlgElement* concept) {
  if (!conceptsPerEntry || frame.call < 0) return true;  // below a concept entered so, every one is
  const DfaNode* root = static_cast<const DlgConcept*>(concept)->getDfa().getRoot();
  if (frame.call != 0 || !root) return false;
  const int stacks = xStacksBelow(root);
  if (stacks < 0) return false;
  metOtherWay = true;
  return (stacks <= stacksEnteredDirectly) != pastLimit;
}

int FastMatcher::xDirectStacks(const TokenizedSentence& input) const {
  // A concept that may take any number of words, walked once per entry, may leave the concept at
  // every later position from each entry, and every path that entered there goes on with each of
  // those exits: per entry, work that grows with the input. Entered by the paths themselves, its
  // states are told apart by the stack they go back to: per position, work that grows with the
  // stacks. Each way is taken where it costs the less of the two, both costing alike at the
  // threshold; concepts below few stacks are entered directly over any input.
  if (directStackLimit >= 0) return directStackLimit;
  const int perElement = readsText() ? directStacksPerCharacter : directStacksPerElement;
  return std::max(directStacks, inputLength(input, readsText()) * perElement);
}

int FastMatcher::xStacksBelow(const DfaNode* root) {
  const auto known = stacksBelow.constFind(root);
  if (known != stacksBelow.constEnd()) return known.value();
  // The concepts below, in an order in which each comes before those it enters.
  const int onPath = 1;
  const int done = 2;
  QHash<const DfaNode*, int> seen{{root, onPath}};
  std::vector<std::pair<const DfaNode*, std::size_t>> path{{root, 0}};
  std::vector<const DfaNode*> order;
  while (!path.empty()) {
    const DfaNode* concept = path.back().first;
    const std::vector<const DfaNode*>& entered = xConceptLinks(concept).entered;
    if (path.back().second == entered.size()) {
      seen.insert(concept, done);
      order.push_back(concept);
      path.pop_back();
      continue;
    }
    const DfaNode* inner = entered[path.back().second++];
    const int state = seen.value(inner);
    if (state == onPath) return stacksBelow[root] = -1;  // concepts that enter each other
    if (state == done) continue;
    seen.insert(inner, onPath);
    path.emplace_back(inner, 0);
  }
  // The ways down to each concept: through each concept link of those above it.
  QHash<const DfaNode*, int> ways{{root, 1}};
  bool stretches = false;
  int most = 1;
  for (auto concept = order.rbegin(); concept != order.rend(); ++concept) {
    const ConceptLinks& links = xConceptLinks(*concept);
    stretches = stretches || links.slot;
    const int here = ways.value(*concept);
    for (const DfaNode* inner : links.entered) {
      int& there = ways[inner];
      there = std::min(there + here, unboundedWords);
      most = std::max(most, there);
    }
  }
  return stacksBelow[root] = stretches ? most : -1;
}

const FastMatcher::ConceptLinks& FastMatcher::xConceptLinks(const DfaNode* root) {
  const auto known = conceptLinks.constFind(root);
  if (known != conceptLinks.constEnd()) return known.value();
  ConceptLinks links;
  QSet<const DfaNode*> seen{root};
  std::vector<const DfaNode*> next{root};
  auto reach = [&](const DfaNode* node) {
    if (!node || seen.contains(node)) return;
    seen.insert(node);
    next.push_back(node);
  };
  while (!next.empty()) {
    const DfaNode* node = next.back();
    next.pop_back();
    const DfaLinkTable& table = node->getLinkTable();
    for (int index : table.otherLinks()) {
      const DfaLink& link = node->getLink(index);
      const DlgElement* element = link.getElement();
      if (element && element->isConcept()) {
        if (const DfaNode* inner = static_cast<const DlgConcept*>(element)->getDfa().getRoot()) links.entered.push_back(inner);
      }
      links.slot = links.slot || (element && element->isType(ElementKind::Open));
      reach(link.getTarget());
    }
    for (const DfaNode* target : table.wordTargets()) reach(target);
  }
  return conceptLinks[root] = std::move(links);
}

void FastMatcher::xEnterDirectly(std::vector<Frame>& stack, int index) {
  Frame& frame = stack.back();
  const DfaLink& link = frame.path.node->getLink(index);
  const DFA inner = static_cast<DlgConcept*>(link.getElement())->getDfa();
  if (!inner.getRoot()) return;
  const int call = -tries.enterConcept(-frame.call, link.getTarget());
  xNoteStack(call, frame.call, link.getTarget());
  if (xCannotImprove(frame.path, inner.getRoot(), call) || xTried(frame.path, inner.getRoot(), call, true))
    return;
  MatchPath into = frame.path;
  into.enterConcept(inner.getRoot(), link.getTarget(), link.getEdge());
  WalkBound::checkConcepts(into.returnStack.size(), "match");
  xPushTried(stack, std::move(into), call, false);
}

void FastMatcher::xLeaveDirectly(std::vector<Frame>& stack) {
  const MatchPath& path = stack.back().path;
  DfaNode* back = path.returnStack.last().returnNode;
  if (!back) return;
  const int call = -tries.leaveConcept(-stack.back().call);
  if (xCannotImprove(path, back, call)) return;  // nor does the path itself file a lower score
  const bool skipped = xTried(path, back, call, true);
  if (skipped && !(back->isTerminal() && path.returnStack.size() == 1)) return;  // files nothing either
  MatchPath out = path;
  out.leaveConcept();
  if (skipped) {
    stack.emplace_back(std::move(out), true, call, true);  // skipped again at once, and filed
  } else {
    xPushTried(stack, std::move(out), call, true);
  }
}

void FastMatcher::xPushTried(std::vector<Frame>& stack, MatchPath path, int call, bool filed) {
  stack.emplace_back(std::move(path), true, call, filed);
  xChooseLinks(stack.back());
}

bool FastMatcher::xBoundsPaths(const QList<DlgElement*>& input) {
  for (int counted = 0; counted < countedKinds; ++counted) {
    mostWords[counted].clear();
    stackWords[counted].assign(1, 0);
  }
  stackRoots.assign(1, nullptr);
  rulesFrom.clear();
  latestStarts.clear();
  takenFor.clear();
  rootEnds.clear();
  rootInto.clear();
  boundInput = input;
  boundChecksLeft = unboundedPaths;
  return !conceptsPerEntry && automaton.getRoot();
}

const FastMatcher::ReachedRules& FastMatcher::xRulesFrom(const DfaNode* node) {
  // The rules of the terminal nodes the node's automaton reaches from it (a path inside a
  // concept files nothing), but through a plain word that no input element is for.
  auto known = rulesFrom.constFind(node);
  if (known != rulesFrom.constEnd()) return known.value();
  std::vector<std::pair<int, ModelRule*>> found;  // latest start, rule
  QSet<ModelRule*> listed;
  std::vector<const DfaNode*> nodes{node};
  QSet<const DfaNode*> seen{node};
  for (std::size_t next = 0; next < nodes.size(); ++next) {
    const DfaNode* at = nodes[next];
    for (ModelRule* rule : ruleCandidates(at)) {
      if (!isFileable(rule) || listed.contains(rule)) continue;
      listed.insert(rule);
      found.emplace_back(xLatestStarts(rule).value(node, -1), rule);
    }
    for (int index = 0; index < at->getLinkCount(); ++index) {
      const DfaNode* target = at->getLink(index).getTarget();
      if (!target || (usesWordLinkIndex() && !wordLinks.mayTakeAny(at, index, boundInput))) continue;  // as xMostWords
      if (seen.contains(target)) continue;
      seen.insert(target);
      nodes.push_back(target);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  ReachedRules reached;
  for (const auto& [latest, rule] : found) {
    reached.rules.push_back(rule);
    reached.latest.push_back(latest);
  }
  return rulesFrom.insert(node, std::move(reached)).value();
}

const QHash<const DfaNode*, int>& FastMatcher::xLatestStarts(ModelRule* rule) {
  // Backwards from the rule's terminal nodes, the node of the latest start first (a link never
  // gives a later start than the node it leads to, so a node taken from the queue is settled).
  auto known = latestStarts.constFind(rule);
  if (known != latestStarts.constEnd()) return known.value();
  if (rootEnds.isEmpty()) xReadRoot();
  QHash<const DfaNode*, int> latest;
  std::priority_queue<std::pair<int, const DfaNode*>> queue;
  for (const DfaNode* end : rootEnds.value(rule)) {
    latest.insert(end, boundInput.size());
    queue.emplace(boundInput.size(), end);
  }
  while (!queue.empty()) {
    const auto [start, at] = queue.top();
    queue.pop();
    if (start < latest.value(at)) continue;
    for (const auto& [before, index] : rootInto.value(at)) {
      const int earlier = usesWordLinkIndex() ? wordLinks.latestStart(before, index, boundInput, start) : start;
      if (earlier <= latest.value(before, -1)) continue;
      latest.insert(before, earlier);
      queue.emplace(earlier, before);
    }
  }
  return latestStarts.insert(rule, latest).value();
}

bool FastMatcher::xCannotImprove(const MatchPath& path, const DfaNode* node, int call) {
  // Every path going on from this one has a cost no lower (distances are never negative) and
  // counts at most so many words more for each rule (a plain word takes an input element that a
  // word on its way to the rule may take, at least), so files no score below the one with those
  // (the score rises with the cost and falls with the count, in float arithmetic too). A rule keeps a score only when strictly lower than
  // the ones filed before. A later path the memo skips for this one has a cost no lower and a
  // count no higher in the same state, so no lower bound either, against scores that have only
  // fallen since.
  if (!boundsPaths) return false;
  if (boundChecksLeft > 0) {
    --boundChecksLeft;
    return false;
  }
  const ReachedRules& reached = xRulesFrom(call == 0 ? node : stackRoots[std::size_t(-call)]);
  // The rules it may still reach come first: it stands at the node no earlier than now.
  auto reachable = [&](std::size_t index) {
    return index < reached.rules.size() && path.position <= reached.latest[index];
  };
  if (!reachable(0)) return true;  // it can file nothing
  if (result->isEmpty()) return false;  // nothing filed yet: every rule could still file
  // Rare words count apart: each takes an input element of a rare token, one of those left. The
  // plain words a path may count for a rule take input elements that the words of its way to the
  // rule may take.
  auto most = [&](Counted counted) { return addWords(xMostWords(node, counted), stackWords[counted][std::size_t(-call)]); };
  const int more = std::min(most(PlainWords), addWords(most(FrequentWords), wordLinks.rareWordsFrom(path.position, path.input.elements)));
  const int besidesPlainWords = most(NoPlainWords);
  for (std::size_t index = 0; reachable(index); ++index) {
    ModelRule* rule = reached.rules[index];
    const int forRule = std::min(more, addWords(besidesPlainWords, xTakenFor(rule, path.position)));
    if (forRule >= unboundedWords) return false;
    if (result->improves(rule, MatchPath::scoreOf(path.cost, path.count + forRule))) return false;
  }
  return true;
}

int FastMatcher::xTakenFor(ModelRule* rule, int position) {
  auto known = takenFor.constFind(rule);
  if (known == takenFor.constEnd()) {
    if (rootEnds.isEmpty()) xReadRoot();
    std::vector<int> taken;
    // The links of the root's automaton on a way to the rule's terminal nodes, walked backwards,
    // and every node of the concepts they enter (or those enter), walked forwards.
    QSet<const DfaNode*> seen;
    std::vector<std::pair<const DfaNode*, bool>> next;  // a node, and whether it is a concept's
    auto reach = [&](const DfaNode* node, bool inConcept) {
      if (!node || seen.contains(node)) return;
      seen.insert(node);
      next.emplace_back(node, inConcept);
    };
    auto enter = [&](const DlgElement* element) {
      if (element && element->isConcept()) reach(static_cast<const DlgConcept*>(element)->getDfa().getRoot(), true);
    };
    for (const DfaNode* end : rootEnds.value(rule)) reach(end, false);
    while (!next.empty()) {
      const auto [node, inConcept] = next.back();
      next.pop_back();
      if (inConcept) {
        const QVector<int>& positions = wordLinks.positionsOf(node, boundInput);
        taken.insert(taken.end(), positions.begin(), positions.end());
        for (int index = 0; index < node->getLinkCount(); ++index) {
          enter(node->getLink(index).getElement());
          reach(node->getLink(index).getTarget(), true);
        }
        continue;
      }
      for (const auto& [before, index] : rootInto.value(node)) {
        enter(before->getLink(index).getElement());
        const QVector<int> positions = wordLinks.linkPositions(before, index, boundInput);
        taken.insert(taken.end(), positions.begin(), positions.end());
        reach(before, false);
      }
    }
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    known = takenFor.insert(rule, std::move(taken));
  }
  const std::vector<int>& taken = known.value();
  return int(taken.end() - std::lower_bound(taken.begin(), taken.end(), position));
}

void FastMatcher::xReadRoot() {
  QSet<const DfaNode*> seen{automaton.getRoot()};
  std::vector<const DfaNode*> next{automaton.getRoot()};
  while (!next.empty()) {
    const DfaNode* node = next.back();
    next.pop_back();
    for (ModelRule* rule : ruleCandidates(node)) rootEnds[rule].push_back(node);
    for (int index = 0; index < node->getLinkCount(); ++index) {
      const DfaNode* target = node->getLink(index).getTarget();
      if (!target) continue;
      rootInto[target].emplace_back(node, index);
      if (seen.contains(target)) continue;
      seen.insert(target);
      next.push_back(target);
    }
  }
}

void FastMatcher::xNoteStack(int call, int outer, const DfaNode* returnNode) {
  const std::size_t stack = std::size_t(-call);
  const std::size_t below = std::size_t(-outer);
  if (!boundsPaths || stackWords[0].size() > stack) return;  // noted when first entered
  stackRoots.resize(stack + 1);
  stackRoots[stack] = outer == 0 ? returnNode : stackRoots[below];
  for (int counted = 0; counted < countedKinds; ++counted) {
    std::vector<int>& words = stackWords[counted];
    words.resize(stack + 1);
    words[stack] = addWords(xMostWords(returnNode, Counted(counted)), words[below]);
  }
}

int FastMatcher::xMostWords(const DfaNode* node, Counted counted) {
  const int onPath = -1;  // being worked out: met again, it closes a loop
  QHash<const DfaNode*, int>& mostWords = this->mostWords[counted];
  auto known = mostWords.constFind(node);
  if (known != mostWords.constEnd()) return known.value() == onPath ? unboundedWords : known.value();
  struct Visit {
    const DfaNode* node;
    int words;  // what the link into the node counts
    int next;   // the next link to look at
    int most;   // the most words found from the node so far
  };
  std::vector<Visit> visits{{node, 0, 0, 0}};
  mostWords.insert(node, onPath);
  int last = 0;
  while (!visits.empty()) {
    Visit& visit = visits.back();
    if (visit.next == visit.node->getLinkCount()) {
      mostWords.insert(visit.node, visit.most);
      last = visit.most;
      const int through = addWords(visit.words, visit.most);
      visits.pop_back();
      if (!visits.empty()) visits.back().most = std::max(visits.back().most, through);
      continue;
    }
    const DfaLink& link = visit.node->getLink(visit.next++);
    const DfaNode* target = link.getTarget();
    const DlgElement* element = link.getElement();
    if (!target || !element) continue;
    // A plain word that no input element is for is taken by no path: the index gives a word
    // every word link the word rule could take it for (what the walk already counts on when it
    // picks the links of a large node, or drops words up to the next one a node's links take).
    if (usesWordLinkIndex() && !wordLinks.mayTakeAny(visit.node, visit.next - 1, boundInput)) continue;
    int words = 1;
    const bool plain = typeid(*element) == typeid(DlgWord);
    if (element->isType(ElementKind::Open) || (plain && counted == NoPlainWords) ||
        (plain && counted == FrequentWords && wordLinks.takesRareWords(visit.node, visit.next - 1, boundInput))) {
      words = 0;
    } else if (element->isConcept()) {
      const DfaNode* root = static_cast<const DlgConcept*>(element)->getDfa().getRoot();
      if (!root) continue;
      words = xMostWords(root, counted);
    }
    if (target == visit.node && words == 0) continue;  // a link looping on the node that counts nothing
    auto reached = mostWords.constFind(target);
    if (reached == mostWords.constEnd()) {
      mostWords.insert(target, onPath);
      visits.push_back(Visit{target, words, 0, 0});
      continue;
    }
    const int after = reached.value() == onPath ? unboundedWords : reached.value();
    visit.most = std::max(visit.most, addWords(words, after));
  }
  return last;
}

bool FastMatcher::xFollowExit(std::vector<Frame>& stack) {
  Frame& frame = stack.back();
  ConceptWalk& concept = conceptWalks[std::size_t(frame.entered - 1)];
  if (frame.nextExit >= int(concept.exits.size())) {
    --concept.users;
    frame.entered = 0;
    return false;
  }
  const int tried = xExitsTried(frame, frame.nextExit);
  if (tried > 0) {  // the memo only grows: each of them would be passed over at its turn
    frame.nextExit += tried;
    return true;
  }
  const MatchPath::Exit& exit = concept.exits[std::size_t(frame.nextExit++)];
  const int call = frame.call;
  if (xOnlyLeaves(frame.path, frame.returnNode)) {
    xLeaveThrough(frame, exit);
    return true;
  }
  MatchPath next = frame.path;
  next.takeExit(exit, frame.returnNode);
  stack.emplace_back(std::move(next), true, call, true);
  return true;
}

bool FastMatcher::xOnlyLeaves(const MatchPath& path, const DfaNode* node) const {
  // The walk of such a path's frame: nothing bounds it (a walk of concepts per entry bounds no
  // path: xBoundsPaths), the memo is asked about it; if it was not tried, no link is tried, its
  // way out of the concept is added to the concept walk's exits, nothing follows it up (a walk
  // that drops no word follows no path up) and it is filed, which a path inside a concept never is.
  return conceptsPerEntry && !dropsWords() && node->isTerminal() && node->getLinkCount() == 0 && path.inConcept();
}

void FastMatcher::xLeaveThrough(const Frame& frame, const MatchPath::Exit& exit) {
  // The path the frame's path would become by taking on the exit is made only when its own way
  // out is added: the memo and the earlier exits are asked about its cost, count, position,
  // markers and last element, worked out as takeExit would.
  const MatchPath& path = frame.path;
  const float cost = path.cost + exit.cost;
  const int count = path.count + exit.count;
  const DlgElement* last = lastAfter(exit, path.lastElement());
  const WalkMemo::State state = memoState(frame.returnNode, frame.call, true, exit, last);
  if (tries.tried(state, memoPosition(exit), cost, count)) return;
  if (!xExitIsNew(frame.call, bareExit(exit, cost, count), last)) return;
  MatchPath through = path;
  through.takeExit(exit, frame.returnNode);
  xStoreExit(frame.call, through.conceptExit());
}

int FastMatcher::xExitsTried(const Frame& frame, int first) const {
  const ConceptWalk& concept = conceptWalks[std::size_t(frame.entered - 1)];
  const MatchPath::Exit& exit = concept.exits[std::size_t(first)];
  const int end = concept.runEnds.empty() ? first : concept.runEnds[std::size_t(first)];
  const int position = memoPosition(exit);
  const int step = end > first && memoPosition(concept.exits[std::size_t(end)]) < position ? -1 : 1;
  const DlgElement* last = lastAfter(exit, frame.path.lastElement());
  const WalkMemo::State state = memoState(frame.returnNode, frame.call, true, exit, last);
  const int through =
      tries.triedThrough(state, position, frame.path.cost + exit.cost, frame.path.count + exit.count, step);
  return std::min((through - position) * step + 1, end - first + 1);
}

void FastMatcher::xMarkRuns(ConceptWalk& concept) {
  concept.done = true;
  concept.exitsAt.clear();  // no exit is added any more
  xTrimExits(concept);
  const int count = int(concept.exits.size());
  if (count < 2) return;
  concept.runEnds.resize(std::size_t(count));
  xCountBytes(concept, std::ptrdiff_t(concept.runEnds.capacity() * sizeof(int)));
  int* ends = concept.runEnds.data();
  auto exitAt = [&](int index) -> const MatchPath::Exit& { return concept.exits[std::size_t(index)]; };
  for (int index = count; index-- > 0;) {
    const MatchPath::Exit& exit = exitAt(index);
    ends[index] = index;
    if (index + 1 == count) continue;
    const MatchPath::Exit& after = exitAt(index + 1);
    const int step = memoPosition(after) - memoPosition(exit);  // a run goes up or down the input
    const bool alone = ends[index + 1] == index + 1;
    if ((step == 1 || step == -1) && (alone || memoPosition(exitAt(index + 2)) - memoPosition(after) == step) &&
        after.count - exit.count == step && after.cost == exit.cost &&
        after.steps.isEmpty() == exit.steps.isEmpty() &&
        memoState(nullptr, 0, true, after, after.lastStep) == memoState(nullptr, 0, true, exit, exit.lastStep))
      ends[index] = ends[index + 1];
  }
}

void FastMatcher::xAddExit(int walk, const MatchPath& path) {
  if (xExitIsNew(walk, bareExit(path, path.cost, path.count), path.lastElement())) xStoreExit(walk, path.conceptExit());
}

bool FastMatcher::xExitIsNew(int walk, const MatchPath::Exit& out, const DlgElement* last) {
  ConceptWalk& concept = conceptWalks[std::size_t(walk - 1)];
  auto covers = [&](int index) {
    const MatchPath::Exit& earlier = concept.exits[std::size_t(index)];
    // every path of the walk began with the entry's last element
    return earlier.position == out.position && earlier.text.size() == out.text.size() &&
           lastAfter(earlier, concept.entry.before) == last &&
           earlier.priority == out.priority && earlier.exact == out.exact && earlier.context == out.context &&
           earlier.cost <= out.cost && earlier.count >= out.count;
  };
  const int count = int(concept.exits.size());
  if (count < indexedExitCount) {
    for (int index = 0; index < count; ++index) {
      if (covers(index)) return false;
    }
    return true;
  }
  if (concept.exitsAt.isEmpty()) {
    for (int index = 0; index < count; ++index) concept.exitsAt.insert(memoPosition(concept.exits[std::size_t(index)]), index);
  }
  const int position = memoPosition(out);
  for (auto it = concept.exitsAt.constFind(position); it != concept.exitsAt.constEnd() && it.key() == position; ++it) {
    if (covers(it.value())) return false;
  }
  concept.exitsAt.insert(position, count);
  return true;
}

void FastMatcher::xStoreExit(int walk, MatchPath::Exit out) {
  ConceptWalk& concept = conceptWalks[std::size_t(walk - 1)];
  const std::size_t records = concept.exits.capacity();
  concept.exits.push_back(std::move(out));
  xCountBytes(concept, std::ptrdiff_t((concept.exits.capacity() - records) * sizeof(MatchPath::Exit) +
                                      concept.exits.back().tagBytes()));
}

void FastMatcher::xTrimExits(ConceptWalk& concept) {
  const std::size_t records = concept.exits.capacity();
  if (records == concept.exits.size()) return;
  concept.exits.shrink_to_fit();
  xCountBytes(concept, -std::ptrdiff_t((records - concept.exits.capacity()) * sizeof(MatchPath::Exit)));
}

void FastMatcher::xCountBytes(ConceptWalk& concept, std::ptrdiff_t bytes) {
  concept.bytes += std::size_t(bytes);
  walkBytes += std::size_t(bytes);
}

bool FastMatcher::ConceptEntry::operator==(const ConceptEntry& other) const {
  return root == other.root && position == other.position && text == other.text && before == other.before &&
         priority == other.priority && exact == other.exact && context == other.context && tags == other.tags;
}

bool FastMatcher::xMayStretchSlot(const Frame& frame, int index) {
  const DfaNode* node = frame.path.node;
  const DfaLink& link = node->getLink(index);
  if (!usesWordLinkIndex() || followsUpAfterSlot() || link.getTarget() != node) return false;
  if (frame.path.remaining() <= stretchedInputLength()) return false;
  if (!isRepeatedSlot(link.getElement(), link.getElement())) return false;
  if (node->isTerminal() && frame.path.inConcept()) return false;
  for (int other : wordLinks.otherLinks(node)) {
    if (other != index) return false;
  }
  return true;
}

void FastMatcher::xStretchSlot(DlgElement* slot, MatchPath& next, QString* value) {
  const QList<DlgElement*>& input = next.input.elements;
  slot = xSharedSlot(slot);
  while (next.position < input.size()) {
    const int useful = wordLinks.nextWordPosition(next.node, input, next.position);
    if (useful == next.position) return;
    const int stop = useful < 0 ? input.size() : useful;
    const SlotRun& run = xSlotRun(slot, input, next.position, stop);
    if (value) xJoin(*value, joinedPiece(xRunValue(slot, input, next.position, run.end)));
    next.position = run.end;
    next.cost += run.distance;
    if (run.end < stop) return;
  }
}

const FastMatcher::SlotRun& FastMatcher::xSlotRun(DlgElement* slot, const QList<DlgElement*>& input, int from, int stop) {
  QHash<int, SlotRun>& runs = slotRuns[qMakePair(static_cast<const DlgElement*>(slot), stop)];
  std::vector<int> walked;  // positions whose run is not known yet, in turn
  int at = from;
  while (at < stop && !runs.contains(at)) {
    const SlotStep& step = xSlotStep(slot, input, at);
    if (!step.taken) break;
    walked.push_back(at);
    at += step.length;
  }
  SlotRun reached = runs.value(at, SlotRun{at, 0.0f});
  for (auto it = walked.rbegin(); it != walked.rend(); ++it) {
    reached.distance += xSlotStep(slot, input, *it).distance;
    runs.insert(*it, reached);
  }
  if (walked.empty() && !runs.contains(from)) runs.insert(from, reached);
  return runs[from];
}

QString FastMatcher::xRunValue(DlgElement* slot, const QList<DlgElement*>& input, int from, int end) {
  RunText& kept = runTexts[qMakePair(static_cast<const DlgElement*>(slot), end)];
  auto known = kept.lengths.constFind(from);
  if (known != kept.lengths.constEnd()) return kept.text.right(known.value());
  QString text;
  QHash<int, int> offsets;   // the positions walked here -> start in `text`
  std::vector<int> pending;  // positions whose steps took nothing yet: they start where the next piece does
  auto place = [&](const QString& piece) {
    xJoin(text, joinedPiece(piece));
    for (int position : pending) offsets.insert(position, text.size() - piece.size());
    pending.clear();
  };
  auto startsKept = [&](int position) { return kept.lengths.value(position, -1) == kept.text.size(); };
  int at = from;
  for (; at < end && !startsKept(at); at += xSlotStep(slot, input, at).length) {
    pending.push_back(at);
    const QString& piece = xSlotStep(slot, input, at).value;
    if (!piece.isEmpty()) place(piece);
  }
  QHash<int, int> lengths;
  if (at < end) {  // the kept run goes on from here: it ends this one, with its positions
    place(kept.text);
    lengths = std::move(kept.lengths);
  }
  for (int position : pending) offsets.insert(position, text.size());
  for (auto it = offsets.constBegin(); it != offsets.constEnd(); ++it) lengths.insert(it.key(), text.size() - it.value());
  kept.text = text;
  kept.lengths = std::move(lengths);
  return kept.text.right(kept.lengths.value(from));
}

const FastMatcher::SlotStep& FastMatcher::xSlotStep(DlgElement* slot, const QList<DlgElement*>& input, int position) {
  std::vector<SlotStep>& steps = slotSteps[slot];
  if (steps.empty()) steps.resize(input.size());
  SlotStep& step = steps[position];
  if (!step.known) {
    step.known = true;
    QString text;
    QString captured;
    step.taken = xTakeInput(slot, inputWindow(input, position), step.length, text, captured, step.distance);
    step.value = xCaptureValue(slot, captured);
  }
  return step;
}

DlgElement* FastMatcher::xSharedSlot(DlgElement* slot) {
  QList<DlgElement*>& same = sharedSlots[slot->getText()];
  for (DlgElement* known : same) {
    if (typeid(*known) == typeid(*slot)) return known;
  }
  same.append(slot);
  return slot;
}

int FastMatcher::xNextUnevenStep(DlgElement* slot, const QList<DlgElement*>& input, int from) {
  std::vector<int>& uneven = unevenSteps[slot];
  if (uneven.empty()) {
    uneven.resize(std::size_t(input.size()) + 1, input.size());
    for (int position = input.size() - 1; position >= 0; --position) {
      const SlotStep& step = xSlotStep(slot, input, position);
      const bool even = step.taken && step.length == 1 && step.distance == 0.0f;
      uneven[std::size_t(position)] = even ? uneven[std::size_t(position) + 1] : position;
    }
  }
  return uneven[std::size_t(from)];
}

void FastMatcher::displayLog() {
  if (result->isEmpty() || !ku::log::isEnabled(logCategory(), ku::log::Level::Info)) return;
  KU_LOG_INFO(logCategory()) << resultToString(result);
}

}  // namespace Dialog
}  // namespace RZ
