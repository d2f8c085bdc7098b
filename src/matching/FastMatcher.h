// The exact matcher: a depth-first walk of the compiled automaton in which each link's element
// takes words from the front of the utterance; concept links lead into the concept's own
// automaton and back. Every way of reading the utterance through the automaton is tried, in the
// order of a plain recursive walk: a node's links in link order, then its way out of a finished
// concept, then (in the word-skipping walk) the same path with a word dropped; a path is filed
// once its own branches are walked, and a result keeps the first path filed of equal scores, so
// the reading chosen on ties is the recursive walk's. What bounds the work:
// - the walk remembers, per node, state and input position, the costs and counts it has walked
//   (WalkMemo) and skips a path that cannot file a better score than the one walked there before
//   it, whose whole branch has been filed already (a skipped path is still filed itself);
// - what a concept's walk yields does not depend on who entered it: walked once per entry (the
//   position and the few things the inner walk reads), its exits are kept in the walk's order,
//   relative to the entry (its tries are forgotten once it is over: only its own paths ask about
//   them), and every path that enters the concept so goes on with each in turn (the word-skipping
//   walk, which may drop a word after any step inside, so that an entry may leave the concept at
//   every later position, does so first over short inputs, and over long ones enters with each
//   path first: neither way is the cheaper on every script, so past a first share of work it
//   walks both in turns, each with its own memo, concept walks and result, and the first to
//   finish answers); past a number of walks held, done ones that no path goes on with are given
//   up, the least lately used first, and made again if met again (the same walk: nothing but its
//   entry goes into it), then kept, so that none is made more than twice;
// - a path of the root's automaton enters itself a concept that may take any number of words (an
//   open slot), unless more stacks of concepts may stand below it than four per input element
//   (one per character of the phonetic walk's key; and 16), the memo telling its paths apart by
//   where they go back to, so that its entries at many positions share what they tried (and past
//   a first share of work, the other way round);
// - when each path enters concepts itself, a path is passed over once it could not file a lower
//   score than one filed already for any rule it may still file from where it stands (those it
//   may reach, each from the last position it may be reached from, however many rules there are),
//   even counting every word its automaton and those it is inside could still count (but for
//   the words no input word is for, and for the words said seldom, which count at most as often
//   as they are said in the rest of the input), or one per input word left that a word may take;
// - an open slot looping on a node where nothing else can act is taken on at once to the next
//   position where something can;
// - a word-skipping path whose node can do nothing but take a "*" into such a loop goes on at
//   once to the last position from which that would not only file ties (pastSlotTies).
// Neither a long rule nor deeply nested concepts reach the call stack: the walk keeps its own
// stack of frames. Subclasses change what an element takes, when the input counts as used up, and
// what is walked after a path (a dropped word).
#pragma once

#include "matching/Matcher.h"
#include "matching/WalkMemo.h"
#include "matching/WordLinkIndex.h"

#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QVector>
#include <array>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace ku {
namespace log {
struct Category;
}
}  // namespace ku

namespace RZ {
namespace Dialog {

class DfaLink;
class DlgElement;

class FastMatcher : public Matcher {
public:
  FastMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager);
  ~FastMatcher() override;

  /// Walks the automaton from its root with the whole sentence and answers the rules found.
  boost::shared_ptr<MatchingResult> match(const TokenizedSentence& sentence) override;
  /// True: paths through an exact-only marker are accepted.
  bool isExact() const override;

