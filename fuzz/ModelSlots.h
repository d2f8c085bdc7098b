// The pointers, lists and numbers a loaded model holds, found the way the model file finds them:
// ModelSlots is an archive that writes nothing and runs the model file's own records, so every
// record kind the file holds is walked without a list of records here. Each pointer a record names
// in place (a member, an entry of a table or list) is a pointer slot, numbered in the order the
// walk meets it; so is each shared pointer. Each list of pointers (a QList, a QVector or a
// std::vector: an automaton's open ends, a split node's branches, a call's arguments, a rule's
// sub-rules, ...) is a list slot, and each number (an int, a count, a scoped enumeration such as a
// call's function id, a flag) a number slot, numbered apart. The automata, whose records are
// compact, have their own records for this archive: a nondeterministic automaton names its start
// and open ends, a labelled node its label and way out, a split node its branches, a deterministic
// automaton its root, a deterministic node each link's label and target, and an instantiator the
// element it is still to be made of or its automaton. The objects behind the pointers are walked
// after the record that names them, from a work list, so that a long automaton takes no deeper
// stack than a short one.
//
// A first walk counts the slots of each family and keeps what was met behind the pointers: the
// model's elements, and the other objects and shared objects by the type of the pointer that named
// them. A second walk changes one slot of the family its change takes: a pointer swapped with null
// or with another object the first walk met behind a pointer of its type (any element of the class
// the slot holds); a list shortened by one entry or grown by a copy of one (or by such an object);
// a number set to 0, -1, one more or less, the least or the largest of its type or a value of the
// choice (a flag flipped). The same walk again puts the slot back, so that the model is destroyed
// as it was made; changes undone in the reverse order of their making find their slots again.
// Changing a slot that is a record's own copy (a list or number the record builds to write)
// changes nothing, and putting it back is skipped.
#pragma once

#include "model/DialogModel.h"
#include "model/DialogModelArchive.h"

#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/shared_ptr.hpp>
#include <QList>
#include <QVector>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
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

/// What a walk does at the slot it was given: Clear and Replace change a pointer slot, Shorten and
/// Grow a list slot, Renumber a number slot.
enum class SlotChange { None, Clear, Replace, Shorten, Grow, Renumber, count };

/// The families of slots, each numbered apart.
enum class SlotFamily { Pointer, List, Number, count };

/// The family of slots a change takes.
inline SlotFamily familyOf(SlotChange change) {
  if (change == SlotChange::Shorten || change == SlotChange::Grow) return SlotFamily::List;
  if (change == SlotChange::Renumber) return SlotFamily::Number;
  return SlotFamily::Pointer;
}

/// The slots of a model counted by family.
using SlotCounts = std::array<std::size_t, std::size_t(SlotFamily::count)>;

/// What a first walk met behind the slots, in the order met.
struct SlotTargets {
  std::vector<DlgElement*> elements;                                         // every element
  std::map<std::type_index, std::vector<void*>> objects;                     // others, by pointer type
  std::map<std::type_index, std::vector<boost::shared_ptr<void>>> shared;    // by shared pointer type
  std::set<std::pair<std::type_index, const void*>> kept;  // what the lists hold: each object once per type
};

class ModelSlots : public boost::archive::detail::common_oarchive<ModelSlots> {
public:
  /// Counts the slots of the model by family and fills `found` with what the pointers point to;
  /// changes nothing.
  static SlotCounts survey(DialogModel& model, SlotTargets& found) {
    ModelSlots walk(&found, nullptr, SlotChange::None, none);
    walk.run(model);
    return walk.numbers;
  }

  /// Changes slot number `slot` (modulo the count, from survey, of the family the change takes) as
  /// `change` says, the replacement or value chosen by `pick` (number `pick` of the objects of its
  /// type in `found`, an entry of a list, a value of a number). Answers a handle for undo: null
  /// when nothing changed. Until the undo the model may be used (matched, saved) but no slot of it
  /// may change otherwise, or the undo would not find its slot; a later change is undone first.
  static std::shared_ptr<ModelSlots> change(DialogModel& model, const SlotTargets& found, const SlotCounts& counts,
                                            SlotChange change, std::size_t slot, std::size_t pick) {
    if (change == SlotChange::None) return nullptr;
    const std::size_t count = counts[std::size_t(familyOf(change))];
    if (count == 0) return nullptr;
    std::shared_ptr<ModelSlots> walk(new ModelSlots(nullptr, &found, change, slot % count));
    walk->pick = pick;
    walk->run(model);
    return walk->swapped ? walk : nullptr;
  }

