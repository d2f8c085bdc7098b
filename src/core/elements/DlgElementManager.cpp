// The element manager. The registries are nested hashes whose entries may be null (subscript
// look-ups insert empty entries); every walk over them goes through forEachElement, which skips
// those.
#include "core/elements/DlgElementManager.h"

#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgAnimatedSpeech.h"
#include "core/elements/DlgCondition.h"
#include "core/elements/DlgContext.h"
#include "core/elements/DlgDynamic.h"
#include "core/elements/DlgEmpty.h"
#include "core/elements/DlgEnumerate.h"
#include "core/elements/DlgEvent.h"
#include "core/elements/DlgExact.h"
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
#include "core/elements/DlgWiki.h"
#include "core/elements/DlgVariable.h"
#include "core/elements/DlgWord.h"
#include "core/elements/Tokenizer.h"
#include "data/DataManager.h"
#include "platform/Log.h"
#include "value/AbandonedLoad.h"
#include "value/RZError.h"

#include <QVector>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {
const int DefaultEventTimeout = 2000;  // ms an event raise stays valid
// The open wildcard's text; isPunctuation exempts it although it has no word character.
const QString OpenMark = QStringLiteral("<...>");

}  // namespace

// The priority and exact markers are made once here, are not counted in count, and are shared by
// every caller of their getters.
DlgElementManager::DlgElementManager(const boost::shared_ptr<DataManager>& dataManager,
                                     const boost::shared_ptr<RuleManager>& ruleManager,
                                     const ku::AnyObject& knowledge, const ku::AnyObject& userInfo)
    : dataManager(dataManager), ruleManager(ruleManager), knowledgeService(knowledge),
      userInfoService(userInfo), priority(new DlgPriority()), exact(new DlgExact()), count(0) {}

DlgElementManager::~DlgElementManager() {
  // During an abandoned load nothing is freed, the markers included.
  if (AbandonedLoad::underway()) return;
  delete priority;
  delete exact;
  // clear leaves the markers out of its deletions, so deleting them here first frees each only
  // once.
  clear();
}

DlgElement* DlgElementManager::get(const QString& text, ElementKind kind) {
  // value() at both levels inserts nothing, so a miss leaves no empty entry; a null entry counts
  // as a miss.
  DlgElement* found = elements.value(kind).value(text);
  if (found) return found;
  // A null result (a kind with no class in xCreate) is not stored, so a later request for it tries
  // again.
  DlgElement* made = xCreate(text, kind);
  if (made) elements[kind].insert(text, made);
  return made;
}

DlgElement* DlgElementManager::xCreate(const QString& text, ElementKind kind) {
  ++count;
  switch (kind) {
    case ElementKind::Word:
      KU_LOG_AT(ku::log::Level::Warning, "DlgElementManager", "RZ::Dialog::DlgElementManager::xCreate")
          << "Create a word using DlgElementManager::get is deprecated. " << "Use getWord instead!";
      return createWord(text, QString());
    // Events get the data manager, which raiseEvent also uses to push their values, and the
    // default timeout.
    case ElementKind::Event: return new DlgEvent(text, dataManager, DefaultEventTimeout);
    case ElementKind::Open: return new DlgOpen(text);
    case ElementKind::Variable: return new DlgVariable(text, dataManager);
    case ElementKind::Preference: return new DlgPreference(text, dataManager);
    case ElementKind::AnimatedSpeech: return new DlgAnimatedSpeech(text);
    case ElementKind::Empty: return new DlgEmpty(text);
    // Concepts, functions, tags, inputs and properties have their own getters; get yields null for
    // those kinds.
    default: return nullptr;
  }
}

DlgElement* DlgElementManager::getWord(const QString& text, const QString& language) {
  // A miss always ends in an insertion, so the language's table is reached once for both.
  QHash<QString, DlgElement*>& known = words[language];
  const auto found = known.constFind(text);
  // A null entry left by an earlier subscript look-up is treated as a miss and overwritten by the
  // insert below.
  if (found != known.constEnd() && found.value()) return found.value();
  // Numbers are tried first, then punctuation, then words: "42" becomes a number, "?!"
  // punctuation, and "<...>" a word.
  DlgElement* made = DlgNumber::isNumber(text) ? createNumber(text)
                     : isPunctuation(text) ? createPunctuation(text)
                                           : createWord(text, language);
  known.insert(text, made);
  return made;
}