  /// Process-wide: input length in words above which the word-skipping matcher drops no word
  /// right after an open slot (5; 0 or below switches the limit off).
  static void setShortInputLimit(int words);
  /// Process-wide: input length in words above which open-slot links are not followed out of a
  /// node with more than one link (10; 0 or below switches the limit off).
  static void setLongInputLimit(int words);
  static int getShortInputLimit();
  static int getLongInputLimit();
  /// Process-wide: the number of concept walks a match holds before it gives up done ones that no
  /// path goes on with, gone on with least lately first (16384; 1 gives up all it can). A walk given
  /// up is made again if its entry is met again, and then kept: no walk is made more than twice.
  static void setConceptWalkLimit(int walks);
  static int getConceptWalkLimit();
  /// Process-wide: the most stacks of concepts below which a path of the root's automaton enters
  /// a concept that may take any number of words itself, rather than walk it per entry; -1 (the
  /// default) for four per input element (one per character of the phonetic walk's key) and at
  /// least 16, and the other way round in turns (setStepsAlone); a limit set is walked alone, 0
  /// entering none. All file the same result.
  static void setDirectStackLimit(int stacks);
  static int getDirectStackLimit();
  /// Process-wide: the number of paths the word-skipping walk over a long input walks before it
  /// bounds them by what they may still file (1024; 0 bounds them all). Setting the bound up reads
  /// the whole root's automaton, more than a short walk over a large script costs; a walk that
  /// needs the bound walks many more paths than these.
  static void setUnboundedPaths(int paths);
  static int getUnboundedPaths();
  /// How the word-skipping walk walks concepts: the way its input's length chooses (a concept
  /// walked once per entry up to 64 input elements, else entered by each path), then both in
  /// turns, the first to finish answering; or only one of the two. All file the same result.
  enum class SkippingWalk { InTurns, PerEntry, ByPath };
  /// Process-wide: how the word-skipping walk walks concepts (InTurns).
  static void setSkippingWalk(SkippingWalk walk);
  static SkippingWalk getSkippingWalk();
  /// Process-wide: the steps per input element (counting at least 64), and in the word-skipping
  /// walk per 512 links of the automata it may visit (the root's and its concepts', counting at
  /// least 512), a walk walks alone the way chosen before the other way joins in, once it has
  /// come to a concept the other way walks otherwise (256, several times what a walk that grows
  /// with its input and its script takes; 0: at once; negative: never). The two ways then take
  /// equal time, the other way an eighth while it holds several times the chosen one's memory
  /// (WalkTurns).
  static void setStepsAlone(int steps);
  static int getStepsAlone();

protected:
  /// True when the path has used up the input: only then are the rules of a terminal node
  /// filed. Here: no input element is left.
  virtual bool isInputConsumed(const MatchPath& path) const;
  /// Lets the element take its share of what is left of the input: `window` holds the input
  /// elements it may take (at most one word, with the whole run of punctuation before or after
  /// it), `text` the path's input text. On success `taken` is the number of elements taken,
  /// `text` what is left of the text, `captured` what the element took and `distance` how far
  /// that was from it. Here: xMatchElement on the window.
  virtual bool xTakeInput(DlgElement* element, const QList<DlgElement*>& window, int& taken, QString& text,
                          QString& captured, float& distance);
  /// The category the result line is logged on.
  virtual ku::log::Category* logCategory() const;
  /// Sets the limit flags from the input length; nothing here.
  virtual void checkInputLength(const QList<DlgElement*>& input);
  /// Lets the element take words from the front of `input`, with the punctuation that follows
  /// them; `captured` receives what it took and `distance` how far the words were from it.
  virtual bool xMatchElement(DlgElement* element, QList<DlgElement*>& input, QString& captured,
                             float& distance);
  /// The value stored under the capture numbers of a link whose element took `captured`.
  virtual QString xCaptureValue(DlgElement* element, const QString& captured) const;
  /// True when the word links of large nodes are looked up by the next input word (the element
  /// decides by the word rule on input elements); true here.
  virtual bool usesWordLinkIndex() const;
  /// Appends to `links`, ascending, the indexes of the links of a node of many links worth trying
  /// from the path with the input window. Here: those the word links' index gives for the
  /// window's word when usesWordLinkIndex, else every link.
  virtual void xCandidateLinks(const DfaNode* node, const MatchPath& path, const QList<DlgElement*>& window,
                               QVector<int>& links);
  /// After the walk of `path` (which has just entered or left a concept when `atConcept`): the
  /// same path at a later input position, to walk next, if any. None here.
  virtual bool followUp(const MatchPath& path, bool atConcept, MatchPath& next);
  /// True when followUp may give a path whose last step was an open slot; false here.
  virtual bool followsUpAfterSlot() const;
  /// True when the walk reads its input as one text (the phonetic key) taken from the front, the
  /// input position never moving: how much of the text is left tells how far a path has read,
  /// which is what the memory of tried paths is asked about. False here.
  virtual bool readsText() const;
  /// An open slot looping where nothing else acts is taken on at once (xStretchSlot) only when more
  /// input elements than this are left. 16 here: over a short utterance, looking up where the
  /// node's word links may act costs more than the steps.
  virtual int stretchedInputLength() const;
  /// True when followUp may drop words; false here, and then followUp gives nothing. Such a walk
  /// may enter a concept's automaton with each path (the memo tells paths apart by the concepts
  /// they are inside), since a word may be dropped after any step inside, so that a concept's walk
  /// from one entry could leave it at every later position: it chooses that way over a long input,
  /// and the other over a short one, then walks both in turns (setStepsAlone). A walk that drops
  /// none walks a concept once per entry (but for the concepts a path of the root's automaton
  /// enters itself: xEntersDirectly).
  virtual bool dropsWords() const;
  /// A new matcher of this kind over the same automaton and rules, to walk the other way in turns.
  virtual std::unique_ptr<FastMatcher> twin() const;
  /// The first input position from `from` on at which a path like this one, at its node, may
  /// take a word, follow a link that takes none, or leave its concept: positions before it
  /// would be walked in vain. -1 when there is none.
  int nextUsefulPosition(const MatchPath& path, int from);
  /// The position the walk that drops words may go on from after `walked`, whose whole branch
  /// has been walked and filed, instead of `next`, the one after it: later when the node of
  /// `walked` can do nothing over the positions in between but let a "*" take one word into a
  /// node where only that "*" loops and the walk stretches it, so that from each of them the
  /// path would file that node's rules at the cost and count `walked` filed them at (a tie) and
  /// land, stretched, where `walked` landed (tried). Else `next`.
  int pastSlotTies(const MatchPath& walked, int next);

