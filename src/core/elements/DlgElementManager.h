// The factory and owner of every script element of one model. It keeps one word element per
// language and token text, one concept per language and lower-cased name and one label or input
// reference per language, topic and name, so automata can compare labels by pointer. It creates
// the function elements, holds the run-time services (data manager, knowledge and
// user-information services) and hands them to the elements, raises and lowers events, and gives
// French and English words their phonetic keys. Every service may be missing: the elements then
// skip their writes, read empty values and yield unresolved items where they needed a value.
#pragma once

#include "core/elements/DlgProperty.h"
#include "core/elements/DlgTag.h"
#include "language/PhoneticEncoder.h"
#include "parser/EnumHash.h"
#include "platform/GenericObject.h"
#include "value/ArchiveAccess.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <boost/shared_ptr.hpp>
#include <vector>

namespace RZ {
namespace Dialog {

class DataManager;
class DlgConcept;
class DlgElement;
class DlgExact;
class DlgFunction;
class DlgFunctor;
class DlgIn;
class DlgPriority;
class DlgProperty;
class RuleManager;

/// Calls `visit` on every non-null element of a registry, however deeply nested (the registries'
/// subscript look-ups insert null entries, which stand for none).
template <typename K, typename T, typename Visit>
void forEachElement(const QHash<K, T*>& registry, Visit visit) {
  for (T* element : registry)
    if (element) visit(element);
}
template <typename K, typename K2, typename V, typename Visit>
void forEachElement(const QHash<K, QHash<K2, V>>& registry, Visit visit) {
  for (const QHash<K2, V>& inner : registry) forEachElement(inner, visit);
}

class DlgElementManager {
private:
  RZ_ARCHIVE_ACCESS(DlgElementManager);
  DlgElementManager()
      : DlgElementManager(boost::shared_ptr<DataManager>(), boost::shared_ptr<RuleManager>(), ku::AnyObject(),
                          ku::AnyObject()) {}

public:
  /// Empty registries, a new priority and exactness marker; every handle may be empty.
  DlgElementManager(const boost::shared_ptr<DataManager>& dataManager,
                    const boost::shared_ptr<RuleManager>& ruleManager, const ku::AnyObject& knowledge,
                    const ku::AnyObject& userInfo);
  /// Deletes the markers and every element.
  ~DlgElementManager();
  DlgElementManager(const DlgElementManager&) = delete;
  DlgElementManager& operator=(const DlgElementManager&) = delete;

