// Subset construction whose working storage outlives one automaton. A sentence file determinises
// every rule's pattern anew, most of them a handful of states: made afresh for each, the tables
// and lists of the construction cost more in the allocator than the construction itself. Here
// they keep their storage from one automaton to the next, up to a size past which they are given
// back, so that one large automaton does not leave its memory behind.
//
// A state is keyed by its members (NFA nodes) sorted by address, hashed into an open-addressing
// table; its node list keeps the order in which the closure met the nodes, repeats included,
// which decides the order of the labels and so of the links. The work list is a FIFO of node
// lists in one array whose processed front is cut off as it grows; the closure walks with its own
// stack: nothing recurses on the graph.
#pragma once

#include "core/automata/AddressIndex.h"
#include "core/automata/DfaEdge.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaNode;
class DlgElement;
class NfaNode;

class Determinizer {
public:
  /// The members of one state, sorted by address, as a range.
  using Members = std::pair<NfaNode* const*, NfaNode* const*>;

  Determinizer();
  /// Frees the working storage and the nodes taken back; the automata made belong to the callers.
  ~Determinizer();
  Determinizer(const Determinizer&) = delete;
  Determinizer& operator=(const Determinizer&) = delete;

  /// The root of the automaton of the start nodes (taken in order, repeats kept): each state
  /// a new DfaNode owned by the caller, with the rule ids of its terminal nodes in the order met.
  /// Null for no start node, and null once more than `stateBudget` states were made or more than
  /// `memberBudget` subset members kept, after freeing every node made.
  DfaNode* run(const std::vector<NfaNode*>& start, std::size_t stateBudget, std::size_t memberBudget);
  /// True when the last run passed a budget.
  bool isOverBudget() const { return overBudget; }
  /// The nodes the last run answered, in the order made, and the members of each: valid until
  /// the next run.
  std::size_t countMade() const { return made.size(); }
  DfaNode* getMade(std::size_t index) const { return made[index].node; }
  Members getMembers(std::size_t index) const { return Members(made[index].begin, made[index].end); }
  /// Takes back the nodes of an automaton that a run answered and that nothing refers to any more:
  /// the next runs reuse them (and the storage of their links) instead of asking the allocator.
  /// The last run's automaton is taken back without a walk; one kept past the spare nodes' limit
  /// is freed.
  void recycle(DfaNode* root);

private:
  /// A state whose links are still to make: its node list in `lists`, its node.
  struct Pending {
    std::size_t begin;
    std::size_t end;
    DfaNode* node;
  };
  /// A state made, with its members in a block of `blocks`.
  struct Made {
    DfaNode* node;
    NfaNode* const* begin;
    NfaNode* const* end;
  };
  /// A slot of the table of states: free unless its generation is the table's.
  struct Known {
    NfaNode* const* members;  // sorted by address, in a block
    std::size_t length;
    std::size_t hash;
    DfaNode* node;
    std::uint32_t generation;
  };
  /// A labelled node of the state being expanded, with the position of its label.
  struct Move {
    int label;
    NfaNode* node;
  };

  /// Empties the tables for a new automaton, giving back the blocks past the size kept.
  void xStart();
  /// Gives back the lists and tables that grew past the sizes kept (not the blocks, which hold
  /// the members of the nodes made).
  void xTrim();
  /// Frees the nodes made so far.
  void xFreeMade();
  /// Keeps the node taken back as a spare, or frees it when enough are kept.
  void xKeep(DfaNode* node);
  /// A node for a new state: a spare one reset, or a new one.
  DfaNode* xNewNode(const QList<int>& ids);
  /// The state of the closure of `taken`: found, or made and queued.
  DfaNode* xState();
  /// Appends the closure of `taken` to `lists` and gathers its terminal ids.
  void xClose();
  /// Appends the node, just marked, to the closure being made.
  void xMeet(NfaNode* node);
  /// The known state of these sorted members, or null.
  DfaNode* xFind(std::size_t hash) const;
  /// Makes the state of the closure at the end of `lists`, with these sorted members.
  DfaNode* xMake(std::size_t hash);
  /// Copies the sorted members into the blocks, which never move while an automaton is made.
  NfaNode* const* xKeepMembers();
  /// Members held in the blocks of this run, the unused room of the full blocks included.
  std::size_t xMembersHeld() const;
  /// Inserts a slot into the table, which doubles when half full.
  void xInsert(const Known& known);
  void xGrowTable();
  /// Makes the links of the pending state.
  void xExpand(const Pending& state);
  /// Groups the labelled nodes of the state by label, in first-seen order.
  void xGroupMoves(const Pending& state);
  /// Drops the processed front of the work list once it is large.
  void xCutFront();

  bool overBudget;                                // the last run passed a budget
  std::vector<NfaNode*> lists;                     // node lists of the pending states, then the closure being made
  std::vector<Pending> queue;                      // states whose links are still to make, FIFO from `front`
  std::size_t front;                               // the next pending state
  std::vector<Made> made;                          // every node of the run, in the order made
  std::vector<DfaNode*> spare;                     // nodes taken back, owned, for the next runs to reuse
  std::vector<Known> table;                        // states by members; size a power of two
  std::size_t known;                               // states of the current generation in the table
  std::uint32_t generation;                        // the run's generation of the table
  int shift;                                       // 64 minus the bits of a table index
  std::vector<std::vector<NfaNode*>> blocks;       // members of the known states (a block's storage never
                                                   // moves, even when the list of blocks grows); reused
  std::size_t block;                               // the block being filled
  std::vector<NfaNode*> sorted;                    // members of the closure looked up
  std::vector<NfaNode*> taken;                     // the nodes a closure starts from
  std::vector<int> terminals;                      // rule ids of the terminal nodes of the closure
  std::vector<std::pair<NfaNode*, int>> stack;     // closure walk: a label-less node and its next way out
  AddressIndex marks;                              // nodes of the closure being made
  AddressIndex labelIndex;                         // position of each label of the state expanded
  std::vector<DlgElement*> labels;                 // labels of the state expanded, first-seen order
  std::vector<VariableHash> tags;                  // capture number per rule, per label
  std::vector<Move> moves;                         // labelled nodes of the state expanded
  std::vector<Move> grouped;                       // the same, grouped by label
  std::vector<std::size_t> groupEnds;              // end of each label's group in `grouped`
};

}  // namespace Dialog
}  // namespace RZ