  /// Walks every branch from the path, filing finished paths. The links the walk makes come from
  /// a pool of its own, given back at its end with what the walk kept.
  void walk(const MatchPath& start);
  /// Logs the result line when the result is not empty and the category shows info.
  void displayLog();

  boost::shared_ptr<MatchingResult> result;  // the result being filled
  WordLinkIndex wordLinks;  // the word links of the large nodes, and the input positions they take
  bool branchLimit;  // open-slot links are not followed out of a node with several links
  bool dropLimit;    // no word is dropped right after an open slot

private:
  /// One path being walked and where its walk stands.
  struct Frame;
  /// The rules a path at a node of the root's automaton may still file (xRulesFrom), the latest
  /// reached first.
  struct ReachedRules {
    std::vector<ModelRule*> rules;  // fileable rules of the terminal nodes reached
    std::vector<int> latest;        // per rule: the last input position a path may reach it from, descending
  };
  /// Which plain words xMostWords counts: none, all, or those that do not take rare tokens only.
  enum Counted { NoPlainWords, PlainWords, FrequentWords, countedKinds };
  /// What a concept's walk from one entry depends on: the concept's automaton, the input
  /// position and text, the element of the last step before it when that is a "*" and the
  /// concept's walk may begin with one (a run of those keeps its first step; else null, as no
  /// step of the walk looks at it), the markers passed and the capture numbers the concept's
  /// words are stored under.
  struct ConceptEntry {
    const DfaNode* root;
    int position;
    QString text;
    const DlgElement* before;
    bool priority;
    bool exact;
    QString context;
    VariableHash tags;

