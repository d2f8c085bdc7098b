// One node of the answer instantiation tree: an NFA node reached along one path prefix, with one
// child per way out, the child to take next, and whether it is known to fail in the current
// traversal. Leaving a concept's automaton continues at the node on top of the returns stack.
#pragma once

#include "core/elements/DlgProperty.h"
#include "parser/OutputCommand.h"

#include <QList>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgConcept;
class NfaNode;

class NfaInstantiatorState {
public:
  /// No node, mode 2, nothing expanded.
  NfaInstantiatorState();
  /// A state for the node in that order, with the continuation nodes and the concepts entered
  /// (one per continuation, innermost last).
  NfaInstantiatorState(NfaNode* node, PropertyMode mode, const QList<NfaNode*>& returns = QList<NfaNode*>(),
                       const QList<const DlgConcept*>& entered = QList<const DlgConcept*>());
  /// Frees the child states, walking them with its own stack.
  ~NfaInstantiatorState();
  NfaInstantiatorState(const NfaInstantiatorState&) = delete;
  NfaInstantiatorState& operator=(const NfaInstantiatorState&) = delete;

  /// Makes the children once: one per way out of the node, or the continuation after a concept's
  /// terminal node; shuffled in order 1.
  void expand();
  /// The child at the index, expanded; null when there is none.
  NfaInstantiatorState* getCurrentChild();
  /// Instantiates the node's element into the item; false when the state cannot be passed (done,
  /// no children, no node, a loop-back node, or an unresolved element).
  bool instantiate();
  /// Moves to the next child, wrapping to the first.
  void advance();
  /// Moves on after a traversal through this state (see the traversal).
  void next(bool leafReached);
  /// Back to the first child (a new shuffle in order 1).
  void restart();
  /// Clears the done flags of this state and of every state below.
  void clearDone();
  /// Takes the item and leaves an empty one.
  OutputCommand takeItem();
  void setRoot(bool on) { root = on; }
  bool isRoot() const { return root; }
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  bool isFirstMode() const;
  /// True for a state that ends a path: it has a node and no children.
  bool isLeaf() const;
  /// True when the index lies on a child.
  bool hasCurrentChild() const;
  NfaNode* getNode() const { return node; }
  /// The order of the children: the code of the node's property element, else 2.
  PropertyMode getMode() const;

private:
  void xMakeChild(NfaNode* successor);
  void xShuffleChildren();

  OutputCommand item;                          // the element's item; type 0 when none or collected
  NfaNode* node;                               // null for a dead end
  bool root;                                   // the instantiator's root state
  bool done;                                   // known to fail in the current traversal
  bool expanded;                               // the children were made
  int index;                                   // the current child
  std::vector<NfaInstantiatorState*> children; // one per way out; owned
  PropertyMode mode;                           // order of this state's children
  QList<NfaNode*> returns;                     // nodes to continue at after the concepts entered
  QList<const DlgConcept*> entered;            // the concepts entered, one per returns entry
};

}  // namespace Dialog
}  // namespace RZ
