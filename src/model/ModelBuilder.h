// Turns the builder calls of the instruction handlers into model content. Topics open rule trees,
// each rule gets its input pattern and its answer as automata built by a stack of NFA builders
// (one per open function parameter, the rule-level builder at the bottom), script elements come
// from the element manager, the rule's grammar line grows in a BnfBuilder, and concept and
// function definitions are bound to their elements when their rule ends. One builder serves the
// whole model and keeps its state from one instruction to the next; reset() drops what a failed
// load left half-done.
#pragma once

#include "core/automata/DFA.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgProperty.h"
#include "matching/BnfBuilder.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStack>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>
#include <unordered_set>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaBuilder;
class DfaGroup;
class DlgConcept;
class DlgElement;
class DlgElementManager;
class DlgFunction;
class ModelRule;
class NFA;
class NfaBuilder;
class RuleManager;

class ModelBuilder {
private:
  RZ_ARCHIVE_ACCESS(ModelBuilder);

public:
  /// An empty builder without managers or builders; only to receive one from a model file.
  ModelBuilder();
  /// A builder over the managers and the rule-level NFA and DFA builders (shared, not copied):
  /// no topic, model kind 4, on the input side.
  ModelBuilder(const boost::shared_ptr<DlgElementManager>& elementManager,
               const boost::shared_ptr<RuleManager>& ruleManager,
               const boost::shared_ptr<NfaBuilder>& nfaBuilder,
               const boost::shared_ptr<DfaBuilder>& dfaBuilder);
  virtual ~ModelBuilder();
  /// Copies every field; managers and builders are shared.
  ModelBuilder(const ModelBuilder& other);
  ModelBuilder& operator=(const ModelBuilder& other);

  QString getTopic() const;
  QString language() const;
  boost::shared_ptr<DlgElementManager> getElementManager() const;
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  boost::shared_ptr<RuleManager> getRuleManager() const;
  /// True while words are added whole, without tokenizing (a function parameter, a concept name).
  bool takesWordsWhole() const;
  /// True while the text built will be matched against user input.
  bool isInputSide() const;
  /// Topics in which a concept look-up failed.
  QSet<QString> getBrokenTopics() const;
  /// Function elements still receiving arguments, innermost last.
  int getFunctionDepth() const;

  /// Drops what a load that raised an error left half-done: the store and repeat marks, the
  /// function stack, every parameter builder, the rule-level automaton being built (freed, so no
  /// later rule end hands it to a rule) and the grammar text; back on the input side, words
  /// tokenized. The topic, language, model kind and broken topics are kept.
  void reset();

  // Topics and rules.
  /// The path of the script being loaded, named in error lines.
  void setSource(const QString& path);
  /// Starts a topic: its name; model kind 4 again.
  void setTopic(const QString& name);
  /// The topic's language; opens the topic's rule tree in the rule manager.
  void setLanguage(const QString& code);
  /// Model kind of the next rules whose type sets none of its own.
  void setModelKind(ModelKind kind);
  /// Ends the previous rule, then creates a rule and starts its input pattern; answers it.
  ModelRule* newRule(int column, int line, RuleType type, int level);
  /// Ends the input pattern of the last rule and starts its answer (a concept's word list).
  void startAnswer();
  /// Finishes the last rule, binding a concept or function definition; nothing without a rule.
  void endRule();
  /// Records the word's pronunciation in the current rule tree.
  void addPronunciation(const QString& word, const QString& pronunciation);

  // Pattern elements and groups.
  /// A word (kind 0), a marker (18, 19) or the element of the kind and text; an event is also
  /// registered with the last rule.
  void addElement(const QString& text, ElementKind kind);
  /// The language's word element, its frequency raised.
  void addWord(const QString& text);
  /// Adds the element to the pattern (spending the store mark) and its surface form to the grammar.
  void pushElement(DlgElement* element);
  void addTag(const QString& name);
  void addIn(const QString& name);
  void addProperty(PropertyMode kind);
  /// Opens a group (0 quote, 1 alternatives, 2 optional), spending the repeat and store marks.
  void openGroup(BnfGroup kind);
  void closeOr();
  void closeQuote();
  void closeOptional();
  /// The next element or group becomes a capture.
  void setStore();
  /// The next group repeats; the last rule gives no example sentences.
  void setRepeat();

