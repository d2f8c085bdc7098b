// Everything a dialog model is made of: the rule and element managers, the tokenizer, the automaton
// builders, the model builder and the executor that loads topic scripts into them, the compiled
// automata per language and the translation table. The model's public face forwards here; this
// class carries the operations that are more than one call: construction, copy, topic loading,
// the sentence file of one topic, clearing and the restart after a model file was read, the answer
// of a match, run-time dynamic concepts, the exports and the Markov sentence generators.
// Compiled groups are held by shared ownership, so copies of a model that share them free each
// group exactly once, when the last copy lets go of it.
#pragma once

#include "matching/MarkovGenerator.h"
#include "model/Executor.h"
#include "model/Translation.h"
#include "core/rules/Rule.h"
#include "parser/Instruction.h"
#include "parser/OutputCommand.h"
#include "platform/GenericObject.h"

#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace RZ {
namespace Dialog {

class DataManager;
class DFA;
class MatchingResult;
class DfaBuilder;
class DfaGroup;
class DlgElementManager;
class ModelBuilder;
class ModelRule;
class NfaBuilder;
class Rule;
class RuleManager;
class RuleTree;
class StatisticalSim;
class Tokenizer;

class DialogModelPrivate {
public:
  /// The two process-wide switches that travel in the model file.
  struct FileSwitches {
    bool useSemanticModel = false;         // DialogModel::setUseSemanticModel
    bool statisticalMatchingOnly = false;  // DialogModel::setStatisticalMatchingOnly
  };

  /// A model without any part, which the model file fills; seeds the pseudo-random generator as
  /// the other constructor does. It loads no topic until restoreRuntime gave it its handles.
  DialogModelPrivate();
  /// A new empty model over the three run-time handles (each may be empty); seeds the process's
  /// pseudo-random generator with the current time in seconds.
  DialogModelPrivate(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                     const ku::AnyObject& userInfo);
  /// Shares every part of `other` (managers, builders, compiled groups); copies the rest.
  DialogModelPrivate(const DialogModelPrivate& other);
  DialogModelPrivate& operator=(const DialogModelPrivate&) = delete;
  /// Drops the compiled automata first, then the parts.
  virtual ~DialogModelPrivate();

  /// Runs one topic script's instructions through the executor and answers the tree of the last
  /// topic the list declared (the current tree). An RZError of a handler passes to the caller
  /// after the model builder's half-done state is reset; the instructions before it stay applied.
  boost::shared_ptr<RuleTree> loadTopic(const QList<Instruction>& instructions);
  /// The same, freeing each instruction once it ran (Executor::execute); the list is left empty.
  boost::shared_ptr<RuleTree> loadTopic(QList<Instruction>&& instructions);

  /// Writes the sentence file of the tree at `path` (up to `limit` sentences per rule, all when
  /// 0 or below) and answers the number of lines written. A file that cannot be opened or
  /// written is logged as an error with its path and answers -1; nothing is enumerated for a
  /// file that cannot be opened. Each rule skipped for the determinisation budget is logged.
  qint64 generateSentences(const QString& path, const boost::shared_ptr<RuleTree>& tree, int limit);
  /// The same into a file open for writing at `path`, which stays open; the skipped rules are
  /// appended to `skipped` instead of logged. -1 when the file could not be written.
  qint64 generateSentences(QFileDevice& file, const QString& path, const boost::shared_ptr<RuleTree>& tree,
                           int limit, QList<const ModelRule*>& skipped);

  /// Replaces the managers, builders, tokenizer and executor by new empty ones, drops the compiled
  /// automata and the name. Topics loaded afterwards go into the new parts.
  void clear();

  /// After a model file was read: takes the handles, hands them to every element, binds the
  /// executor's instruction names again and marks the model compiled.
  void restoreRuntime(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                      const ku::AnyObject& userInfo);