  /// The element of the kind (1 event, 2 wildcard, 3 variable, 4 preference, 16 speech, 20 empty;
  /// 0 makes a word, deprecated) and text, made once; null for any other kind.
  DlgElement* get(const QString& text, ElementKind kind);
  /// The language's element for the exact token text, made once: a number when the text converts
  /// to one, a punctuation mark when it holds no word character ("<...>" excepted), else a word.
  DlgElement* getWord(const QString& text, const QString& language);
  /// True when the language has a concept of the lower-cased name.
  bool hasConcept(const QString& name, const QString& language) const;
  /// The concept of the lower-cased name (standard or dynamic), made standard when absent.
  DlgConcept* getConcept(const QString& name, const QString& language);
  /// The concept of the lower-cased name for a standard definition, made when absent; throws
  /// RZError ("You are redefining a dynamic concept as a standard concept") when the name is a
  /// dynamic concept's, whose automata a standard definition must never replace.
  DlgConcept* defineConcept(const QString& name, const QString& language);
  /// The dynamic concept of the lower-cased name, made when absent; throws RZError ("You are
  /// redefining a standard concept as a dynamic concept") when the name is a standard concept's.
  DlgConcept* getDynamicConcept(const QString& name, const QString& language);
  /// The registered definition of the functor; throws RZError ("Function <name> was not
  /// defined") when there is none (names compared exactly).
  DlgFunctor* getFunctor(const QString& name, const QString& language);
  /// A new call element of the registered functor for one call site, sharing its parameters and
  /// body; throws as getFunctor when it is not defined.
  DlgFunctor* createFunctorCall(const QString& name, const QString& language);
  /// A function element of the id (enumerations, knowledge and user-information queries, context
  /// calls, or a plain call).
  DlgFunction* createFunction(const QString& text, ItemType functionId, const QString& topic);
  /// Registers a functor definition, replacing (and deleting) an earlier one of the same name.
  DlgFunctor* createFunctor(const QString& name, const QString& language, const QStringList& parameters);
  DlgFunction* createAffectation(const QString& topic, int ruleId, const QString& domain);
  DlgFunction* createCondition(ItemType code, const QString& topic, const QString& domain);
  DlgFunction* createGoto(ItemType kind, const QString& language, const QString& topic);
  /// A new wiki look-up call of the topic in the language, with the manager's data manager.
  DlgFunction* createWiki(const QString& topic, const QString& language);
  /// The rule id of a label or input look-up that belongs to no rule.
  static const int NoRule = -1;
  /// The label of the language, topic and name, made when absent; a rule id that is not
  /// negative is appended to its rules.
  DlgTag* getTag(const QString& name, const QString& language, const QString& topic, int ruleId);
  /// The same for input references.
  DlgIn* getIn(const QString& name, const QString& language, const QString& topic, int ruleId);
  void activateAllTags();
  void activateTags(const QString& language, const QString& topic);
  /// The property element of the code (0 first, 1 rand), made once.
  DlgProperty* getProperty(PropertyMode code);
  DlgPriority* getPriority() const;
  DlgExact* getExact() const;
  /// The frequency of the language's word of that exact text; 0 when there is none.
  int getFrequency(const QString& text, const QString& language) const;
  /// Raises the event element of the name (pushing the value onto the variable of the same name
  /// when there is a data manager); false when there is no such event.
  bool raiseEvent(const QString& name, const QString& value, const QTime& when);
  /// Clears the event element of the name, if any.
  void lowerEvent(const QString& name);
  /// Elements created since the start or the last clear.
  int getElementCount() const;
  /// Keeps the services for elements made later and hands them to the elements that use them.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo);
  /// Drops the automata of every dynamic concept.
  void resetDynamicConcepts();
  /// Starts every function's arguments over.
  void resetFunctions();
  /// Deletes every element but the two markers; the count returns to 0.
  void clear();
  /// Every element the manager frees, each once, in address order: those of its registries and
  /// the two markers.
  std::vector<DlgElement*> ownedElements() const;

private:
  DlgElement* xCreate(const QString& text, ElementKind kind);
  DlgElement* createWord(const QString& text, const QString& language);
  DlgElement* createNumber(const QString& text);
  DlgElement* createPunctuation(const QString& text);
  static bool isPunctuation(const QString& text);
  /// Counts and registers a new function element.
  DlgFunction* xAddFunction(DlgFunction* function);
  /// The registered concept of the lower-cased name; null when absent.
  DlgConcept* xFindConcept(const QString& name, const QString& language) const;
  /// Makes and registers a concept of the lower-cased name (dynamic when asked).
  DlgConcept* xNewConcept(const QString& name, const QString& language, bool dynamic);

  template <typename T>
  using ByLanguage = QHash<QString, QHash<QString, T*>>;
  template <typename T>
  using ByTopic = QHash<QString, QHash<QString, QHash<QString, T*>>>;

  boost::shared_ptr<DataManager> dataManager;    // may be empty
  boost::shared_ptr<RuleManager> ruleManager;    // given to gotos; may be empty
  ku::AnyObject knowledgeService;                // may be empty
  ku::AnyObject userInfoService;                 // may be empty
  QHash<ElementKind, QHash<QString, DlgElement*>> elements;  // by kind and text: events, variables, ...
  ByLanguage<DlgElement> words;                  // by language and exact token text
  ByLanguage<DlgConcept> concepts;               // by language and lower-cased name
  ByLanguage<DlgFunctor> functors;               // definitions by language and name
  TagRegistry tags;                              // labels by language, topic and name
  ByTopic<DlgIn> inputs;                         // input references by language, topic and name
  QHash<PropertyMode, DlgProperty*> properties;  // by mode
  DlgPriority* priority;                         // the model's one "lessPriority"; kept by clear
  DlgExact* exact;                               // the model's one "exact"; kept by clear
  QList<DlgFunction*> functions;                 // every function and functor call, in creation order
  int count;                                     // elements created
  PhoneticEncoder phoneticEncoder;               // keys of French and English words
};

}  // namespace Dialog
}  // namespace RZ
