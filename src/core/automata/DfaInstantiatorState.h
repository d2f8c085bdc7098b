// One step of the sentence enumeration: a DFA node reached through one link of its parent
// state, with the candidates still to try there (the node's links, and the end candidate that
// leaves a concept's automaton). The states form a lazily grown tree; a child is freed as soon as
// its parent drops it, so only the states of paths still open are alive. The continuations
// waiting after the concepts entered so far form a shared persistent stack.
#pragma once

#include "parser/OutputCommand.h"

#include <memory>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaLink;
class DfaNode;
class DlgConcept;

/// Where to go on after leaving a concept's automaton, and the rest of the stack below it.
struct DfaContinuation {
  DfaNode* node;                                  // target of the concept link
  int mode;                                       // order of the state made there
  const DlgConcept* concept;                      // the concept entered
  std::shared_ptr<const DfaContinuation> below;   // the continuations of the outer concepts
};
using DfaReturns = std::shared_ptr<const DfaContinuation>;

class DfaInstantiatorState {
public:
  /// No node, mode 0.
  DfaInstantiatorState();
  /// A state for the node with the continuation stack; computes its candidates.
  DfaInstantiatorState(DfaNode* node, int mode, const DfaReturns& returns = DfaReturns());
  /// Frees the child states, walking them with its own stack.
  ~DfaInstantiatorState();
  DfaInstantiatorState(const DfaInstantiatorState&) = delete;
  DfaInstantiatorState& operator=(const DfaInstantiatorState&) = delete;

  /// The candidates: the node's links from the last to the first, without links back to the node
  /// itself, then the end candidate when the node accepts inside a concept. The current candidate
  /// is the last of the order, so in orders 0 and 2 the end comes first, then the links from the
  /// first; in order 1 the order is shuffled.
  void init();
  /// The state reached through the current candidate (in order 1 first drawn anew among the
  /// candidates left), with its item instantiated; null when the item is unresolved (type 19),
  /// after running the element's side effect. Concepts are entered; a concept without automaton,
  /// or one already being entered on this path, gives a dead-end state.
  DfaInstantiatorState* getCurrentChild();
  /// Drops the current candidate. With record it is noted for restoreUnresolved and its child
  /// kept; otherwise its child is freed.
  void advance(bool record);
  /// True while candidates are left.
  bool hasNext() const { return !order.empty(); }
  /// Keeps only the current candidate (order 0 after a complete path).
  void keepFirstOnly();
  /// The item of the current candidate (type 0 for the end candidate).
  const OutputCommand& getToken() const { return item; }
  DfaNode* getNode() const { return node; }
  int getMode() const { return mode; }
  /// True inside a concept's automaton.
  bool hasReturn() const { return static_cast<bool>(returns); }
  /// True when a dropped candidate was noted as unresolved here.
  bool hasUnresolved() const { return !unresolved.empty(); }
  /// In this state and every kept child: the noted candidates become candidates again (the first
  /// noted is current again) and cached items are instantiated anew.
  void restoreUnresolved();

private:
  /// The child state of the candidate at that position, made once.
  DfaInstantiatorState* xGetChild(int position);
  /// The child state entering the concept of the link, or a dead end.
  DfaInstantiatorState* xEnterConcept(const DfaLink* link, int childMode);
  void xRestoreUnresolved();
  /// Frees the child at that position, if any.
  void xDropChild(int position);

  DfaNode* node;                                 // null for a dead end
  std::vector<const DfaLink*> candidates;        // links of the node; null is the end candidate
  std::vector<int> order;                        // positions still to try; the last is current
  std::vector<int> unresolved;                   // positions dropped as unresolved, in order
  std::vector<DfaInstantiatorState*> children;   // per position, made when first taken; owned
  DfaReturns returns;                            // continuations after the concepts entered
  int mode;                                      // 0 first, 1 rand, 2 seq
  OutputCommand item;                            // item of the candidate at itemPosition
  int itemPosition;                              // candidate the item was made for; -1 for none
};

}  // namespace Dialog
}  // namespace RZ
