// Turns an NFA into answers: each call walks one path from the start to a terminal node and
// collects the output items of the elements on it. Successive calls cycle through the answer's
// alternatives in order, at random without repeats, or always the first, as property elements
// choose for the part that follows them. Unlike the sentence enumeration it never ends. A loop's
// back link is never passed, and a concept is not entered again inside itself. Graphs that go
// round otherwise, or calls met again inside themselves, which only a damaged model file holds,
// are stopped by the bounds of WalkBound: the answer throws RZError and starts its cycle again.
#pragma once

#include "core/automata/NodePool.h"
#include "parser/OutputCommand.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgElement;
class NFA;
class NfaInstantiatorState;

class NfaInstantiator {
private:
  RZ_ARCHIVE_ACCESS(NfaInstantiator);

public:
  /// No automaton.
  NfaInstantiator();
  /// Over the automaton (not null, not owned), reset.
  explicit NfaInstantiator(NFA* automaton);
  /// Over the automaton of one element (`NFA(element, 0)` closed with its terminal node), which is
  /// made when first needed: a large script has hundreds of thousands of one-word call arguments,
  /// and a sentence run uses none of them. Once made, the automaton is the owner's as any other.
  explicit NfaInstantiator(DlgElement* element);
  /// Frees the states, not the automaton.
  ~NfaInstantiator();
  NfaInstantiator(const NfaInstantiator&) = delete;
  NfaInstantiator& operator=(const NfaInstantiator&) = delete;
  /// A function keeps one per argument, hundreds of thousands in a large script: stored by the
  /// NodePool, without the general allocator's header.
  static void* operator new(std::size_t size) { return NodePool::allocate(size); }
  static void operator delete(void* instantiator, std::size_t size) { NodePool::release(instantiator, size); }
  /// True only for the same object.
  bool operator==(const NfaInstantiator& other) const { return this == &other; }

  /// Starts the cycle again from the start node; nothing without a start node. The states are
  /// made when first used: an answer that is never given costs nothing.
  void reset();
  /// Takes the automaton (not owned) and resets.
  void setNfa(NFA* automaton);
  /// Appends the next answer's items (and a type-42 "scope" item when asked); true when an answer
  /// with at least one item was produced. On failure the list is back to its size on entry. Past
  /// a bound of WalkBound the answer throws RZError and the cycle starts again from the start.
  bool next(QList<OutputCommand>& items, bool withScope);
  /// Appends the next answer as text: type-1 items (and with concept values type-62 items) joined
  /// by blanks, with " ' ", " - " and " : " tightened.
  void nextText(QString& text, bool withConceptValues);
  /// Appends the elements of the next path from the start to a terminal node; false when every
  /// path was listed. Paths through a loop's back link are skipped. A path longer than
  /// WalkBound's throws RZError, and the listing starts again.
  bool nextPathElements(QList<DlgElement*>& elements);
  /// The automaton's listing without tags; "" without an automaton.
  std::string toString() const;
  /// The automaton, made first when it was not yet.
  NFA* getNfa() const;
  /// The automaton when it exists; null while it is still to be made from its one element.
  NFA* getMadeNfa() const { return pending ? nullptr : automaton; }
  /// The one element of the automaton while it is still to be made; null once it is made.
  DlgElement* getPendingElement() const { return pending ? element : nullptr; }
  /// Destroys the automaton's nodes and deletes it (for the owner's destructor).
  void destroyNfa();

private:
  /// Makes the root state after a reset; false when there is none.
  bool xStart();
  /// nextPathElements within its bound.
  bool xNextPathElements(QList<DlgElement*>& elements);
  /// Walks one path into `path`; true when it reached a terminal node.
  bool xTraverse(std::vector<NfaInstantiatorState*>& path);
  /// Appends the items of the path other than type 0 and empties every state's item.
  void xCollect(const std::vector<NfaInstantiatorState*>& path, QList<OutputCommand>& items);

  union {
    mutable NFA* automaton;  // not owned
    DlgElement* element;     // while `pending`: the one element of the automaton to make
  };
  std::unique_ptr<NfaInstantiatorState> root;  // null until first used after a reset over a start node
  bool fresh;                                  // reset over a start node, root not made yet
  mutable bool pending;                        // the automaton is still to be made from `element`
};

}  // namespace Dialog
}  // namespace RZ
