// The pointers a loaded model holds, found the way the model file finds them: ModelSlots is an
// archive that writes nothing and runs the model file's own records, so every record kind the
// file holds is walked without a list of records here. Each pointer a record names in place (a
// member, an entry of a table or list) is a slot, numbered in the order the walk meets it; so is
// each shared pointer. The automata, whose records are compact, have their own records for this
// archive: a nondeterministic automaton names its start and open ends, a labelled node its label
// and way out, a split node its branches, a deterministic automaton its root, a deterministic
// node each link's label and target, and an instantiator the element it is still to be made of
// or its automaton. The objects behind the pointers are walked after the record that names them,
// from a work list, so that a long automaton takes no deeper stack than a short one.
//
// A first walk counts the slots and keeps what was met behind them: the model's elements, and the
// other objects and shared objects by the type of the pointer that named them. A second walk
// swaps the pointer of one slot with null or with another object the first walk met behind a
// pointer of its type (any element of the class the slot holds); the same walk again swaps it
// back, so that the model is destroyed as it was made. Swapping a slot that is a record's own copy
// (a list the record builds to write) changes nothing, and swapping it back is skipped.
#pragma once

#include "model/DialogModel.h"
#include "model/DialogModelArchive.h"

#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace RZ {
namespace Dialog {

/// What a walk does at the slot it was given.
enum class SlotChange { None, Clear, Replace, count };

/// What a first walk met behind the slots, in the order met.
struct SlotTargets {
  std::vector<DlgElement*> elements;                                         // every element
  std::map<std::type_index, std::vector<void*>> objects;                     // others, by pointer type
  std::map<std::type_index, std::vector<boost::shared_ptr<void>>> shared;    // by shared pointer type
  std::set<std::pair<std::type_index, const void*>> kept;  // what the lists hold: each object once per type
};

class ModelSlots : public boost::archive::detail::common_oarchive<ModelSlots> {
public:
  /// Counts the slots of the model and fills `found` with what they point to; changes nothing.
  static std::size_t survey(DialogModel& model, SlotTargets& found) {
    ModelSlots walk(&found, nullptr, SlotChange::None, none);
    walk.run(model);
    return walk.number;
  }

  /// Swaps the pointer of slot number `slot` (of `count`, from survey) as `change` says, the
  /// replacement being number `pick` of those of its type in `found`. Answers a handle for
  /// undo: null when nothing changed. Until the undo the model may be used (matched, saved) but
  /// no pointer of it may change otherwise, or the undo would not find its slot.
  static std::shared_ptr<ModelSlots> change(DialogModel& model, const SlotTargets& found, std::size_t count,
                                            SlotChange change, std::size_t slot, std::size_t pick) {
    if (count == 0 || change == SlotChange::None) return nullptr;
    std::shared_ptr<ModelSlots> walk(new ModelSlots(nullptr, &found, change, slot % count));
    walk->pick = pick;
    walk->run(model);
    return walk->swapped ? walk : nullptr;
  }

  /// Swaps the slot changed by the walk back; the model is then as before the change.
  static void undo(DialogModel& model, ModelSlots& changed) {
    ModelSlots walk(nullptr, nullptr, SlotChange::None, changed.chosen);
    walk.undoing = &changed;
    walk.run(model);
  }

  /// The element a link was relabelled with by this change, when the slot was the label of a
  /// deterministic link and is not null now; null otherwise.
  const DlgElement* relabelledLink() const { return linkLabel; }

  // The archive's hooks, called by the archive library and the records.
  template <class T>
  void save_override(T* const& pointer) {
    slot(const_cast<T*&>(pointer));
  }
  template <class T>
  void save_override(const boost::shared_ptr<T>& pointer) {
    sharedSlot(const_cast<boost::shared_ptr<T>&>(pointer));
  }
  template <class T>
  void save_override(const T& value) {
    boost::archive::save(*this, value);
  }
  template <class T>
  void save(const T&) {}
  void save_binary(const void*, std::size_t) {}

