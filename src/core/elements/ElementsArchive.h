// The model file's records of the script elements, the tokenizer and the element manager. Every
// element travels as a tracked pointer typed DlgElement (or a subclass) and names its class by its
// export key, so one element used by many rules, edges and registries is written once and comes
// back shared. A class derived from another writes its base's fields itself, as listed in its
// record; run-time services (remote handles, the wiki reader, the functor registry, the phonetic
// encoder) are not written and are handed back after loading. The data manager is written as an
// empty record: loading makes a fresh one.
#pragma once

#include "core/rules/ArchiveRegistry.h"
#include "core/rules/LoadedModelCheck.h"
#include "core/automata/AutomataArchive.h"
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgAnimatedSpeech.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgCondition.h"
#include "core/elements/DlgContext.h"
#include "core/elements/DlgDynamic.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgEmpty.h"
#include "core/elements/DlgEnumerate.h"
#include "core/elements/DlgEvent.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/DlgGetUserInfo.h"
#include "core/elements/DlgGoto.h"
#include "core/elements/DlgIn.h"
#include "core/elements/DlgNumber.h"
#include "core/elements/DlgOpen.h"
#include "core/elements/DlgPreference.h"
#include "core/elements/DlgPriority.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/DlgPunctuation.h"
#include "core/elements/DlgQuery.h"
#include "core/elements/DlgSparql.h"
#include "core/elements/DlgTag.h"
#include "core/elements/DlgVariable.h"
#include "core/elements/DlgWiki.h"
#include "core/elements/DlgWord.h"
#include "core/elements/Tokenizer.h"
#include "data/DataManager.h"
#include "value/QtArchive.h"

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>
#include <limits>
#include <vector>

namespace RZ {
namespace Dialog {

/// Nothing of the data manager is written; loading leaves the freshly constructed one.
template <class Archive>
void serialize(Archive&, DataManager&, const unsigned int) {}

template <class Archive>
void serialize(Archive& ar, DlgWord& word, const unsigned int) {
  ar & word.text;
  rzarchive::archiveInRange(ar, word.frequency, 0, std::numeric_limits<int>::max(), "word frequency out of range");
  ar & word.phonetic;
}

template <class Archive>
void serialize(Archive& ar, DlgNumber& number, const unsigned int version) {
  serialize(ar, static_cast<DlgWord&>(number), version);
}

template <class Archive>
void serialize(Archive& ar, DlgPunctuation& punctuation, const unsigned int version) {
  serialize(ar, static_cast<DlgWord&>(punctuation), version);
}

template <class Archive>
void serialize(Archive& ar, DlgConcept& concept, const unsigned int) {
  ar & concept.text;
  ar & concept.ruleId;
  ar & concept.dfa;
  claimDfa(ar, concept.dfa);
  ar & concept.nfa;
  if constexpr (rzarchive::isLoading<Archive>()) loadedModelCheck(ar).noteConcept(&concept);
}

template <class Archive>
void serialize(Archive& ar, DlgDynamic& dynamic, const unsigned int) {
  ar & dynamic.text;
  ar & dynamic.ruleId;
  ar & dynamic.hasDfa;
  ar & dynamic.hasNfa;
}

/// The text every element carries; the record of the elements that have nothing else. DlgElement
/// itself never forms a record.
template <class Archive>
void serialize(Archive& ar, DlgElement& element, const unsigned int) {
  ar & element.text;
}

template <class Archive>
void serialize(Archive& ar, DlgExact& element, const unsigned int version) {
  serialize(ar, static_cast<DlgElement&>(element), version);
}
template <class Archive>
void serialize(Archive& ar, DlgPriority& element, const unsigned int version) {
  serialize(ar, static_cast<DlgElement&>(element), version);
}
template <class Archive>
void serialize(Archive& ar, DlgAnimatedSpeech& element, const unsigned int version) {
  serialize(ar, static_cast<DlgElement&>(element), version);
}
template <class Archive>
void serialize(Archive& ar, DlgOpen& element, const unsigned int version) {
  serialize(ar, static_cast<DlgElement&>(element), version);
}
template <class Archive>
void serialize(Archive& ar, DlgEmpty& element, const unsigned int version) {
  serialize(ar, static_cast<DlgElement&>(element), version);
}

template <class Archive>
void serialize(Archive& ar, DlgProperty& property, const unsigned int) {
  ar & property.code;
  ar & property.text;
}

template <class Archive>
void serialize(Archive& ar, DlgTag& tag, const unsigned int) {
  ar & tag.active;
  ar & tag.rules;
  ar & tag.text;
}

template <class Archive>
void serialize(Archive& ar, DlgIn& in, const unsigned int) {
  ar & in.text;
  ar & in.rules;
}

template <class Archive>
void serialize(Archive& ar, DlgEvent& event, const unsigned int) {
  ar & event.text;
  ar & event.dataManager;
  ar & event.raised;
  ar & event.timeout;
  ar & event.raiseTime;
}

template <class Archive>
void serialize(Archive& ar, DlgVariable& variable, const unsigned int) {
  ar & variable.text;
  ar & variable.dataManager;
}

template <class Archive>
void serialize(Archive& ar, DlgPreference& preference, const unsigned int) {
  ar & preference.text;
  ar & preference.dataManager;
  ar & preference.domain;
}

/// A call's arguments: each instantiator with the automaton it owns, as fields of the call's record
/// (`inside`) or, in records written before, as objects.
template <class Archive>
void archiveArguments(Archive& ar, std::vector<NfaInstantiator*>& arguments, bool inside) {
  const auto fields = [&ar](NfaInstantiator& argument) { archiveInstantiatorFields(ar, argument); };
  if (inside)
    rzarchive::archiveOwnedElements(ar, arguments, fields);
  else
    rzarchive::archiveOwnedElements(ar, arguments);
  for (NfaInstantiator* argument : arguments) claimNfa(ar, argument->getMadeNfa());
}

/// The four fields every function writes first: text, function id, topic, arguments. From
/// version 1 of each function class the arguments are written inside the record.
template <class Archive>
void serialize(Archive& ar, DlgFunction& function, const unsigned int version) {
  ar & function.text;
  ar & function.functionId;
  ar & function.topic;
  archiveArguments(ar, function.arguments, version > 0);
  if constexpr (rzarchive::isLoading<Archive>()) loadedModelCheck(ar).noteCall(&function);
}

template <class Archive>
void serialize(Archive& ar, DlgAffectation& affectation, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(affectation), version);
  ar & affectation.dataManager;
  ar & affectation.ruleId;
  ar & affectation.domain;
}

template <class Archive>
void serialize(Archive& ar, DlgCondition& condition, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(condition), version);
  ar & condition.dataManager;
  ar & condition.domain;
}