  // Concepts, function elements and parameters.
  /// The concept of the name; throws RZError (and marks the topic broken) when the language has
  /// none.
  DlgConcept* getConcept(const QString& name);
  /// Adds a reference to the concept; throws RZError for an unknown concept (or one whose only
  /// definition was refused) or a concept defined in a broken topic. A reference that makes the
  /// concept being defined refer to itself refuses that definition alone.
  void addConcept(const QString& name);
  /// A rule defining the dynamic concept; replaces an earlier definition.
  void addDynamicConcept(int column, int line, const QString& name);
  /// Adds a function element of the id and pushes it on the function stack.
  void addFunction(const QString& text, ItemType functionId, const QString& topic);
  /// Registers a script function; nothing is added to the pattern.
  void defineFunctor(const QString& name, const QStringList& parameters);
  /// Adds a call of the script function (one element per call site); throws RZError when the
  /// function is not defined.
  void addFunctorCall(const QString& name);
  void addAffectation(const QString& topic, const QString& domain);
  void addCondition(ItemType code, const QString& topic, const QString& domain);
  void addWiki(const QString& topic);
  void addGoto(ItemType functionId, const QString& language, const QString& topic);
  /// Gives the innermost function a one-word argument; throws RZError when no function is open.
  void addArgument(const QString& text);
  /// Opens a parameter: a new automaton of its own, words taken whole.
  void beginParameter();
  /// Hands the parameter's automaton to the innermost function; throws RZError when no parameter
  /// or no function is open.
  void endParameter();
  /// Ends the parameter and closes the innermost function.
  void closeParameters();

