// One step of the sentence enumeration: a DFA node reached through one link of its parent
// state, with the candidates still to try there (the node's links, and the end candidate that
// leaves a concept's automaton). The states form a lazily grown tree; a child is freed as soon as
// its parent drops it, so only the states of paths still open are alive. The continuations
// waiting after the concepts entered so far form a shared persistent stack.
#pragma once

#include "core/elements/DlgProperty.h"
#include "parser/OutputCommand.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaLink;
class DfaNode;
class DfaStatePool;
class DlgConcept;

/// Where to go on after leaving a concept's automaton, and the rest of the stack below it.
struct DfaContinuation {
  DfaNode* node;                                  // target of the concept link
  PropertyMode mode;                              // order of the state made there
  const DlgConcept* concept;                      // the concept entered
  std::shared_ptr<const DfaContinuation> below;   // the continuations of the outer concepts
};
using DfaReturns = std::shared_ptr<const DfaContinuation>;

/// An element's output item with the UTF-8 bytes of its text (empty unless the item is a text).
struct DfaItem {
  OutputCommand item;
  QByteArray text;
};

class DfaInstantiatorState {
public:
  /// No node, mode 0.
  DfaInstantiatorState();
  /// A state for the node with the continuation stack; computes its candidates. Its children
  /// come from the pool and go back to it (plain new and delete without a pool).
  DfaInstantiatorState(DfaNode* node, PropertyMode mode, const DfaReturns& returns = DfaReturns(),
                       DfaStatePool* pool = nullptr);
  /// Frees the child states, walking them with its own stack.
  ~DfaInstantiatorState();
  DfaInstantiatorState(const DfaInstantiatorState&) = delete;
  DfaInstantiatorState& operator=(const DfaInstantiatorState&) = delete;

  /// The candidates: the node's links from the last to the first, without links back to the node
  /// itself, then the end candidate when the node accepts inside a concept. The current candidate
  /// is the last one left, so in orders 0 and 2 the end comes first, then the links from the
  /// first; in order 1 they are shuffled.
  void init();
  /// The state reached through the current candidate (in order 1 first drawn anew among the
  /// candidates left), with its item made; null when the item is unresolved (type 19), after
  /// running the element's side effect. Concepts are entered; a concept without automaton, or one
  /// already being entered on this path, gives a dead-end state.
  DfaInstantiatorState* getCurrentChild();
  /// Drops the current candidate. With record it is noted for restoreUnresolved and its child
  /// kept; otherwise its child is freed.
  void advance(bool record);
  /// True while candidates are left.
  bool hasNext() const { return !candidates.empty(); }
  /// Keeps only the current candidate (order 0 after a complete path).
  void keepFirstOnly();
  /// The item of the candidate last taken (type 0 for the end candidate); valid until this
  /// state is asked for a child again.
  const OutputCommand& getToken() const { return token->item; }
  /// The UTF-8 bytes of that item's text; empty unless it is a text item.
  const QByteArray& getTokenText() const { return token->text; }
  /// The number of candidates left.
  std::size_t countLeft() const { return candidates.size(); }
  DfaNode* getNode() const { return node; }
  PropertyMode getMode() const { return mode; }
  /// True inside a concept's automaton.
  bool hasReturn() const { return static_cast<bool>(returns); }
  /// True when a dropped candidate was noted as unresolved here.
  bool hasUnresolved() const { return !unresolved.empty(); }
  /// Seeds the generator that draws the random orders (process-wide).
  static void seed(unsigned int value);
  /// In this state and every kept child: the noted candidates become candidates again (the first
  /// noted is current again) and items are made anew.
  void restoreUnresolved();

private:
  /// One way on: a link (null for the end candidate), its item once made, its child once made.
  /// The items of elements that always give the same one are shared through the pool.
  struct Candidate {
    const DfaLink* link;
    DfaInstantiatorState* child;  // owned; null until taken
    const DfaItem* shared;        // the pool's item of the element, or null: own item
    DfaItem own;                  // the element's item, valid when made and not shared
    bool made;
  };

  /// Makes the candidate's item: the pool's shared one or its own.
  void xMakeItem(Candidate& candidate);

  /// The child state of the current candidate, made once.
  DfaInstantiatorState* xGetChild(Candidate& candidate);
  /// The child state entering the concept of the link, or a dead end.
  DfaInstantiatorState* xEnterConcept(const DfaLink* link, PropertyMode childMode);
  /// A new child state, from the pool when there is one; a node that can only leave its concept
  /// is passed over to the continuation.
  DfaInstantiatorState* xMake(DfaNode* at, PropertyMode childMode, DfaReturns childReturns);
  /// Frees a child state and its subtree, to the pool when there is one.
  void xFree(DfaInstantiatorState* child);
  void xRestoreUnresolved();
  /// Moves the children of these candidates to the list and forgets them.
  static void xTakeChildren(std::vector<Candidate>& from, std::vector<DfaInstantiatorState*>& to);

  friend class DfaStatePool;

  DfaNode* node;                       // null for a dead end
  std::vector<Candidate> candidates;   // still to try; the last is current
  std::vector<Candidate> unresolved;   // dropped as unresolved, in the order dropped
  DfaReturns returns;                  // continuations after the concepts entered
  PropertyMode mode;                   // 0 first, 1 rand, 2 seq
  DfaItem dropped;                     // own item of the candidate last dropped
  const DfaItem* token;                // item of the candidate last taken: a candidate's, shared or dropped
  DfaStatePool* pool;                  // where children come from and go; null: plain new and delete
};

}  // namespace Dialog
}  // namespace RZ
