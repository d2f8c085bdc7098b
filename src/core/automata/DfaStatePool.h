// Recycles the states of one sentence enumeration. A listing creates and frees a few states per
// sentence; a freed state goes back here with the storage of its candidate list, so the next
// state made reuses both instead of asking the allocator. The pool holds at most as many states
// as were ever alive at once. The pool also keeps the items of the elements that always give the
// same one (words, wildcards and concept references), made once per enumeration with the UTF-8
// bytes of their text, so that listing a sentence neither instantiates nor converts its words
// again. Listings made one after the other determinise their patterns with the pool's builder,
// whose working storage serves one pattern after the other, and size them with their concepts
// spelt out through the pool's expansion, which counts each concept once.
#pragma once

#include "core/automata/AddressIndex.h"
#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaInstantiatorState.h"
#include "core/automata/DfaExpansion.h"

#include <deque>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgElement;

class DfaStatePool {
public:
  DfaStatePool() = default;
  /// Deletes the free states.
  ~DfaStatePool();
  DfaStatePool(const DfaStatePool&) = delete;
  DfaStatePool& operator=(const DfaStatePool&) = delete;

  /// A state for the node, as DfaInstantiatorState's constructor makes it, using this pool.
  DfaInstantiatorState* make(DfaNode* node, PropertyMode mode, const DfaReturns& returns);
  /// Takes back the state and every state below it (walked with an explicit stack).
  void recycle(DfaInstantiatorState* state);
  /// Storage for a continuation, recycled when there is some.
  DfaContinuation* takeContinuation();
  /// Takes back a continuation that nothing refers to any more.
  void giveBack(DfaContinuation* continuation);
  /// The item of a word, wildcard or concept reference, made on first use and kept as long as the
  /// pool; null for the other elements, whose items may change from one call to the next.
  const DfaItem* sharedItem(DlgElement* element);
  /// The element's item, freshly instantiated, with the bytes of its text.
  static DfaItem makeItem(DlgElement* element);
  /// The builder, without registry, that determinises the patterns listed with this pool.
  DfaBuilder& getBuilder() { return builder; }
  /// The count of the states of an automaton with its concepts spelt out, keeping what it learnt
  /// of the concepts for the patterns listed next with this pool.
  DfaExpansion& getExpansion() { return expansion; }
  /// Forgets what the expansion learnt of the concepts, one of which got another automaton.
  void forgetConcepts() { expansion = DfaExpansion(); }

private:
  DfaBuilder builder;                                        // its storage kept from pattern to pattern
  DfaExpansion expansion;                                    // the concepts' sizes, counted once
  std::vector<DfaInstantiatorState*> free;                   // recycled states, candidates emptied; owned
  std::vector<DfaInstantiatorState*> pending;                // the walk of recycle, kept between calls
  std::vector<DfaContinuation*> freeContinuations;           // given back; owned
  std::deque<DfaItem> items;                                 // items of words and concept references
  AddressIndex shared;                                       // element to the position of its item in `items`
};

}  // namespace Dialog
}  // namespace RZ
