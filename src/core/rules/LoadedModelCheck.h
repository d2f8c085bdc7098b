// What a model file's reader learns record by record and can only judge once the whole file is
// read. Each reader notes what it read; findFault judges all of it in one pass before the model is
// handed out, and a file that breaks any of it is refused. What a compile guarantees, and so what
// findFault asks of every file:
//
// - Pointers never null: the model's private part and, in it, the rule manager, element manager,
//   tokenizer, both automaton builders and the model builder; the executor's tokenizer; the
//   model builder's element manager, rule manager and both automaton builders; the rule
//   manager's current topic tree and every topic tree; the element manager's
//   function list and two markers (a null entry of its other tables stands for none). The rules
//   of the lists are checked as they are read.
// - Element kinds: the element manager's word table holds words, numbers and punctuation only;
//   its table by kind holds under each kind elements of that kind only; the concept table
//   concepts (standard or dynamic), the label table labels, the input table input references,
//   the property table properties, the function list calls of a function kind; the two markers
//   are the priority and the exactness marker. Code that takes an element from a table casts it
//   to that table's class.
// - Automata that never reach their own call: no call (a function, an assignment, a condition, a
//   functor call, an enumeration, ...) names itself through the elements its arguments' automata
//   name, or a script function's call through its body's, directly or through other calls or the
//   answer automata of the concepts they name; answering it would instantiate it again without
//   end. A compile makes one such loop: a script function whose body calls the function makes
//   that call element for the body, where it lies alone (one node of all the answer automata
//   names it) and among the element manager's calls; only that call's way back through its own
//   body is let be.
//   Likewise no concept reaches itself through the concepts its automaton names (the builder
//   refuses such a definition), or a matcher descending into concepts goes round for ever.
// - Calls as made: a call's function id is one that a compile gives its class (a plain function
//   never says a text, a concept value or a group), with at least as many arguments as a compile
//   gives that id (the functions that take their instruction's value have one, an assignment or
//   a condition its variable), or the code reading an item's parameters reads past them.
// - Assigned values: an assignment's arguments name no animated speech call (the parser takes
//   none in a value). A value's text reads the item of a concept's value with the concept's name
//   beside it, and an animated speech's item has the same code but not that parameter.
// - Ways out: every node of a nondeterministic automaton leads on, and no automaton lists open
//   ends: a compile closes every automaton it hands over (only the fragments of a build under way
//   are open, and a builder is never saved in the middle of a build, which the reader refuses).
//   An answer node without a way out sends the answer walk round for ever. The readers note the
//   nodes with a way out to none as they link them, so that no automaton is walked again.
// - The model's own parts: the model builder's element manager, rule manager and automaton
//   builders (the one on each stack of builders too, which the reader sees to hold that one
//   alone), and the executor's tokenizer, are the model's own objects, as a compile shares them;
//   another object of the type would take the next topic's rules and elements apart from the
//   model's.
// - Rules and counts: a sub-rule lies no deeper under top rules than its level (it goes under the
//   last rule of a level above it), or switching a rule recurses down its sub-rules without bound;
//   the activity counts of the deterministic nodes and automaton groups equal what the active
//   rules registered with them give, or an automaton stays on or off for good or a count
//   overflows.
//
// One pass over what was noted, without recursion: the rules in the order they were made (a
// sub-rule after its parent, which the reader checked), the counts by address, the concepts and
// the calls numbered and taken in topological order (GraphCycles.h). The answer automata are
// walked again only when some script function's call lies in its own body, to count where that
// call lies.
#pragma once

#include "core/elements/DlgElement.h"

#include <QList>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgConcept;
class DlgFunction;
class ModelRule;
class NfaInstantiator;
class NfaNode;