template <class Archive>
void serialize(Archive& ar, DlgGoto& jump, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(jump), version);
  ar & jump.language;
  ar & jump.ruleManager;
}

template <class Archive>
void serialize(Archive& ar, DlgWiki& wiki, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(wiki), version);
  ar & wiki.focus;
  ar & wiki.language;
}

template <class Archive>
void serialize(Archive& ar, DlgQuery& query, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(query), version);
}

template <class Archive>
void serialize(Archive& ar, DlgGetUserInfo& getUserInfo, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(getUserInfo), version);
}

template <class Archive>
void serialize(Archive& ar, DlgContext& context, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(context), version);
}

template <class Archive>
void serialize(Archive& ar, DlgSparql& sparql, const unsigned int version) {
  serialize(ar, static_cast<DlgFunction&>(sparql), version);
  ar & sparql.dataManager;
}

/// The body is shared by the definition and its calls, so it travels as a shared pointer; the
/// name slot repeats the text, which is the functor's name. From version 1 a call's arguments
/// follow (none for the definition), from version 2 inside the record; a call read from a
/// version 0 record has none.
template <class Archive>
void serialize(Archive& ar, DlgFunctor& functor, const unsigned int version) {
  ar & functor.parameters;
  ar & functor.body;
  ar & functor.text;
  ar & functor.functionId;
  ar & functor.text;
  if (!functor.body) functor.body.reset(new NfaInstantiator());
  if (version >= 1) archiveArguments(ar, functor.arguments, version >= 2);
  if constexpr (rzarchive::isLoading<Archive>()) loadedModelCheck(ar).noteCall(&functor);
}

/// The name slot holds the topic, which the enumeration's items carry.
template <class Archive>
void serialize(Archive& ar, DlgEnumerate& enumerate, const unsigned int) {
  ar & enumerate.text;
  ar & enumerate.functionId;
  ar & enumerate.topic;
  rzarchive::archiveOwnedElements(ar, enumerate.items);
  if constexpr (rzarchive::isLoading<Archive>()) loadedModelCheck(ar).noteCall(&enumerate);
}

template <class Archive>
void serialize(Archive& ar, Tokenizer& tokenizer, const unsigned int) {
  ar & tokenizer.elementManager;
  ar & tokenizer.mode;
}