bool DlgElementManager::isPunctuation(const QString& text) {
  return text != OpenMark && std::none_of(text.cbegin(), text.cend(), Tokenizer::isWordCharacter);
}

DlgElement* DlgElementManager::createWord(const QString& text, const QString& language) {
  ++count;
  DlgWord* word = new DlgWord(text);
  QVector<QString> keys;
  // Only "frf" and "enu" get phonetic keys; any other language leaves the word without one.
  if (language == "frf")
    phoneticEncoder.encodeFrench(text, keys);
  else if (language == "enu")
    phoneticEncoder.encodeEnglish(text, keys);
  // Only the first key is kept, and only when it is not empty.
  if (!keys.isEmpty() && !keys.first().isEmpty()) word->setPhonetic(keys.first());
  return word;
}

DlgElement* DlgElementManager::createNumber(const QString& text) {
  ++count;
  return new DlgNumber(text);
}

DlgElement* DlgElementManager::createPunctuation(const QString& text) {
  ++count;
  return new DlgPunctuation(text);
}

bool DlgElementManager::hasConcept(const QString& name, const QString& language) const {
  return xFindConcept(name, language) != nullptr;
}

DlgConcept* DlgElementManager::xFindConcept(const QString& name, const QString& language) const {
  // Concept names are looked up lowercased, so "Color" and "color" are the same concept; value()
  // adds no entries.
  return concepts.value(language).value(name.toLower());
}

DlgConcept* DlgElementManager::xNewConcept(const QString& name, const QString& language, bool dynamic) {
  ++count;
  const QString key = name.toLower();
  // The concept's text is the lowercased name, which is also its key.
  DlgConcept* concept = dynamic ? new DlgDynamic(key) : new DlgConcept(key);
  concepts[language].insert(key, concept);
  return concept;
}

DlgConcept* DlgElementManager::getConcept(const QString& name, const QString& language) {
  DlgConcept* found = xFindConcept(name, language);
  // getConcept takes whatever kind is found; defineConcept and getDynamicConcept throw instead
  // when the found concept is of the other kind.
  return found ? found : xNewConcept(name, language, false);
}

DlgConcept* DlgElementManager::defineConcept(const QString& name, const QString& language) {
  DlgConcept* found = xFindConcept(name, language);
  if (!found) return xNewConcept(name, language, false);
  // The throw comes before any change, so the registry keeps the dynamic concept as it was.
  if (found->isType(ElementKind::Dynamic))
    throw RZError("getConcept", "RZDialog", "You are redefining a dynamic concept as a standard concept");
  return found;
}

DlgConcept* DlgElementManager::getDynamicConcept(const QString& name, const QString& language) {
  DlgConcept* found = xFindConcept(name, language);
  if (!found) return xNewConcept(name, language, true);
  if (!found->isType(ElementKind::Dynamic))
    throw RZError("getConcept", "RZDialog", "You are redefining a standard concept as a dynamic concept");
  return found;
}

DlgFunctor* DlgElementManager::getFunctor(const QString& name, const QString& language) {
  DlgFunctor* found = functors.value(language).value(name);
  // A functor must first be made by createFunctor for that name and language; names here are
  // case-sensitive, unlike concepts.
  if (!found) throw RZError("getFunctor", "RZDialog", ("Function " + name + " was not defined").toStdString());
  return found;
}

DlgFunctor* DlgElementManager::createFunctorCall(const QString& name, const QString& language) {
  // Each call is a new object registered in functions, so the manager deletes it in clear.
  DlgFunctor* call = getFunctor(name, language)->createCall();
  xAddFunction(call);
  return call;
}

DlgFunction* DlgElementManager::xAddFunction(DlgFunction* function) {
  ++count;
  // functions is a plain list: calls are never shared by text, and each one is counted.
  functions.append(function);
  return function;
}

