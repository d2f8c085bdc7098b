// The one public face of the dialog-model library: a host holds a DialogModel and nothing else.
// It loads topic scripts (as the parser's instruction lists) into one model, writes the sentence
// file of a loaded topic, answers a match with the winner's next answer, changes dynamic concepts
// at run time, exports the automata (DOT), the speech grammar (BNF+EM) and the translation
// template (.pot), makes sentences with Markov generators, and reaches the rules, trees,
// elements, scope and translation table of the model, and saves the whole model to one file and
// loads it back (the model file). Every operation forwards to the parts the hidden
// DialogModelPrivate owns.
#pragma once

#include "core/rules/Rule.h"
#include "parser/Instruction.h"
#include "parser/OutputCommand.h"
#include "platform/GenericObject.h"
#include "value/ArchiveAccess.h"

#include <QFileDevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class DataManager;
class DialogModelPrivate;
class DlgElementManager;
class DlgTag;
class MatchingResult;
class ModelRule;
class Rule;
class RuleTree;
class StatisticalSim;

/// The version text a saved model carries: the first key of the group "VERSION" of the data
/// file "version.ini" of the package "dialog" (in the order the INI reader lists the keys);
/// "-1" when there is no such file, group or key.
QString readModelVersion();

class DialogModel {
private:
  RZ_ARCHIVE_ACCESS(DialogModel);

public:
  /// An empty model over the run-time handles: the data manager, the knowledge service and the
  /// user-information service, each of which may be empty.
  DialogModel(const boost::shared_ptr<DataManager>& dataManager = boost::shared_ptr<DataManager>(),
              const ku::AnyObject& knowledge = ku::AnyObject(), const ku::AnyObject& userInfo = ku::AnyObject());
  /// A model sharing every part of `other`: a topic loaded into either is seen by both; compiled
  /// automata are shared and freed with the last model holding them.
  DialogModel(const DialogModel& other);
  /// A model read from the model file at `path`, given the run-time handles afterwards; it is
  /// compiled and reports itself loaded. Throws RZError as load() does.
  explicit DialogModel(const char* path,
                       const boost::shared_ptr<DataManager>& dataManager = boost::shared_ptr<DataManager>(),
                       const ku::AnyObject& knowledge = ku::AnyObject(),
                       const ku::AnyObject& userInfo = ku::AnyObject());
  /// Becomes a copy of `other`; assigning a model to itself changes nothing.
  DialogModel& operator=(const DialogModel& other);
  ~DialogModel();

  /// Loads one topic script's instructions and answers the tree of the last topic it declared
  /// (the current tree; an earlier one when the list declares none). Throws the RZError of a
  /// failed instruction (an undefined concept, a bad function) as an InstructionError naming its
  /// line, after resetting the builder's half-done state (as for any other exception); the
  /// instructions before it stay applied. A model read by load takes no topic before
  /// restoreRuntime: it throws an RZError that says so.
  boost::shared_ptr<RuleTree> loadTopic(const QList<Instruction>& instructions);
  /// The same, freeing each instruction as soon as it ran, so that a long script's list does not
  /// stay alive beside the whole model; the list is left empty.
  boost::shared_ptr<RuleTree> loadTopic(QList<Instruction>&& instructions);
  /// Writes the tree's sentence file at `path`, at most `limit` lines per rule (every line when 0
  /// or below), and answers the number of lines (a 64-bit count: a rule can list more than
  /// 2^31). A file that cannot be opened or written is logged as an error and answers -1. A rule
  /// whose automaton passes the determinisation budget, or that uses a concept left without
  /// automaton for it, gets no line and is logged as an error; the other rules are written. A
  /// listing whose path passes WalkBound's bound (only a damaged model file holds such automata)
  /// throws RZError that says so, the file left unfinished; the model goes on.
  qint64 generateSentences(const QString& path, boost::shared_ptr<RuleTree> tree, int limit);
  /// The same lines written into `file`, already open for writing (and left open), whose path
  /// the log names, with the rules skipped for the determinisation budget appended to `skipped`
  /// instead of logged, for the caller to report. Answers -1 when the file could not be written.
  qint64 generateSentences(QFileDevice& file, const QString& path, const boost::shared_ptr<RuleTree>& tree,
                           int limit, QList<const ModelRule*>& skipped);
  /// The language's topic trees in ascending order of topic name.
  QList<boost::shared_ptr<RuleTree>> getTopics(const QString& language) const;
  /// Empties the model: new managers, builders, tokenizer and executor, no compiled automata, no
  /// name. Copies made earlier keep the old parts.
  void clear();
  /// Writes the whole model to the model file at `path`: a version text (readModelVersion) and
  /// every topic, rule, element, automaton, builder state and table, with the two process-wide
  /// switches of the statistical matching. The file is written beside `path` under a temporary
  /// name and takes its place only once complete and flushed, so an earlier file stays whole
  /// when saving fails; a failure throws RZError naming the path. Every answer instantiator
  /// starts over.
  void save(const char* path);
  /// Replaces the model by the one saved at `path` and sets the two switches to the file's
  /// values. The model changes only once the whole file was read: a failure leaves it (and the
  /// switches) as it was and throws RZError, naming the path when the file cannot be opened or
  /// is no model file, with the description "Corrupted archive " followed by the path and what
  /// was wrong ("Corrupted archive model.rzm: concept c names itself through its automaton")
  /// when its content is damaged or breaks what a compile guarantees (LoadedModelCheck.h).
  /// The run-time handles are not in the file: restoreRuntime gives them back. A file that keeps
  /// every such guarantee but was made to mislead is not detected.
  void load(const char* path);
  /// After a model file was read: hands the run-time handles to the model and its elements,
  /// rebuilds the instruction table and marks the model compiled.
  void restoreRuntime(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                      const ku::AnyObject& userInfo);
  /// True once a model file was read into the model.
  bool isLoaded() const;
  /// True once the model was compiled, or read from a model file and given its run-time handles.
  bool isCompiled() const;