class LoadedModelCheck {
public:
  /// Notes a rule read, whose sub-rules were made after it.
  void noteRule(const ModelRule* rule);
  /// Notes that an active rule registers with `counted` (a node or a group): its activity count
  /// must hold one more.
  void expectActive(const void* counted);
  /// Notes the activity count read for `counted`; each object is noted once.
  void noteCount(const void* counted, int count);
  /// Notes a concept read; its automaton is looked at by findFault.
  void noteConcept(const DlgConcept* concept);
  /// Notes a pointer read that a compile never leaves null; `what` names it in the fault.
  void notePresent(const void* pointer, std::string what);
  /// Notes an element read into a table where a compile puts only elements of one of `kinds`
  /// (any number, as read; one that no element answers admits none); `table` (a text that
  /// outlives the check) names the table in the fault.
  void noteKind(const DlgElement* element, std::initializer_list<ElementKind> kinds, const char* table);
  /// Notes the nodes of a nondeterministic automaton read that have a way out to none (once per
  /// such way) and the open ends it lists.
  void noteOpenExits(const QList<NfaNode*>& openExits, const QList<NfaNode*>& openEnds);
  /// Notes the instantiator of a rule's answer read.
  void noteAnswer(const NfaInstantiator& answer);
  /// Notes a call read; the elements its arguments' automata name (an enumeration's items' too, a
  /// script function call's body's) are looked at by findFault, with the answer automata of the
  /// concepts noted.
  void noteCall(const DlgFunction* call);
  /// Notes a call of the element manager's list of the calls a compile made.
  void noteListedCall(const DlgFunction* call);
  /// Notes the model's own object of a part (`part`, a text that outlives the check, names it).
  void noteOwnPart(const char* part, const void* own);
  /// Notes an object of a part that `holder` holds, which must be the model's own.
  void noteHeldPart(const char* part, const void* held, std::string holder);
  /// Empty when everything noted is as a compile makes it; otherwise what is wrong, naming the
  /// record and the rule, concept, topic or call where there is one.
  std::string findFault() const;

private:
  /// A bit per element kind (each code below kindBits).
  using Kinds = std::uint32_t;
  /// The kinds a bit set can hold: every kind's code is below it.
  static constexpr int kindBits = std::numeric_limits<Kinds>::digits;
  /// An element of a table and the kinds the table may hold.
  struct TableEntry {
    const DlgElement* element;
    Kinds kinds;
    const char* table;
  };
  /// An automaton's nodes with a way out to none and its listed open ends.
  struct LooseEnds {
    QList<NfaNode*> exits;
    QList<NfaNode*> openEnds;
  };
  /// An object of a part that one of the model's objects holds.
  struct HeldPart {
    const char* part;
    const void* held;
    std::string holder;
  };

  /// The fault of the first missing pointer; empty when none.
  std::string missingFault() const;
  /// The fault of the first table entry of another kind; empty when none.
  std::string kindFault() const;
  /// The fault of the first node without a way out, or of the first automaton listing open ends;
  /// empty when none.
  std::string wayOutFault() const;
  /// The fault of the first held part that is not the model's own; empty when none.
  std::string partFault() const;
  /// The fault of the first call whose function id its class never has, or with fewer arguments
  /// than a compile gives that id; empty when none.
  std::string callIdFault() const;
  /// The fault of the first assignment whose arguments name an animated speech call; empty when
  /// none.
  std::string assignedSpeechFault() const;
  /// The fault of a call that names itself through its arguments or body; empty when none.
  std::string callCycleFault() const;
  /// The script function calls that lie in their own body as a compile makes them (see the
  /// header): alone among the answer automata and listed by the element manager.
  std::vector<const void*> selfCallsAsCompiled() const;
  /// Adds to each count of `sites` the nodes and links of the answer automata (the rules' answers,
  /// the calls' arguments and bodies, the concepts' answers, the enumerations' items) that name
  /// its key, each automaton once however many owners share it.
  void countSites(std::unordered_map<const void*, int>& sites) const;
  /// The fault of a concept that names itself through its automaton; empty when none.
  std::string conceptCycleFault() const;
  /// The fault of a rule that lies deeper under top rules than its level; empty when none.
  std::string ruleDepthFault() const;
  /// The fault of a noted count that is not the number of active registrations with its object;
  /// empty when none.
  std::string countFault() const;

  std::vector<const ModelRule*> rules;                      // every rule read, in file order
  std::vector<const void*> expected;                        // one entry per active registration
  std::vector<std::pair<const void*, int>> counts;          // each counted object with its count
  std::vector<const DlgConcept*> concepts;                  // every concept read, in file order
  std::vector<std::pair<const void*, std::string>> present;  // pointers never null, with their names
  std::vector<TableEntry> entries;                          // every element of the noted tables
  std::vector<LooseEnds> looseEnds;                         // each automaton read with a loose end
  std::vector<const NfaInstantiator*> answers;              // the rules' answers read
  std::vector<const DlgElement*> instantiated;              // every call and concept read, in file order
  std::vector<const DlgFunction*> listedCalls;              // the element manager's calls
  std::vector<std::pair<const char*, const void*>> ownParts;  // the model's own object of each part
  std::vector<HeldPart> heldParts;                          // the parts the model's objects hold
};

/// The reader's check, kept among the archive's helpers under a key of its own (the library's
/// helpers take the key null).
template <class Archive>
LoadedModelCheck& loadedModelCheck(Archive& ar) {
  static char key;
  return ar.template get_helper<LoadedModelCheck>(&key);
}

}  // namespace Dialog
}  // namespace RZ