  // Compilation of the rule automata (one deterministic automaton per language and model kind).
  /// Builds the language's automaton of every compiled model kind into the group.
  void compileLanguage(const QString& language, DfaGroup* group);
  /// Builds the language's automaton of the kind into the group, replacing one held there.
  void compileKind(DfaGroup* group, const QString& language, ModelKind kind);
  /// One automaton over the eligible rules of the language and kind (an empty one when there
  /// are none); rules that accept the empty input are logged as errors and kept. A rule whose
  /// automaton passes the determinisation budget, alone or joined with the others, is left out
  /// with an error naming it and the budget (see getSkippedRules); the others are kept.
  DFA buildLanguageDfa(const QString& language, ModelKind kind);
  /// One automaton over the eligible rules of the kind in every language.
  DFA buildDfaOfKind(ModelKind kind);
  /// buildDfaOfKind of the standard kind.
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  DFA buildStandardDfa();
  /// Builds the kind's automaton over every language into the group.
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void compileKindAllLanguages(ModelKind kind, DfaGroup* group);
  /// Frees the input automaton of every rule.
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void deleteAllNfas();
  /// True for a concept definition (a static or dynamic concept rule).
  static bool isConceptDefinition(const ModelRule* rule);
  /// The rules that the automata built since clearSkippedRules left out for the determinisation
  /// budget, by id, each with the error logged for it.
  QMap<int, QString> getSkippedRules() const;
  /// Forgets the rules left out so far (a new compilation starts).
  void clearSkippedRules();

private:
  bool takeStore();
  bool takeRepeat();
  void beginRuleNfa(ModelRule* rule);
  void finishInputNfa(ModelRule* rule);
  void finishOutputNfa(ModelRule* rule);
  void bindConceptName(ModelRule* rule);
  void bindConceptBody(ModelRule* rule);
  void bindFunctorBody(ModelRule* rule);
  void grammarAddWord(const QString& text);
  void grammarOpenGroup(BnfGroup kind, bool repeat);
  void grammarCloseGroup(BnfGroup kind);
  /// Marks the topic broken and throws the RZError of a concept the language does not have.
  [[noreturn]] void xConceptNotFound(const QString& name);
  /// The rule defining the concept; null (after an error line) when none does yet. Throws as
  /// for an unknown concept when its only definition was refused.
  ModelRule* xGetConceptRule(DlgConcept* concept);
  /// True when the definition being built is refused: already, or now because the concept's
  /// definition reaches the concept the rule is defining (logged once, naming the script and line).
  bool xRefuseConceptLoop(DlgConcept* concept, ModelRule* definingRule);
  /// True when `target` is `from` or a concept that the current definitions lead to from it. A
  /// concept that no automaton refers to is reached from nowhere else, which spares the walk to
  /// every definition but the redefinition of a concept already in use.
  bool xReaches(DlgConcept* from, const DlgConcept* target) const;
  /// Pushes a function element on the stack and adds it to the pattern.
  void xAddFunctionElement(DlgFunction* function);
  /// Hands an argument automaton to the function (and, for an enumeration, its DFA).
  void xGiveArgument(DlgFunction* function, NFA* argument, DfaBuilder& builder);
  /// The innermost function; throws RZError from the method when none is open.
  DlgFunction* xTopFunction(const char* method) const;
  /// The id of the last rule; -1 when there is none.
  int xLastRuleId() const;
  /// Logs as an error the rules that end at the automaton's root (they accept empty input).
  void xCheckDfa(const DFA& dfa);
  /// One automaton over the eligible rules of the list that have the kind, leaving out those
  /// that pass the determinisation budget.
  DFA xBuildEligible(const QList<ModelRule*>& rules, ModelKind kind);
  /// Determinises each rule alone and leaves out (xSkip) those past the budget; answers the
  /// state count of each rule kept, in the order of the list.
  std::vector<std::size_t> xLeaveOutLargeRules(QList<ModelRule*>& rules);
  /// The automaton joined over the rules' input automata; the DFA builder tells whether it
  /// passed the budget.
  DFA xJoin(const QList<ModelRule*>& rules);
  /// Logs the rule as left out of the compiled automata (`how` says why its automaton passes
  /// the budget) and records it in skippedRules.
  void xSkip(const ModelRule* rule, const QString& how);

  QString topic;                                      // topic being loaded
  QString languageCode;                               // its language code
  ModelKind modelKind;                                // kind of the next rules without their own
  bool store;                                         // pending capture mark
  bool repeat;                                        // pending repeat mark
  QStack<DlgFunction*> functionStack;                 // functions receiving arguments; not owned
  bool wholeWords;                                    // words added whole, not tokenized
  boost::shared_ptr<DlgElementManager> elementManager;
  boost::shared_ptr<RuleManager> ruleManager;
  boost::shared_ptr<NfaBuilder> nfaBuilder;           // top of nfaBuilderStack
  QStack<boost::shared_ptr<NfaBuilder>> nfaBuilderStack;  // rule-level builder at the bottom
  boost::shared_ptr<DfaBuilder> dfaBuilder;           // top of dfaBuilderStack
  QStack<boost::shared_ptr<DfaBuilder>> dfaBuilderStack;  // in step with nfaBuilderStack
  BnfBuilder grammar;                                 // grammar text of the current rule
  bool inputSide;                                     // text built is matched against input
  QSet<QString> brokenTopics;                         // topics whose concept look-up failed
  QString source;                                     // path of the script being loaded
  int replacedDefinition;                             // earlier rule of the concept being defined
  bool conceptRefused;                                // the concept being defined refers to itself
  std::unordered_set<const DlgConcept*> referredTo;   // concepts some automaton refers to; never shrinks
  bool referencesKnown;                               // referredTo is complete: false once read from a
                                                      // model file, which does not hold it
  std::unordered_set<const DlgConcept*> refusedConcepts;  // concepts whose only definition was refused;
                                                          // not in the model file
  QMap<int, QString> skippedRules;                    // rule id -> error, of the compilation under way or
                                                      // last made; not in the model file
};

}  // namespace Dialog
}  // namespace RZ