/// A loaded manager takes the file's priority and exact elements in place of the ones its
/// constructor made, which nothing else knows.
template <class Archive>
void serialize(Archive& ar, DlgElementManager& manager, const unsigned int) {
  if constexpr (rzarchive::isLoading<Archive>()) {
    delete manager.priority;
    manager.priority = nullptr;
    delete manager.exact;
    manager.exact = nullptr;
  }
  ar & manager.dataManager;
  ar & manager.ruleManager;
  ar & manager.elements;
  ar & manager.words;
  ar & manager.concepts;
  ar & manager.tags;
  ar & manager.inputs;
  ar & manager.properties;
  ar & manager.priority;
  ar & manager.exact;
  ar & manager.functions;
  // Each element takes far more than two bytes, so no process makes half the range of int of
  // them: the rest of the range is room for the elements made after loading.
  rzarchive::archiveInRange(ar, manager.count, 0, std::numeric_limits<int>::max() / 2, "element count out of range");
  if constexpr (rzarchive::isLoading<Archive>()) {
    for (DlgElement* element : manager.ownedElements()) rzarchive::claimOwnership(ar, element);
    // Code that takes an element from a table casts it to the table's class: each table holds the
    // kinds a compile puts there.
    LoadedModelCheck& check = loadedModelCheck(ar);
    for (auto byKind = manager.elements.cbegin(); byKind != manager.elements.cend(); ++byKind) {
      const ElementKind kind = byKind.key();
      forEachElement(byKind.value(), [&check, kind](const DlgElement* element) {
        check.noteKind(element, {kind}, "element table of a kind");
      });
    }
    const auto note = [&check](const auto& table, std::initializer_list<ElementKind> kinds, const char* name) {
      forEachElement(table, [&](const DlgElement* element) { check.noteKind(element, kinds, name); });
    };
    note(manager.words, {ElementKind::Word, ElementKind::Punctuation}, "word table");
    note(manager.concepts, {ElementKind::Concept, ElementKind::Dynamic}, "concept table");
    note(manager.tags, {ElementKind::Tag}, "label table");
    note(manager.inputs, {ElementKind::In}, "input table");
    note(manager.properties, {ElementKind::Property}, "property table");
    for (const DlgFunction* function : manager.functions) {
      check.noteListedCall(function);
      check.noteKind(function,
                     {ElementKind::Function, ElementKind::Enumerate, ElementKind::Affectation, ElementKind::Condition,
                      ElementKind::Goto, ElementKind::Wiki, ElementKind::Query, ElementKind::Functor,
                      ElementKind::Context},
                     "function list");
    }
    check.noteKind(manager.priority, {ElementKind::Priority}, "priority marker");
    check.noteKind(manager.exact, {ElementKind::Exact}, "exactness marker");
  }
}

}  // namespace Dialog
}  // namespace RZ

BOOST_SERIALIZATION_ASSUME_ABSTRACT(RZ::Dialog::DlgElement)

BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgAffectation, "RZ::Dialog::DlgAffectation")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgAnimatedSpeech, "RZ::Dialog::DlgAnimatedSpeech")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgConcept, "RZ::Dialog::DlgConcept")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgCondition, "RZ::Dialog::DlgCondition")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgContext, "RZ::Dialog::DlgContext")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgDynamic, "RZ::Dialog::DlgDynamic")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgEmpty, "RZ::Dialog::DlgEmpty")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgEnumerate, "RZ::Dialog::DlgEnumerate")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgEvent, "RZ::Dialog::DlgEvent")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgExact, "RZ::Dialog::DlgExact")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgFunction, "RZ::Dialog::DlgFunction")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgFunctor, "RZ::Dialog::DlgFunctor")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgGetUserInfo, "RZ::Dialog::DlgGetUserInfo")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgGoto, "RZ::Dialog::DlgGoto")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgIn, "RZ::Dialog::DlgIn")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgNumber, "RZ::Dialog::DlgNumber")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgOpen, "RZ::Dialog::DlgOpen")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgPreference, "RZ::Dialog::DlgPreference")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgPriority, "RZ::Dialog::DlgPriority")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgProperty, "RZ::Dialog::DlgProperty")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgPunctuation, "RZ::Dialog::DlgPunctuation")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgQuery, "RZ::Dialog::DlgQuery")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgSparql, "RZ::Dialog::DlgSparql")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgTag, "RZ::Dialog::DlgTag")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgVariable, "RZ::Dialog::DlgVariable")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgWiki, "RZ::Dialog::DlgWiki")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DlgWord, "RZ::Dialog::DlgWord")

// Version 1: a script function's call keeps its arguments. Version 2 of the functor, version 1 of
// the other functions: the arguments are written inside the call's record.
BOOST_CLASS_VERSION(RZ::Dialog::DlgFunctor, 2)
BOOST_CLASS_VERSION(RZ::Dialog::DlgFunction, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgAffectation, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgCondition, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgContext, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgGetUserInfo, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgGoto, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgQuery, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgSparql, 1)
BOOST_CLASS_VERSION(RZ::Dialog::DlgWiki, 1)