  /// Drops this model's share of the compiled groups. A group goes, automata first, with its
  /// last share; when some did, the builders, rules and dynamic concepts forget what they kept
  /// of the compiled automata, which no copy uses any longer.
  void clearCompiled();

  /// A shared group that destroys its automata, then itself, when its last owner lets go.
  static boost::shared_ptr<DfaGroup> ownGroup(DfaGroup* group);

  // Compilation and matching.
  /// Joins the rules of every language into one automaton per model kind (dropping the groups
  /// of an earlier compilation first) and puts the tokenizer into run mode.
  void compile();
  /// The rules of the language's automaton of the model kind that accept the text, by the
  /// matcher of the mode; an empty result for a language never compiled.
  boost::shared_ptr<MatchingResult> match(const QString& input, const QString& language, ModelKind model, int mode,
                                          float threshold);
  /// The rules of the kind that the raised event passes, kept to the topic unless it is empty.
  boost::shared_ptr<MatchingResult> matchEvent(const QString& event, ModelKind model, const QString& language,
                                               const QString& topic);
  /// The rules the tag names, last named first, with priority and score 0.
  boost::shared_ptr<MatchingResult> matchTag(const QString& name, const QString& topic, const QString& language);
  /// The loaded rules the input marker names, first named first, with priority and score 0.
  boost::shared_ptr<MatchingResult> matchIn(const QString& name, const QString& topic, const QString& language);
  /// The text dump of the standard automaton of the first group; "" when nothing is compiled.
  std::string display() const;

  /// Process-wide: every match mode but the statistical one answers an empty result.
  static void setStatisticalMatchingOnly(bool on);
  /// Process-wide: compilation prepares the statistical models and the statistical mode runs.
  static void setUseSemanticModel(bool on);
  /// Process-wide: the statistical model folder of the language ("/" for an empty folder).
  static void setSemanticModelPath(const QString& folder, const QString& language);

  static bool statisticalMatchingOnly;                       // false at start
  static bool useSemanticModel;                              // false at start
  static std::map<std::string, std::string> semanticModelPaths;  // language -> folder, UTF-8

  /// Every tag on, every function's arguments and every rule's answers started over.
  void reset();

  /// Appends the next answer of the result's winner, its captured variables pushed for the time
  /// of the instantiation (see applyVariables). An empty result logs an error and appends nothing.
  void getOutput(const boost::shared_ptr<MatchingResult>& result, QList<OutputCommand>& output);
  /// As getOutput for the rule of the id (a rule of this model) and its captures in the result.
  void getOutputOfRule(const boost::shared_ptr<MatchingResult>& result, int id, QList<OutputCommand>& output);
  /// Replaces the word list of the language's dynamic concept in the compiled model. Throws
  /// RZError, changing nothing, when the model is not compiled, when the language has no concept
  /// of the name, or when the concept is not dynamic. Values whose automaton passes the
  /// determinisation budget leave the concept without automaton, logged as an error.
  void setConcept(const QString& concept, const QString& language, const QStringList& values);

  /// Writes the standard automaton of every compiled language into one DOT file at `path`, one
  /// digraph per language named by its code, in ascending order of the codes. A language without
  /// one logs two errors and nothing is written; an uncompiled model writes nothing. True when
  /// the file was written, as for the two exports below.
  bool generateDOT(const QString& name, const QString& path);
  /// Writes the BNF+EM grammar of the trees, named `grammarName`, at `path`.
  bool generateBNF(const QString& grammarName, const QString& path, const QList<boost::shared_ptr<RuleTree>>& trees);
  /// Writes the translation template of the trees at `path`; an empty template is logged as a
  /// warning and writes nothing.
  static bool generatePot(const QString& path, const QList<boost::shared_ptr<RuleTree>>& trees);