  /// A pointer slot; `isLinkLabel` when it is the label of a deterministic link.
  template <class T>
  void slot(T*& pointer, bool isLinkLabel = false) {
    if (number++ == chosen) swap(pointer, isLinkLabel);
    if (found && pointer) keep(pointer);
    visitLater(pointer);
  }

private:
  ModelSlots(SlotTargets* found, const SlotTargets* targets, SlotChange what, std::size_t chosen)
      : found(found), targets(targets), what(what), chosen(chosen) {}

  /// No slot: the number given to a walk that changes nothing.
  static constexpr std::size_t none = ~std::size_t(0);

  /// Walks the model's record, then every object met behind a pointer, in turn.
  void run(DialogModel& model) {
    *this & model;
    while (!later.empty()) {
      const std::function<void()> next = std::move(later.front());
      later.pop_front();
      next();
    }
  }

  /// The slot's pointer swapped with what the change or the undo gives.
  template <class T>
  void swap(T*& pointer, bool isLinkLabel) {
    if (undoing) {
      if (undoing->swapped && pointer == undoing->heldBack) pointer = static_cast<T*>(undoing->held);
      return;
    }
    T* next = what == SlotChange::Replace ? replacement<T>() : nullptr;
    if (what == SlotChange::Replace && !next) return;
    held = const_cast<std::remove_const_t<T>*>(pointer);
    heldBack = next;
    pointer = next;
    swapped = true;
    if constexpr (std::is_base_of_v<DlgElement, T>)
      if (isLinkLabel) linkLabel = next;
  }

  /// Number `pick` of the objects met behind pointers of type T; null when there is none.
  template <class T>
  T* replacement() const {
    if constexpr (std::is_base_of_v<DlgElement, T>) {
      std::vector<T*> elements;
      for (DlgElement* element : targets->elements)
        if (auto* fit = dynamic_cast<T*>(element)) elements.push_back(fit);
      return elements.empty() ? nullptr : elements[pick % elements.size()];
    } else {
      const auto it = targets->objects.find(typeid(T));
      if (it == targets->objects.end() || it->second.empty()) return nullptr;
      return static_cast<T*>(it->second[pick % it->second.size()]);
    }
  }

  /// A shared pointer slot, swapped like a plain one.
  template <class T>
  void sharedSlot(boost::shared_ptr<T>& pointer) {
    if (number++ == chosen) swapShared(pointer);
    if (found && pointer && found->kept.emplace(typeid(pointer), pointer.get()).second)
      found->shared[typeid(pointer)].push_back(pointer);
    visitLater(pointer.get());
  }

  template <class T>
  void swapShared(boost::shared_ptr<T>& pointer) {
    if (undoing) {
      if (undoing->swapped && pointer.get() == undoing->heldBack)
        pointer = boost::static_pointer_cast<T>(undoing->heldShared);
      return;
    }
    boost::shared_ptr<T> next;
    if (what == SlotChange::Replace) {
      const auto it = targets->shared.find(typeid(pointer));
      if (it == targets->shared.end() || it->second.empty()) return;
      next = boost::static_pointer_cast<T>(it->second[pick % it->second.size()]);
    }
    heldShared = pointer;
    heldBack = next.get();
    pointer = next;
    swapped = true;
  }

  /// Keeps the object for the changes of slots of its type.
  template <class T>
  void keep(T* pointer) {
    if constexpr (std::is_base_of_v<DlgElement, T>) {
      auto* element = const_cast<DlgElement*>(static_cast<const DlgElement*>(pointer));
      if (found->kept.emplace(typeid(DlgElement), element).second) found->elements.push_back(element);
    } else if (found->kept.emplace(typeid(T), pointer).second) {
      found->objects[typeid(T)].push_back(const_cast<std::remove_const_t<T>*>(pointer));
    }
  }

  /// The object's record walked after the records already waiting; each object once.
  template <class T>
  void visitLater(T* pointer) {
    using Plain = std::remove_const_t<T>;
    auto* object = const_cast<Plain*>(pointer);
    if (!object) return;
    const void* identity = object;
    if constexpr (std::is_polymorphic_v<Plain>) identity = dynamic_cast<const void*>(object);
    if (!visited.insert(identity).second) return;
    later.emplace_back([this, object] { visit(object); });
  }

  template <class... Classes>
  struct ClassList {};