  void setWordMode();
  QString name() const;
  /// The tree of the topic being or last loaded.
  boost::shared_ptr<RuleTree> getCurrentTree() const;
  /// The tree of the topic in the language; empty when there is none.
  boost::shared_ptr<RuleTree> getTree(const QString& language, const QString& topic) const;
  /// The rule of the id (owned by the model); null with error records when out of range.
  Rule* getRule(int id) const;
  /// Every rule in id order.
  QList<Rule*> getRules() const;
  std::vector<int> getRuleIds() const;
  /// The rule defining the concept in the language; null when there is none.
  Rule* getConceptRule(const QString& conceptName, const QString& language) const;
  boost::shared_ptr<DlgElementManager> getElementManager() const;
  /// How often the language's word was seen in loaded scripts; 0 for an unknown word.
  int getWordCount(const QString& word, const QString& language) const;
  /// The statistical model of the language (made by compiling with the semantic model on, or read
  /// from the model file); null when the model has none. The model keeps it.
  StatisticalSim* getStatisticalSim(const QString& language) const;
  /// Raises the event now; false when no loaded script uses it.
  bool raiseEvent(const QString& event, const QString& value);
  void lowerEvent(const QString& event);
  /// Sets the timeout of the event element, made when absent.
  /// Part of the public interface hosts use; nothing in this repository calls it.
  void setEventTimeout(const QString& event, int milliseconds);
  /// Every tag on, every function's arguments and every rule's answers started over.
  void reset();
  void activateTags(const QString& language, const QString& topic);
  /// Switches the tag of the topic and language on or off and answers it (owned by the model).
  /// Both are part of the public interface hosts use; nothing in this repository calls them.
  DlgTag* activateTag(const QString& tag, const QString& topic, const QString& language);
  DlgTag* deactivateTag(const QString& tag, const QString& topic, const QString& language);
  /// Up to `count` example sentences of every sub-rule the scope holds open.
  QStringList getScopeSentences(int count) const;
  /// Updates the scope with the matched rule; true when it has sub-rules.
  bool updateScope(int id);
  void keepScope();
  void clearScope();
  /// The text stored under (language, key); "" when none is.
  QString translate(const QString& language, const QString& key);
  /// The key whose text in the language is `text`; "" when none is.
  QString translateBack(const QString& language, const QString& text);
  void setTranslation(const QString& language, const QString& key, const QString& text);

  /// Joins the rules of each language into one automaton per model kind; a second call
  /// replaces the automata of the first. Topics loaded later need another call. A rule whose
  /// automaton passes the determinisation budget, alone or joined with the other rules of its
  /// language and model kind, is left out with an error naming its topic and line, and the
  /// others are compiled (see getSkippedRules).
  void compile();
  /// The rules that the last compile left out for the determinisation budget, by id, each with
  /// the error logged for it; empty before any compile and in a model read from a model file.
  QMap<int, QString> getSkippedRules() const;
  /// The rules of the language and model kind that accept the text. Modes: 0 exact, 1 words may
  /// be skipped, 2 weighted edit distance (normalised cost below 1 - threshold), 3 statistical
  /// (with the semantic model on), 4 phonetic (when switched on), any other value as 2. Never
  /// null: empty when nothing matches, the language was never compiled or the mode is off. A walk
  /// that enters concepts past WalkBound's bound, which only a damaged model file makes it do,
  /// throws RZError that says so; the model goes on.
  boost::shared_ptr<MatchingResult> match(const QString& input, const QString& language, ModelKind model,
                                          const int& mode, float threshold);
  /// The rules of the model kind that the raised event passes; only those of the topic unless
  /// it is empty (candidates only, without captured variables).
  boost::shared_ptr<MatchingResult> matchEvent(const QString& event, ModelKind model, const QString& language,
                                               const QString& topic);
  /// The rules the tag names, the last one first, each with priority and score 0.
  boost::shared_ptr<MatchingResult> matchTag(const QString& tag, const QString& topic, const QString& language);
  /// The loaded rules the input marker names, in order, each with priority and score 0.
  boost::shared_ptr<MatchingResult> matchIn(const QString& marker, const QString& topic, const QString& language);
  /// The text dump of a compiled standard automaton (UTF-8); "" before any compilation.
  std::string display();
  /// Matches of mode 4 go through phonetic keys (off at start).
  void setPhoneticMatching(bool on);