    bool operator==(const ConceptEntry& other) const;
  };
  /// One walk of a concept's automaton from one entry, made once and followed by every path that
  /// enters the concept so: the ways out of it, in the order of the walk, each without what
  /// came before the entry (cost and count from 0, no steps, no captures). Once there are many
  /// walks, a done one that no path goes on with may be given up (xGiveUpWalks): its record then
  /// serves a later walk, and its entry is walked again if met again.
  struct ConceptWalk {
    ConceptEntry entry;                  // where it was walked from; a null root while the record is free
    std::vector<MatchPath::Exit> exits;  // its ways out, in the order of the walk
    std::vector<int> runEnds;            // once done, with several exits: per exit, the index of the last of its run
    QMultiHash<int, int> exitsAt;        // indexes of the exits by memoPosition, once there are many, until done
    int users = 0;                       // frames that go on with its exits, or will once it is done
    bool done = false;                   // the walk is over; while not, a path entering it gets no exit
    bool used = false;                   // gone on with since xGiveUpWalks last passed it
    bool kept = false;                   // never given up (see xEnterConcept)
    std::size_t bytes = 0;               // about what its exits and their runs hold on the heap, tags included
  };
  /// What the links of a concept's automaton enter: the roots of the concepts, one per link, and
  /// whether an open slot is among them.
  struct ConceptLinks {
    std::vector<const DfaNode*> entered;
    bool slot = false;
  };
  /// Where a run of an open slot's steps ends, and the distance its steps add.
  struct SlotRun {
    int end;
    float distance;
  };
  /// What a slot's steps took along one run, joined as captures join, and how much of its end
  /// the steps from each position of the run took.
  struct RunText {
    QString text;
    QHash<int, int> lengths;  // position -> length of the end of `text` the steps from there took
  };
  /// What an open slot takes at one input position.
  struct SlotStep {
    bool known = false;  // filled
    bool taken = false;  // the slot took something there
    int length = 0;      // input elements taken
    float distance = 0.0f;
    QString value;       // the capture value of what it took
  };

