// What an exact walk has already tried. Two paths that stand at the same node, at the same input
// position and in the same state (the concept walk they belong to or the concepts they are
// inside, the markers they passed, whether they may drop a word now) have the same future: the
// same links will take the same words. Only their past differs, and the score of a finished path
// grows with its cost and falls with its word count, so a path whose cost is no lower and whose
// count is no higher than one the depth-first walk tried before (whose whole branch has been
// walked and filed since) can only file rules at scores already filed (a result keeps the first of
// equal scores): its walk is skipped. This bounds the walk by nodes x positions x the distinct
// (cost, count) pairs, instead of the number of ways the utterance can be read. Per state and
// cost, only the highest count tried at each position matters (it covers every lower one), so
// that asking costs a lookup per cost tried, however many counts were tried (paths that enter a
// concept at each of many positions come back with as many counts). Those highest counts are kept
// as merged spans, so a state walked at every position of a long utterance costs a few bytes: a
// span keeps one count at every position (a slot looping on a node) or a count that grows by one
// with the position (the words a concept's walk takes from one entry), and a run of paths can be
// asked about at once. A concept's walk from one entry tries states of its own (its number is
// part of them) that nothing asks about once it is over: it tries them in a scope, which forgets
// them when closed, so that the memory holds the tries of the walks under way only.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <map>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaNode;

class WalkMemo {
public:
  /// The state of a path that decides its future, apart from the input position.
  struct State {
    const DfaNode* node = nullptr;
    int call = 0;             // the concept walk it belongs to, or minus its stack of entered concepts (0: none)
    int textLength = 0;       // length of the input text still to take (a walk that reads a
                              // text asks at the text's length and gives the input position here)
    bool atConcept = false;   // has just entered or left a concept: no word is dropped now
    bool afterSlot = false;   // the last step was an open slot
    bool exact = false;       // passed an exact-only marker
    bool priority = false;    // passed a low-priority marker
    QString context;          // first parameter of the last context element passed

    bool operator==(const State& other) const;
  };

  /// Forgets everything: a new walk.
  void clear();
  /// Begins a scope, within the open ones: the states first tried from now on are forgotten when
  /// it is closed. Until then, no state first tried before it may be tried again (tried, which
  /// remembers); asking about them is fine.
  void openScope();
  /// Forgets every state first tried since the innermost open scope began, and ends that scope.
  void closeScope();
  /// The id of the concept stack `concepts` with one more concept entered, which goes on from
  /// `returnNode` once left. Equal stacks get equal ids.
  int enterConcept(int concepts, const DfaNode* returnNode);
  /// The id of the concept stack `concepts` with its innermost concept left; 0 stays 0.
  int leaveConcept(int concepts) const;
  /// True when a path in this state at `position` with a cost no lower and a count no higher
  /// was tried before; otherwise remembers this one and answers false.
  bool tried(const State& state, int position, float cost, int count);
  /// True when a path in this state at `position` with a cost no lower and a count no higher
  /// was tried before; remembers nothing.
  bool wasTried(const State& state, int position, float cost, int count) const;
  /// The farthest position up to which every path of a run in this state was tried before, as
  /// wasTried answers: the run's paths stand at `position`, `position` + `step`, ... (`step` 1 or
  /// -1) with this cost, the first with `count` and the count of each one higher than the one
  /// before by the position's step. `position` - `step` when the first was not tried. Remembers
  /// nothing.
  int triedThrough(const State& state, int position, float cost, int count, int step) const;
  /// About the bytes the memory holds.
  std::size_t bytes() const;

private:
  /// Positions next to each other tried with one cost, each with the highest count tried there:
  /// the same count all along, or a count one higher at each position up.
  struct Span {
    int last;
    int count;    // the count at every position, or, when rising, the count at position 0
    bool rising;  // the count at position p is count + p
  };
  /// The tries of one state at one cost: the highest count tried at each position, as disjoint
  /// spans. One span is kept in place; more go to a map of spans by first position.
  struct Tries {
    float cost;
    int next;   // index of the state's Tries of another cost in `pool`, or -1
    int first;  // the span in place, while there is no map
    Span span;
    int more;   // index of the map of spans in `spans`, or -1
  };

  /// The count of the span at the position.
  static int countAt(const Span& span, int position);
  /// Joins `after`, which begins at `next` right after `span` (begun at `first`) ends, to `span`
  /// when one count, level or rising, runs through both; false, with no change, otherwise.
  static bool xJoined(int first, Span& span, int next, const Span& after);
  /// True when the Tries holds the position; `first` and `span` are then the span holding it.
  bool spanOf(const Tries& tries, int position, int& first, Span& span) const;
  /// Makes `count`, higher than any count the Tries of that index holds there, the highest count
  /// tried at the position.
  void xRaise(int index, int position, int count);
  /// Appends a Tries of that cost holding the position alone at that count to `pool`; answers its index.
  int xNewTries(float cost, int position, int count);

  /// Where the memory stood when a scope began: what it tries is appended after that.
  struct Scope {
    std::size_t pool;    // size of `pool`
    std::size_t spans;   // size of `spans`
    std::size_t states;  // size of `scoped`
  };

  QHash<State, int> states;                    // what was tried, per state: its first Tries in `pool`
  std::vector<Tries> pool;                     // the Tries of every state, chained per state, one per cost
  std::vector<std::map<int, Span>> spans;      // the spans of Tries that hold more than one, by first position
  QHash<QPair<int, const DfaNode*>, int> ids;  // concept stack ids: (outer stack, return node) -> id
  QVector<int> outer;                          // outer[id - 1]: the stack id below stack id
  std::vector<Scope> scopes;                   // the open scopes, the innermost last
  std::vector<State> scoped;                   // the states first tried within open scopes, in turn
};

uint qHash(const WalkMemo::State& state, uint seed = 0);

}  // namespace Dialog
}  // namespace RZ