  /// Process-wide costs of the edit-distance matcher: an input word skipped (1.0), a pattern
  /// element skipped (1.0), a word taken by an element it does not match (1.0), a word taken by
  /// an open slot (0.0).
  static void setDeletionCost(float cost);
  static void setInsertionCost(float cost);
  static void setSubstitutionCost(float cost);
  static void setWildcardCost(float cost);
  /// Process-wide limits of the word-skipping matcher, in words (5 and 10; 0 or below: none).
  static void setShortInputLimit(int words);
  static void setLongInputLimit(int words);
  /// Process-wide: every mode but the statistical one answers an empty result (off at start).
  static void setStatisticalMatchingOnly(bool on);
  /// Process-wide: compilation prepares the statistical models; mode 3 runs (off at start).
  static void setUseSemanticModel(bool on);
  /// Process-wide: the folder of the language's statistical model ("/" for an empty folder).
  static void setSemanticModelPath(const QString& folder, const QString& language);

  /// Appends the next answer of the result's winner (a topic item first), with the winner's
  /// captured variables pushed as local variables of the data manager while it is instantiated
  /// and a type-34 item (name, value) for each capture whose name is not a number. An empty
  /// result logs an error and appends nothing. An answer whose walk passes a bound of WalkBound
  /// (only a damaged model file holds such automata) throws RZError that says which; the model
  /// goes on, and its next answer is given as usual.
  void getOutput(boost::shared_ptr<MatchingResult> result, QList<OutputCommand>& output);
  /// As getOutput for the rule of the id (a rule of this model) with its captures in the result.
  void getOutputOfRule(boost::shared_ptr<MatchingResult> result, int id, QList<OutputCommand>& output);
  /// Replaces the values of the language's dynamic concept in the compiled model; each value is
  /// one phrase. Throws RZError, changing nothing, on an uncompiled model, an unknown concept or
  /// a concept that is not dynamic.
  void setConcept(const QString& concept, const QString& language, const QStringList& values);

  /// Writes the standard automaton of every compiled language into one DOT file: one digraph of
  /// the name holding one cluster per language ("cluster_" + its code). A language without a
  /// standard automaton is left out with an info line; when none has one, nothing is written and
  /// an error is logged. Failures are logged; a failed write leaves an earlier file. True when the
  /// file was written.
  bool generateDOT(const QString& name, const QString& path);
  /// Writes the BNF+EM grammar of the trees; a failed write (its folder must exist) is logged and
  /// leaves an earlier file. True when the file was written.
  bool generateBNF(const QString& grammarName, const QString& path, QList<boost::shared_ptr<RuleTree>> trees);
  /// Writes the translation template of the trees' trigger rules and their sub-rules; nothing
  /// when there is no sentence (a warning). A failed write is logged and leaves an earlier file.
  /// True when the file was written.
  static bool generatePot(const QString& path, const QList<boost::shared_ptr<RuleTree>>& trees);

  /// Teaches one Markov generator per language the example sentences of its rules.
  void initMarkovGenerators();
  /// One generated sentence of at most `length` words, as its words; empty for a language without
  /// a generator. Throws RZError when no learned sentence fits in the length.
  QStringList generateMarkovSentences(const QString& language, int length);

  /// Process-wide: texts of the language are split into characters.
  static void addCharacterLanguage(const QString& language);
  /// True when the language was a character language.
  static bool removeCharacterLanguage(const QString& language);
  static bool isCharacterLanguage(const QString& language);
  /// Process-wide: triggers and proposals start active and stay on when their topic goes off.
  static void setPassiveTriggerRules(bool on);
  /// Process-wide: how many earlier scopes the rule scope keeps; 0 (the default) keeps none.
  static void setScopeDepth(int depth);
  /// Process-wide: the most states one automaton may have (4,194,304 at start, with eight subset
  /// members per state to tell them apart); a rule past it is skipped or left without automaton.
  /// A number above DfaBuilder::MaxStateBudget counts as that. Takes effect for the models made
  /// afterwards.
  static void setDeterminisationBudget(std::size_t states);
  /// Process-wide: what the reports of a rule past the budget name as the way to raise it
  /// ("raise it with <way>, or split the rule"); at start "DialogModel::setDeterminisationBudget".
  /// A host that sets the budget from its own setting names that setting here.
  static void setDeterminisationBudgetWay(const QString& way);

private:
  /// A model holding `part` (null only while a model file is read into it).
  explicit DialogModel(std::unique_ptr<DialogModelPrivate> part);

  std::unique_ptr<DialogModelPrivate> d;  // never null but while a model file is read
};

}  // namespace Dialog
}  // namespace RZ