  /// Forgets what the last walk kept (tries, slot steps, concept walks and their exits).
  void xClearWalk();
  /// The walk itself, with the current pool: the way chosen, then both in turns (`other` the other's).
  void xWalkInTurns(const MatchPath& start, std::unique_ptr<FastMatcher>& other);
  /// Sets up a walk from the path: concepts once per entry or not, entered directly `past` the limit.
  void xStartWalk(const MatchPath& start, bool perEntry, bool past);
  /// Walks on for at most that many steps; true when the walk is over.
  bool xWalkSteps(qint64 steps);
  /// About the bytes the walk holds in its memo, frames and concept walks: their records, exits
  /// and exits' open-slot tags (not its pooled links).
  std::size_t xHeldBytes() const;
  /// Files the top frame's path when it is to be filed, and pops the frame; the first frame of a
  /// concept's walk ends that walk.
  void xFinish(std::vector<Frame>& stack);
  /// True when the frame's path enters the concept itself (xEnterDirectly) rather than going on
  /// with the exits of the concept's walk from its entry (xEnterConcept): always in a walk that
  /// enters concepts with each path, and below a concept entered so; else when the path stands in
  /// the root's automaton and the concept may take any number of words, below few stacks
  /// (xStacksBelow; past them in the other way of the turns). Such a concept's paths are told apart
  /// by where they go back to, not where they entered: its walk from one entry may leave it at
  /// every later position, but an open slot's steps count no word, so the walks from many entries
  /// meet in the same states and share what they tried. A concept that takes an open slot between
  /// two words, entered at each position, costs the input's length instead of its square. Walks
  /// per entry keep the stacks of concepts that use the ones below several times from doubling
  /// with each level, and cost no more where the concepts take words only, a few from each entry.
  bool xEntersDirectly(const Frame& frame, const DlgElement* concept);
  /// The most stacks of concepts a path inside the concept of that root stands in, in any one
  /// concept below it (the ways down to it through concept links), when an open slot stands in
  /// its automaton or in one below; -1 when none does, or when concepts below enter each other
  /// (they make too many). Worked out once per walk.
  int xStacksBelow(const DfaNode* root);
  /// The most stacks of concepts (xStacksBelow) below which a walk of the input enters directly.
  int xDirectStacks(const TokenizedSentence& input) const;
  /// What the links of the concept's automaton enter (worked out once per walk).
  const ConceptLinks& xConceptLinks(const DfaNode* root);
  /// The links of the root's automaton and of those of the concepts it may enter, at any depth,
  /// each automaton counted once: what a walk may visit.
  qint64 xAutomataLinks() const;
  /// Follows the concept link of that index from the top frame into the concept's automaton,
  /// the path carrying the link's target to come back to, unless a path at least as good stood
  /// there before.
  void xEnterDirectly(std::vector<Frame>& stack, int index);
  /// Takes the top frame's path, at the end of the concept it entered itself, out of it, unless
  /// a path at least as good stood there before (such a path is still filed).
  void xLeaveDirectly(std::vector<Frame>& stack);
  /// True when a path at least as good as `path` would be at `node` in the concept walk or stack
  /// `call` (having just entered or left a concept when `atConcept`) was walked; otherwise
  /// remembers it as walked. A path about to enter or leave a concept is asked about before it
  /// is made, which most such paths are spared.
  bool xTried(const MatchPath& path, const DfaNode* node, int call, bool atConcept);
  /// Pushes the frame of the path, which has just entered or left a concept and which the memo
  /// has been asked about already, with its links chosen.
  void xPushTried(std::vector<Frame>& stack, MatchPath path, int call, bool filed);
  /// True when the walk of `input` bounds what a path may still file (xCannotImprove): it enters
  /// concepts with each path. Forgets what the last walk noted for its bound.
  bool xBoundsPaths(const QList<DlgElement*>& input);
  /// What a path at the node of the root's automaton may still file: the fileable rules of the
  /// terminal nodes reached from it through links that may take something of the input, and from
  /// which positions, the latest first. Worked out once per node and walk.
  const ReachedRules& xRulesFrom(const DfaNode* node);
  /// Per node of the root's automaton from which the rule's terminal nodes are reached, the last
  /// input position from which a path there may reach one of them, dropping any words before each
  /// plain word and taking none for other links (a node left out: none). Worked out once per rule
  /// and walk.
  const QHash<const DfaNode*, int>& xLatestStarts(ModelRule* rule);
  /// True, when the walk bounds paths (past its first unbounded ones: setUnboundedPaths), when no
  /// path going on from `path` at `node` in the concept
  /// stack `call` could file a score strictly lower than a score filed already for each rule it
  /// may still file (xRulesFrom, from the node or from where the stack leads back to): not even
  /// with its cost and with every word its automata could still count, nor
  /// with every element they could count besides plain words and a plain word for each input
  /// element left that a plain word on its way to the rule may take (xTakenFor); scores only fall
  /// as the walk goes on, so the same holds for every later path that the memo would take for no
  /// better: it stands at the same node in the same stack.
  bool xCannotImprove(const MatchPath& path, const DfaNode* node, int call);
  /// The number of input elements from `position` on that a plain word on a way to the rule may
  /// take (by the word links' rule): a word link of the root's automaton into a node that reaches
  /// one of the rule's terminal nodes, or a word of a concept that such a link enters (or one it
  /// enters); the most plain words a path standing there may still count for the rule. Worked out
  /// once per rule and walk.
  int xTakenFor(ModelRule* rule, int position);
  /// Notes the links into each node of the root's automaton (the node and index of each), and the
  /// terminal nodes of each rule.
  void xReadRoot();
  /// Notes the words the concept stack `call` (minus its id, as in a frame), `outer` with one
  /// more concept entered whose way back is `returnNode`, may still count once its concepts are
  /// left, by each Counted.
  void xNoteStack(int call, int outer, const DfaNode* returnNode);
  /// The most words a path at the node may still count up to an end of the node's automaton
  /// (where it leaves its concept, or files), with those of the concepts it enters on the way;
  /// plain words (each takes an input element) count as `counted` says; a plain word that no word
  /// of the walk's input is for (by the word links' rule) is taken by no path, and neither is
  /// what lies beyond its link. `unboundedWords` when a loop could count words (or a loop that
  /// counts none is met other than one link looping on its node).
  int xMostWords(const DfaNode* node, Counted counted);
  /// Follows the concept link of that index from the top frame: the walk of the concept from
  /// this entry is made first, unless it was made before; the frame then goes on from the
  /// link's target with each of its exits in turn.
  void xEnterConcept(std::vector<Frame>& stack, int index);
  /// The numbers of the concept walks held from the entry's root and place in the input.
  std::vector<int>& xWalksAt(const ConceptEntry& entry);
  /// The entry's place in the input: its position, or the length of the text left when the walk
  /// reads a text.
  int xPlace(const ConceptEntry& entry) const;
  /// The number of a new walk from the entry, under way, with one user: the record of a walk
  /// given up serves first. Kept when a walk from the same root and place may have been given up.
  int xNewWalk(const ConceptEntry& entry);
  /// While more walks are held than the limit, gives up done walks that are not kept and that no
  /// path goes on with, looking at a few records only, in turn (a clock: a walk gone on with since
  /// the last look is passed this time).
  void xGiveUpWalks();
  /// Looks at every record as xGiveUpWalks looks at a few: a way left waiting in turns frees the
  /// walks it can make again and has not gone on with since it last looked.
  void xGiveUpIdleWalks();
  /// Gives up the walk of the record at that index when it is done, not kept, gone on with by no
  /// path and not since the last look; else marks it not gone on with since this one.
  void xLookAtWalk(std::size_t index);
  /// Forgets the walk of that number, its exits and entry, and frees its record.
  void xGiveUp(int walk);
  /// True when a walk from the entry's root and place may have been given up in this match (the
  /// filter never says no for one that was).
  bool xMayHaveGivenUp(const ConceptEntry& entry) const;
  /// The two bits of `givenUp` that stand for walks from the entry's root and place.
  std::array<std::size_t, 2> xGivenUpBits(const ConceptEntry& entry) const;
  /// True when a first step of a walk from the concept root (through the concepts it may enter
  /// before any step) may be a "*". A concept met again while this is worked out counts as true.
  bool xMayStartWithSlot(const DfaNode* root);
  /// False when a walk of the concept from its root cannot take a first step at the input
  /// position: every link of the root, and of the roots of the concepts those enter first, is a
  /// plain word that the word links' index says cannot take the input element there, and none of
  /// those roots is an end. Such a walk would have no exit. True in a walk that does not use the
  /// index.
  bool xMayStartAt(const DfaNode* root, int position, const QList<DlgElement*>& input);
  /// The positions at which a first step of a walk from the concept root may take the input
  /// element (as xMayStartAt), ascending and worked out once per match; null when a first step
  /// may be taken anywhere (a concept met again while this is worked out counts so).
  const std::vector<int>* xStartPositions(const DfaNode* root, const QList<DlgElement*>& input);
  /// Pushes the top frame's path going on with the next exit of the concept it entered, unless
  /// a path at least as good went on from there (it was filed, and its branch walked), in which
  /// case it passes over that exit and those after it in its run that are so too; false when
  /// there is none left.
  bool xFollowExit(std::vector<Frame>& stack);
  /// The number of exits of the frame's concept walk from index `first` on, within its run, for
  /// each of which a path at least as good as the frame's path going on with it was walked.
  int xExitsTried(const Frame& frame, int first) const;
  /// Marks the walk done, and the runs of its exits: exits next to each other that differ only
  /// by a position one step up (or each one down) the input and a count that moves with it,
  /// which the memo answers for at once.
  void xMarkRuns(ConceptWalk& concept);
  /// The memo's state of a path (or of a concept's exit) at `node`, in the concept walk or stack
  /// `call`, with the input text and markers of `path` and `last` the element of its last step.
  template <typename Path>
  WalkMemo::State memoState(const DfaNode* node, int call, bool atConcept, const Path& path,
                            const DlgElement* last) const;
  /// Where the memo takes the path (or a concept's exit) to stand in the input: its position,
  /// or, when the walk reads a text, the opposite of the length of the text left (one higher for
  /// each character taken).
  template <typename Path>
  int memoPosition(const Path& path) const;
  /// Adds the path's way out of its concept to the concept walk `walk` when it is new (xExitIsNew);
  /// the exit is made only then.
  void xAddExit(int walk, const MatchPath& path);
  /// False when an earlier exit of the concept walk `walk` at the same position as `out`, in the
  /// same state (`last` the element of its last step, or the entry's), has a cost no higher and
  /// a count no lower: the paths going on from `out` could only file scores already filed. Else
  /// true, and `out` is taken to be the walk's next exit. Reads neither the stacks nor the last
  /// step of `out`: an exit about to be made is asked about with those left empty.
  bool xExitIsNew(int walk, const MatchPath::Exit& out, const DlgElement* last);
  /// Appends the exit to those of the concept walk `walk`.
  void xStoreExit(int walk, MatchPath::Exit out);
  /// Gives back the room the exits of the walk, now done, were given to grow into: a walk held
  /// for many entries at once would hold about a third more than its exits.
  void xTrimExits(ConceptWalk& concept);
  /// Adds `bytes` (fewer when negative) to what the walk and the walks together hold.
  void xCountBytes(ConceptWalk& concept, std::ptrdiff_t bytes);
  /// True when a path that has just left a concept at `node`, going on from `path` inside a
  /// concept walk, would do nothing but ask the memo about itself and, unless tried, add its way
  /// out of its own concept to that walk (xAddExit): it needs no frame.
  bool xOnlyLeaves(const MatchPath& path, const DfaNode* node) const;
  /// Does what the frame of the frame's path going on with the exit would do, when that path
  /// only leaves (xOnlyLeaves); that path is made only when its way out is added.
  void xLeaveThrough(const Frame& frame, const MatchPath::Exit& exit);
  /// Tries the link of that index from the frame's node; a branch to follow is pushed on the stack.
  void xFollowLink(std::vector<Frame>& stack, int index);
  /// True when the slot link of that index loops on the frame's node and nothing but it can act
  /// there at a later position, until a word link of the node may take the word: no other link
  /// that is not a plain word, no way out of a concept, no dropped word after a slot.
  bool xMayStretchSlot(const Frame& frame, int index);
  /// Takes the looping slot on at once over the positions where nothing else can act: `next`,
  /// which has just taken one step on it, moves on to the next position where a word link of
  /// the node may take the word, or to the end; `value`, when given, receives what the further
  /// steps took, joined as captures join. The recursive walk would walk each of those positions
  /// and file a path there that ties with the one it filed first, at the farthest position.
  void xStretchSlot(DlgElement* slot, MatchPath& next, QString* value);
  /// Where the slot's steps from `from` lead: the first position they reach from `stop` on, or
  /// where the slot takes nothing; worked out once per match for each position and stop.
  const SlotRun& xSlotRun(DlgElement* slot, const QList<DlgElement*>& input, int from, int stop);
  /// What the slot's steps from `from` up to `end`, where its run from there ends, took, joined
  /// as captures join. Kept per slot and end as one text, so that the runs from the positions
  /// of one run cost a copy each instead of a join per step.
  QString xRunValue(DlgElement* slot, const QList<DlgElement*>& input, int from, int end);
  /// What the slot takes at the position (worked out once per match).
  const SlotStep& xSlotStep(DlgElement* slot, const QList<DlgElement*>& input, int position);
  /// The first slot of this match of the same class and text as `slot`: an element holds nothing
  /// but its text, so both take the same input alike, and their steps are worked out once.
  DlgElement* xSharedSlot(DlgElement* slot);
  /// The first position from `from` on at which the slot's step does not take exactly one input
  /// element at no distance; the input's size when there is none.
  int xNextUnevenStep(DlgElement* slot, const QList<DlgElement*>& input, int from);
  /// The index of the node's one link that is not a plain word when it is a "*", else -1.
  int xSoleStarLink(const DfaNode* node);
  /// Reads the frame's input window and chooses the indexes of its node's links worth trying
  /// from its path with that window, ascending.
  void xChooseLinks(Frame& frame);
  /// True when the branch limit keeps open-slot links of the node from being followed.
  bool xRefusesOpenSlot(const DfaNode* node) const;
  /// True when one of the node's links is not a plain word and may be followed.
  bool xHasOtherLinks(const DfaNode* node);

