// The registry of the model file's classes: the export key of every class that a pointer may
// name, implemented here once for the model file's two archives (ModelArchive.h comes first so
// that the pointer loaders and writers are made for them), and the derived/base pairs that let a
// pointer typed as a base class carry an object of a derived class.
#include "value/ModelArchive.h"

#include "core/rules/ArchiveRegistry.h"
#include "core/automata/AutomataArchive.h"
#include "core/elements/ElementsArchive.h"
#include "core/rules/RulesArchive.h"
#include "parser/OutputCommandArchive.h"

#include <boost/serialization/void_cast.hpp>

// Each macro implements one class's export key in this translation unit alone. Because
// ModelArchive.h is included first, the loaders and writers for a pointer to that class are made
// here for the model file's two archives.
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DfaGroup)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DfaNode)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::Marker)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::ModelRule)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::NFA)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::NfaNode)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::NfaNodeBasic)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::NfaNodeSplit)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::NfaNodeTerminal)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::OutputCommand)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::RuleManager)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgAffectation)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgAnimatedSpeech)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgConcept)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgContext)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgDynamic)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgEmpty)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgEnumerate)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgExact)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgFunction)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgFunctor)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgGetUserInfo)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgGoto)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgIn)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgNumber)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgOpen)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgPreference)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgPriority)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgProperty)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgPunctuation)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgQuery)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgSparql)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgTag)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgVariable)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgWiki)
BOOST_CLASS_EXPORT_IMPLEMENT(RZ::Dialog::DlgWord)

namespace RZ {
namespace Dialog {

namespace {

// void_cast_register records that Derived is a Base, so an archive can turn a saved Base pointer
// into the Derived object and back. It compiles only when Base really is a base of Derived.
template <class Derived, class Base>
void pair() {
  boost::serialization::void_cast_register<Derived, Base>();
}

// Each class is paired with its direct base only. Longer paths join the steps: DlgNumber to
// DlgWord to DlgElement, or DlgAffectation to DlgFunction to DlgElement. A class left out here
// cannot be written through a base pointer until an object of it has been.
void registerPairs() {
  pair<DfaGroup, ActivationListener>();
  // The rule manager is paired with both of its bases, so a pointer typed as either one can carry
  // it.
  pair<RuleManager, ActivationListener>();
  pair<RuleManager, DfaNodeRegistry>();
  pair<ModelRule, Rule>();
  pair<Marker, NFA>();
  pair<NfaNodeBasic, NfaNode>();
  pair<NfaNodeSplit, NfaNode>();
  pair<NfaNodeTerminal, NfaNode>();
  pair<DlgAnimatedSpeech, DlgElement>();
  pair<DlgConcept, DlgElement>();
  pair<DlgEmpty, DlgElement>();
  pair<DlgEvent, DlgElement>();
  pair<DlgExact, DlgElement>();
  pair<DlgFunction, DlgElement>();
  pair<DlgIn, DlgElement>();
  pair<DlgOpen, DlgElement>();
  pair<DlgPreference, DlgElement>();
  pair<DlgPriority, DlgElement>();
  pair<DlgProperty, DlgElement>();
  pair<DlgTag, DlgElement>();
  pair<DlgVariable, DlgElement>();
  pair<DlgWord, DlgElement>();
  // These calls are paired with DlgFunction, which is itself paired with DlgElement above.
  pair<DlgAffectation, DlgFunction>();
  pair<DlgCondition, DlgFunction>();
  pair<DlgContext, DlgFunction>();
  pair<DlgEnumerate, DlgFunction>();
  pair<DlgFunctor, DlgFunction>();
  pair<DlgGetUserInfo, DlgFunction>();
  pair<DlgGoto, DlgFunction>();
  pair<DlgQuery, DlgFunction>();
  pair<DlgSparql, DlgFunction>();
  pair<DlgWiki, DlgFunction>();
  pair<DlgDynamic, DlgConcept>();
  pair<DlgNumber, DlgWord>();
  pair<DlgPunctuation, DlgWord>();
}

}  // namespace

// The function-local static runs registerPairs only at the first call, however many translation
// units call this during static initialisation; later calls just answer true. The language makes
// that first initialisation happen once even if calls race.
bool registerModelArchive() {
  static const bool registered = (registerPairs(), true);
  return registered;
}

}  // namespace Dialog
}  // namespace RZ