  /// The classes whose objects the model file writes behind pointers typed as one of their bases.
  using DerivedClasses =
      ClassList<ModelRule, DfaGroup, RuleManager, Marker, NfaNodeBasic, NfaNodeSplit, NfaNodeTerminal, DlgAffectation,
                DlgAnimatedSpeech, DlgConcept, DlgCondition, DlgContext, DlgDynamic, DlgEmpty, DlgEnumerate, DlgEvent,
                DlgExact, DlgFunction, DlgFunctor, DlgGetUserInfo, DlgGoto, DlgIn, DlgNumber, DlgOpen, DlgPreference,
                DlgPriority, DlgProperty, DlgPunctuation, DlgQuery, DlgSparql, DlgTag, DlgVariable, DlgWiki, DlgWord>;

  /// Walks the record of the object's own class: a class derived from the pointer's, when it is
  /// one of the classes a base pointer of the model file may bring.
  template <class T>
  void visit(T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
      if (typeid(*object) != typeid(T)) {
        visitDerived(object, DerivedClasses());
        return;
      }
    }
    if constexpr (!std::is_abstract_v<T>) *this & *object;
  }

  template <class T, class... Classes>
  void visitDerived(T* object, ClassList<Classes...>) {
    static_cast<void>((visitAs<Classes>(object) || ...));
  }

  /// Walks the object as a Class when that is its class; answers whether it was.
  template <class Class, class T>
  bool visitAs(T* object) {
    if constexpr (std::is_base_of_v<T, Class>) {
      if (typeid(*object) != typeid(Class)) return false;
      *this & dynamic_cast<Class&>(*object);
      return true;
    }
    return false;
  }

  SlotTargets* found;                 // what a survey keeps; null for a change or an undo
  const SlotTargets* targets;         // where a change takes its replacement from
  SlotChange what;                    // the change made at the chosen slot
  std::size_t chosen;                 // number of the slot to change; none for a survey
  std::size_t pick = 0;               // number of the replacement among those of the slot's type
  std::size_t number = 0;             // slots met so far
  const ModelSlots* undoing = nullptr;  // the change an undo swaps back
  bool swapped = false;               // the chosen slot was swapped
  void* held = nullptr;               // the pointer the chosen slot held before the change
  boost::shared_ptr<void> heldShared;  // the same for a shared pointer slot
  const void* heldBack = nullptr;     // what the change put in the slot, to find it again
  const DlgElement* linkLabel = nullptr;  // see relabelledLink
  std::unordered_set<const void*> visited;     // objects whose record is walked or waiting
  std::deque<std::function<void()>> later;     // the records still to walk
};

// The compact records of the automata, walked as the pointers they are made of.

template <>
inline void serialize(ModelSlots& ar, NFA& automaton, const unsigned int) {
  ar & automaton.start;
  ar & automaton.openEnds;
}

template <>
inline void serialize(ModelSlots& ar, NfaNodeBasic& node, const unsigned int) {
  ar & node.element;
  ar & node.next;
}

template <>
inline void serialize(ModelSlots& ar, NfaNodeSplit& node, const unsigned int) {
  for (int i = 0; i < node.count; ++i) ar & node.branches[i];
}

template <>
inline void serialize(ModelSlots& ar, NfaInstantiator& instantiator, const unsigned int) {
  if (instantiator.pending)
    ar & instantiator.element;
  else
    ar & instantiator.automaton;
}

template <>
inline void serialize(ModelSlots& ar, DFA& automaton, const unsigned int) {
  ar & automaton.root;
}

/// A link changes through its node, which then forgets the table it made of its links.
template <>
inline void serialize(ModelSlots& ar, DfaNode& node, const unsigned int) {
  for (int i = 0; i < node.getLinkCount(); ++i) {
    const DfaLink link = node.getLink(i);
    DlgElement* element = link.getElement();
    DfaNode* target = link.getTarget();
    ar.slot(element, true);
    ar.slot(target);
    if (element != link.getElement() || target != link.getTarget())
      node.setLink(i, element, target, link.getEdge().getVariables());
  }
}

}  // namespace Dialog
}  // namespace RZ