DlgFunction* DlgElementManager::createFunction(const QString& text, ItemType id, const QString& topic) {
  switch (id) {
    case ItemType::Enumerate:
    // Each class gets only the services it uses, and any id not listed becomes a plain
    // DlgFunction.
    case ItemType::Size: return xAddFunction(new DlgEnumerate(text, id, topic, dataManager));
    case ItemType::QueryKnowledge:
    case ItemType::ContainsKnowledge:
    case ItemType::RequiredInfos: return xAddFunction(new DlgQuery(text, id, knowledgeService, topic));
    case ItemType::Sparql: return xAddFunction(new DlgSparql(text, id, knowledgeService, topic, dataManager));
    case ItemType::Context: return xAddFunction(new DlgContext(text, id, topic));
    case ItemType::GetUserInfo:
    case ItemType::HasUserInfo: return xAddFunction(new DlgGetUserInfo(text, id, userInfoService, topic));
    default: return xAddFunction(new DlgFunction(text, id, topic));
  }
}

DlgFunctor* DlgElementManager::createFunctor(const QString& name, const QString& language,
                                             const QStringList& parameters) {
  ++count;
  DlgFunctor* functor = new DlgFunctor(name, dataManager, parameters);
  // Redefining a name in a language deletes the functor it replaces; for a new name value() gives
  // null, and deleting null does nothing.
  delete functors[language].value(name);
  functors[language].insert(name, functor);
  return functor;
}

DlgFunction* DlgElementManager::createAffectation(const QString& topic, int ruleId, const QString& domain) {
  return xAddFunction(new DlgAffectation(topic, ruleId, dataManager, domain));
}

DlgFunction* DlgElementManager::createCondition(ItemType code, const QString& topic, const QString& domain) {
  return xAddFunction(new DlgCondition(code, topic, dataManager, domain));
}

DlgFunction* DlgElementManager::createGoto(ItemType kind, const QString& language, const QString& topic) {
  // Gotos keep a pointer to the tag registry; setServices hands it to them again.
  return xAddFunction(new DlgGoto(kind, language, topic, &tags, ruleManager));
}

DlgFunction* DlgElementManager::createWiki(const QString& topic, const QString& language) {
  return xAddFunction(new DlgWiki(topic, dataManager, language));
}

DlgTag* DlgElementManager::getTag(const QString& name, const QString& language, const QString& topic, int ruleId) {
  // A reference into the nested hash: the subscripts insert an empty entry on a miss, which is
  // filled in place. There is one tag per language, topic and name.
  DlgTag*& tag = tags[language][topic][name];
  if (!tag) {
    ++count;
    tag = new DlgTag(name);
  }
  // A negative rule id fetches the tag without recording a rule.
  if (ruleId >= 0) tag->addRule(ruleId);
  return tag;
}

DlgIn* DlgElementManager::getIn(const QString& name, const QString& language, const QString& topic, int ruleId) {
  // Inputs follow the same scheme as tags, in a registry of their own.
  DlgIn*& input = inputs[language][topic][name];
  if (!input) {
    ++count;
    input = new DlgIn(name);
  }
  if (ruleId >= 0) input->addRule(ruleId);
  return input;
}

void DlgElementManager::activateAllTags() {
  // forEachElement skips null entries, so entries made by subscript look-ups are harmless here.
  forEachElement(tags, [](DlgTag* tag) { tag->setActive(true); });
}

void DlgElementManager::activateTags(const QString& language, const QString& topic) {
  // value() is used, so an unknown language or topic activates nothing and adds no entry.
  forEachElement(tags.value(language).value(topic), [](DlgTag* tag) { tag->setActive(true); });
}

DlgProperty* DlgElementManager::getProperty(PropertyMode code) {
  // There is one property per mode, made on first request.
  DlgProperty*& property = properties[code];
  if (!property) {
    ++count;
    property = new DlgProperty(code);
  }
  return property;
}

DlgPriority* DlgElementManager::getPriority() const { return priority; }

DlgExact* DlgElementManager::getExact() const { return exact; }