  WalkMemo tries;           // what the current walk has tried
  QHash<const DlgElement*, std::vector<SlotStep>> slotSteps;  // per open slot, by input position
  QHash<QPair<const DlgElement*, int>, QHash<int, SlotRun>> slotRuns;  // per slot and stop, by start
  QHash<QPair<const DlgElement*, int>, RunText> runTexts;  // per slot and end of the run
  QHash<QString, QList<DlgElement*>> sharedSlots;  // the slots met in this match, by text
  QHash<const DlgElement*, std::vector<int>> unevenSteps;  // per shared slot: xNextUnevenStep by position
  std::deque<ConceptWalk> conceptWalks;  // walk n + 1 of the concepts entered in this match; never moved
  std::vector<int> freeWalks;  // the numbers of the records of walks given up, to serve again
  int walkCount = 0;           // the walks of `conceptWalks` not given up
  std::size_t walkBytes = 0;   // what the walks of `conceptWalks` not given up hold (their `bytes`)
  std::size_t walkHand = 0;    // where xGiveUpWalks goes on looking in `conceptWalks`
  std::vector<quint64> givenUp;  // a Bloom filter of the (root, place) of the walks given up; empty before the first
  // per entry place (the input position, or the length of the text left when the walk reads a
  // text) and concept root: the number of each concept walk made from there, in turn; a place
  // may see thousands of concepts entered (a long chain of concepts, each entering the next first)
  QHash<QPair<int, const DfaNode*>, std::vector<int>> walksAt;
  QHash<const DfaNode*, bool> startsWithSlot;  // xMayStartWithSlot, per concept root
  QHash<const DfaNode*, int> stacksBelow;  // xStacksBelow, per concept root, for this walk
  QHash<const DfaNode*, ConceptLinks> conceptLinks;  // xConceptLinks, likewise
  // xStartPositions per concept root, for this match: `anywhere`, or the positions, ascending
  QHash<const DfaNode*, std::pair<bool, std::vector<int>>> startPositions;
  std::vector<Frame> frames;  // the walk's stack: the last frame walked next
  bool metOtherWay = false;  // a path of this walk came to a concept the other way walks otherwise
  bool conceptsPerEntry = true;  // this walk walks a concept once per entry, but as xEntersDirectly says (else with each path)
  bool pastLimit = false;  // xEntersDirectly enters a concept itself past xDirectStacks rather than below
  bool boundsPaths = false;  // xBoundsPaths, for this walk
  int stacksEnteredDirectly = 0;  // xDirectStacks, for this walk
  int boundChecksLeft = 0;   // the paths xCannotImprove still lets go unbounded, for this walk
  QHash<const DfaNode*, ReachedRules> rulesFrom;  // xRulesFrom per node of the root's automaton, for this walk
  QHash<ModelRule*, QHash<const DfaNode*, int>> latestStarts;  // xLatestStarts per rule, for this walk
  QHash<ModelRule*, std::vector<int>> takenFor;  // per rule, for this walk once asked: the positions xTakenFor counts, ascending
  QHash<const DfaNode*, std::vector<std::pair<const DfaNode*, int>>> rootInto;  // per node of the root's automaton, the links into it
  QHash<ModelRule*, std::vector<const DfaNode*>> rootEnds;  // per rule, its terminal nodes in the root's automaton
  std::vector<const DfaNode*> stackRoots;  // per concept stack id: the node of the root's automaton it leads back to
  QList<DlgElement*> boundInput;  // the input of this walk, whose words bound what its paths may count
  QHash<const DfaNode*, int> mostWords[countedKinds];  // xMostWords per node and Counted, for this walk
  std::vector<int> stackWords[countedKinds];  // per concept stack id: the words its return nodes may still count, likewise
};

}  // namespace Dialog
}  // namespace RZ