  /// Makes one Markov generator per language, each taught the example sentences of the
  /// language's rules (at most markovSentencesPerRule per rule; sentences with an open slot are
  /// left out), replacing earlier generators; then resets the model.
  void initMarkovGenerators();
  /// One sentence of at most `length` words from the language's generator; empty when the
  /// language has none. Throws RZError when no learned sentence fits in the length.
  QStringList generateMarkovSentences(const QString& language, int length);
  /// False when a word of the list is the open slot "<...>".
  static bool hasNoOpenSlot(const QStringList& words);

  QString name;                                        // the model's name; empty in a new model
  boost::shared_ptr<DataManager> dataManager;          // run-time gate to memory; may be empty
  boost::shared_ptr<RuleManager> ruleManager;          // owns every rule and the topic trees
  boost::shared_ptr<DlgElementManager> elementManager;  // owns every script element
  boost::shared_ptr<Tokenizer> tokenizer;              // built on elementManager
  boost::shared_ptr<NfaBuilder> nfaBuilder;            // builds each rule's input automaton
  boost::shared_ptr<DfaBuilder> dfaBuilder;            // built on ruleManager
  boost::shared_ptr<ModelBuilder> modelBuilder;        // built on the four parts above
  Executor executor;                                   // built on tokenizer
  QHash<QString, boost::shared_ptr<DfaGroup>> dfaGroups;  // compiled automata by language; shared by copies
  QHash<QString, boost::shared_ptr<StatisticalSim>> statisticalSims;  // statistical models by language
  int statisticalSimCount;                             // statistical models when last saved; 0 at start
  Translation translation;                             // per-language key-to-text table
  bool phoneticMatching;                               // matches go through phonetic keys
  bool compiled;                                       // compiled, or read from a model file
  bool loaded;                                         // read from a model file
  bool awaitsRuntime;                                  // read from a model file, restoreRuntime not yet called
  QHash<QString, MarkovGenerator> markovGenerators;    // sentence generator by language; not saved
  FileSwitches fileSwitches;                           // as last saved or read; a load applies them
  std::shared_ptr<void> fileStrays;  // objects read from a model file that no part frees; go with the last copy

private:
  /// Runs the load; when it throws, resets the model builder's half-done state and passes the
  /// exception on. Answers the current tree. A model read from a file whose run-time handles are
  /// not back yet throws RZError instead, as its instruction table is not built.
  boost::shared_ptr<RuleTree> xLoad(const std::function<void()>& run);
  /// Seeds the string library's generator, from which answer choice draws, with the time.
  static void xSeedRandom();
  /// Builds the managers, builders, tokenizer and executor anew over `dataManager` and the
  /// two service handles.
  void xBuildParts(const ku::AnyObject& knowledge, const ku::AnyObject& userInfo);
  /// A new statistical model per language, its folder taken from the paths, loaded with the
  /// words of the language's rules (concept definitions left out); always true.
  bool compileSemanticModel(const std::map<std::string, std::string>& paths, const QStringList& languages);
  /// Runs the matcher of the mode over the automaton.
  boost::shared_ptr<MatchingResult> xMatch(const QString& input, const QString& language, float threshold,
                                           const DFA& automaton, int mode, ModelKind model);
  /// The result's candidates whose rule belongs to the topic (all when the topic is empty).
  static boost::shared_ptr<MatchingResult> filterByTopic(const boost::shared_ptr<MatchingResult>& result,
                                                         const QString& topic);
  /// Logs the winner (drawing it) and the time taken.
  void xLogMatchingResult(const boost::shared_ptr<MatchingResult>& result, qint64 milliseconds,
                          const QString& input);

  /// Pushes the captured values as local variables (trimmed) and appends a type-34 item per
  /// capture with a name that is not a number (name, untrimmed value).
  void applyVariables(const QHash<QString, QString>& variables, QList<OutputCommand>& output);
  /// The answer step shared by getOutput and getOutputOfRule.
  void xAnswer(Rule* rule, const QHash<QString, QString>& variables, QList<OutputCommand>& output);
};

}  // namespace Dialog
}  // namespace RZ