int DlgElementManager::getFrequency(const QString& text, const QString& language) const {
  // Only the word registry is asked; an unknown text or language gives 0 and adds no entry.
  const DlgElement* word = words.value(language).value(text);
  return word ? word->getFrequency() : 0;
}

bool DlgElementManager::raiseEvent(const QString& name, const QString& value, const QTime& when) {
  // Only events made through get can be raised; an unknown name returns false and pushes nothing.
  DlgElement* event = elements.value(ElementKind::Event).value(name);
  if (!event) return false;
  // The value is pushed to the variable named like the event before the event is marked raised.
  if (dataManager) dataManager->pushVariable(name, value);
  event->setRaised(true, when);
  return true;
}

void DlgElementManager::lowerEvent(const QString& name) {
  DlgElement* event = elements.value(ElementKind::Event).value(name);
  // Lowering is stamped with the current time; an unknown name is ignored.
  if (event) event->setRaised(false, QTime::currentTime());
}

// The number of creations since the last clear; the two markers are not included.
int DlgElementManager::getElementCount() const { return count; }

void DlgElementManager::setServices(const boost::shared_ptr<DataManager>& data, const ku::AnyObject& knowledge,
                                    const ku::AnyObject& userInfo) {
  dataManager = data;
  knowledgeService = knowledge;
  userInfoService = userInfo;
  // Every registered element gets the same three services that the manager keeps for the elements
  // it creates later.
  const auto give = [&](DlgElement* element) { element->setServices(data, knowledge, userInfo); };
  forEachElement(elements, give);
  for (DlgFunction* function : functions) {
    if (!function) continue;
    give(function);
    // Gotos also get the tag registry pointer again.
    if (function->isType(ElementKind::Goto)) static_cast<DlgGoto*>(function)->setTagRegistry(&tags);
  }
  forEachElement(functors, give);
}

void DlgElementManager::resetDynamicConcepts() {
  // Every concept gets both reset calls, but the base hooks do nothing, so only dynamic concepts
  // lose their automata.
  forEachElement(concepts, [](DlgConcept* concept) {
    concept->onDfaChanged(false);
    concept->onNfaChanged(false);
  });
}

void DlgElementManager::resetFunctions() {
  for (DlgFunction* function : functions)
    if (function) function->resetArguments();
}

std::vector<DlgElement*> DlgElementManager::ownedElements() const {
  // Hundreds of thousands in a large script: listed, then sorted once to drop repeats.
  std::vector<DlgElement*> owned;
  // The reserve covers only the function list, a lower bound on the total.
  owned.reserve(std::size_t(functions.size()));
  // A generic lambda, so one adder takes each registry's pointer type.
  const auto add = [&owned](auto* element) { owned.push_back(element); };
  forEachElement(elements, add);
  forEachElement(words, add);
  forEachElement(concepts, add);
  forEachElement(tags, add);
  forEachElement(inputs, add);
  forEachElement(properties, add);
  forEachElement(functors, add);
  for (DlgFunction* function : functions)
    if (function) owned.push_back(function);
  if (priority) owned.push_back(priority);
  if (exact) owned.push_back(exact);
  // Sorting by address lets unique drop an element listed in two registries, so each appears once.
  std::sort(owned.begin(), owned.end());
  owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
  return owned;
}

void DlgElementManager::clear() {
  // Each element once, even when a damaged model file put one in two places; the two shared
  // markers go with the manager only.
  std::vector<DlgElement*> owned = ownedElements();
  // The markers are dropped here so clear never deletes them; the destructor deletes them itself
  // before calling clear.
  owned.erase(std::remove_if(owned.begin(), owned.end(),
                             [this](const DlgElement* element) { return element == priority || element == exact; }),
              owned.end());
  // The registries are emptied before the deletions, so none of them points at a freed element
  // afterward.
  elements.clear();
  words.clear();
  concepts.clear();
  tags.clear();
  inputs.clear();
  properties.clear();
  functions.clear();
  functors.clear();
  for (DlgElement* element : owned) delete element;
  // count restarts, matching the now empty registries.
  count = 0;
}

}  // namespace Dialog
}  // namespace RZ