  /// Puts the slot changed by the walk back; the model is then as before the change.
  static void undo(DialogModel& model, ModelSlots& changed) {
    ModelSlots walk(nullptr, nullptr, changed.what, changed.chosen);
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
  void save_override(const std::vector<T*>& list) {
    listSlot(const_cast<std::vector<T*>&>(list));
  }
  template <class T>
  void save_override(const T& value) {
    if constexpr (isNumber<T>())
      numberSlot(const_cast<T&>(value));
    else
      boost::archive::save(*this, value);
  }
  template <class T>
  void save(const T&) {}
  void save_binary(const void*, std::size_t) {}

  /// A pointer slot; `isLinkLabel` when it is the label of a deterministic link.
  template <class T>
  void slot(T*& pointer, bool isLinkLabel = false) {
    if (isChosen(SlotFamily::Pointer)) swap(pointer, isLinkLabel);
    if (found && pointer) keep(pointer);
    visitLater(pointer);
  }

  /// A list slot, then a pointer slot per entry, or only the entries' objects walked when the
  /// list writes them in place (where the file has no room for none).
  template <class List>
  void listSlot(List& list, bool entriesAreSlots = true) {
    if (isChosen(SlotFamily::List)) changeList(list);
    for (auto& entry : list) {
      if (entriesAreSlots) {
        slot(entry);
        continue;
      }
      if (found && entry) keep(entry);
      visitLater(entry);
    }
  }

private:
  ModelSlots(SlotTargets* found, const SlotTargets* targets, SlotChange what, std::size_t chosen)
      : found(found), targets(targets), what(what), chosen(chosen) {}

  /// No slot: the number given to a walk that changes nothing.
  static constexpr std::size_t none = ~std::size_t(0);

  /// The numbers a number slot holds: arithmetic types, and scoped enumerations (whose every value
  /// of the underlying type is valid).
  template <class T>
  static constexpr bool isNumber() {
    if constexpr (std::is_enum_v<T>)
      return !std::is_convertible_v<T, std::underlying_type_t<T>>;
    else
      return std::is_arithmetic_v<T>;
  }

  /// Counts a slot of the family; true when it is the one this walk changes.
  bool isChosen(SlotFamily family) {
    const bool mine = number(family)++ == chosen && familyOf(what) == family;
    return mine;
  }
  std::size_t& number(SlotFamily family) { return numbers[std::size_t(family)]; }

  /// A number slot.
  template <class T>
  void numberSlot(T& value) {
    if (!isChosen(SlotFamily::Number)) return;
    static_assert(sizeof(T) <= sizeof(heldNumber), "a number slot holds at most eight bytes");
    if (undoing) {
      if (undoing->swapped && std::memcmp(&value, undoing->changedNumber.data(), sizeof(T)) == 0)
        std::memcpy(&value, undoing->heldNumber.data(), sizeof(T));
      return;
    }
    std::memcpy(heldNumber.data(), &value, sizeof(T));
    value = renumbered(value);
    std::memcpy(changedNumber.data(), &value, sizeof(T));
    swapped = true;
  }

  /// The arithmetic type of a number slot's type.
  template <class T, bool = std::is_enum_v<T>>
  struct NumberOf {
    using type = T;
  };
  template <class T>
  struct NumberOf<T, true> {
    using type = std::underlying_type_t<T>;
  };

  /// `value` moved by `step`, wrapping round its type's range rather than overflowing.
  template <class Number>
  static Number stepped(Number value, int step) {
    if constexpr (std::is_integral_v<Number>) {
      using Unsigned = std::make_unsigned_t<Number>;
      return Number(Unsigned(Unsigned(value) + Unsigned(step)));
    } else {
      return Number(value + Number(step));
    }
  }

  /// The value the change gives a number: one of a few that break counts and codes, by `pick`.
  template <class T>
  T renumbered(T value) const {
    if constexpr (std::is_same_v<T, bool>) {
      return !value;
    } else {
      using Number = typename NumberOf<T>::type;
      using Limits = std::numeric_limits<Number>;
      const Number held = Number(value);
      const Number chosenValue = Number(pick >> 3);
      const Number values[] = {Number(0),        Number(stepped(Number(0), -1)), stepped(held, 1), stepped(held, -1),
                               Limits::lowest(), Limits::max(), chosenValue, stepped(Number(0), -int(pick >> 3))};
      return T(values[pick % 8]);
    }
  }

  /// The chosen list shortened or grown as the change says (or put back by an undo).
  template <class List>
  void changeList(List& list) {
    using T = std::remove_pointer_t<typename List::value_type>;
    if (undoing) {
      if (undoing->swapped && entriesOf(list) == undoing->changedList) {
        List restored;
        for (void* entry : undoing->heldList) restored.push_back(static_cast<T*>(entry));
        list = restored;
      }
      return;
    }
    const std::vector<void*> before = entriesOf(list);
    if (what == SlotChange::Shorten) {
      if (list.empty()) return;
      list.erase(list.begin() + std::ptrdiff_t(pick % std::size_t(list.size())));
    } else if (!list.empty()) {
      list.push_back(list[int(pick % std::size_t(list.size()))]);
    } else if (T* added = replacement<T>()) {
      list.push_back(added);
    } else {
      return;
    }
    heldList = before;
    changedList = entriesOf(list);
    swapped = true;
  }

  /// The entries of a list of pointers, as untyped pointers.
  template <class List>
  static std::vector<void*> entriesOf(const List& list) {
    std::vector<void*> entries;
    for (const auto& entry : list)
      entries.push_back(const_cast<void*>(static_cast<const void*>(entry)));
    return entries;
  }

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
    if (isChosen(SlotFamily::Pointer)) swapShared(pointer);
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
  SlotChange what;                    // the change made at the chosen slot (undone, for an undo)
  std::size_t chosen;                 // number of the slot to change in its family; none for a survey
  std::size_t pick = 0;               // the replacement, list entry or value chosen
  SlotCounts numbers{};               // slots met so far, by family
  const ModelSlots* undoing = nullptr;  // the change an undo swaps back
  bool swapped = false;               // the chosen slot was swapped
  void* held = nullptr;               // the pointer the chosen slot held before the change
  boost::shared_ptr<void> heldShared;  // the same for a shared pointer slot
  const void* heldBack = nullptr;     // what the change put in the slot, to find it again
  const DlgElement* linkLabel = nullptr;  // see relabelledLink
  std::vector<void*> heldList;        // the entries the chosen list held before the change
  std::vector<void*> changedList;     // its entries after the change, to find it again
  std::array<unsigned char, 8> heldNumber{};     // the bytes the chosen number held before the change
  std::array<unsigned char, 8> changedNumber{};  // its bytes after the change
  std::unordered_set<const void*> visited;     // objects whose record is walked or waiting
  std::deque<std::function<void()>> later;     // the records still to walk
};

/// Lists of pointers are list slots. Other lists are walked entry by entry, without the count the
/// file writes first: the record's own copy of the count, changed as a number, would lead the
/// walk past the list's end.
template <class T>
ModelSlots& operator&(ModelSlots& ar, QList<T>& list) {
  for (T& entry : list) ar & entry;
  return ar;
}
template <class T>
ModelSlots& operator&(ModelSlots& ar, QVector<T>& list) {
  for (T& entry : list) ar & entry;
  return ar;
}
template <class T>
ModelSlots& operator&(ModelSlots& ar, QList<T*>& list) {
  ar.listSlot(list);
  return ar;
}
template <class T>
ModelSlots& operator&(ModelSlots& ar, QVector<T*>& list) {
  ar.listSlot(list);
  return ar;
}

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

/// The branches change through the node, which keeps them in an array of its own.
template <>
inline void serialize(ModelSlots& ar, NfaNodeSplit& node, const unsigned int) {
  QList<NfaNode*> branches = node.getNext();
  ar.listSlot(branches);
  if (branches != node.getNext()) node.xReplaceBranches(branches);
}

/// A call's arguments: a list of the instantiators it owns, written in place.
template <>
inline void archiveArguments(ModelSlots& ar, std::vector<NfaInstantiator*>& arguments, bool) {
  ar.listSlot(arguments, false);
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
  ar & node.activeCount;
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
