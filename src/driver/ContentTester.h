// The sentence-corpus run of the command-line tool: finds every topic script of a language under
// the root folders, parses each, loads it into one dialog model and writes the topic's sentence
// file under the output prefix. Files are taken in a fixed order: the "lexicon_" files first (so
// their concepts are known to the topics that use them), in the reverse of root by root and path
// order (so a lexicon can use the concepts of a later root's lexicons), then the others root by
// root and sorted by path within a root; hidden files and folders are not searched. Every failure
// (a root that cannot be read, a file that is not a script, too large, fails to parse or load,
// whose sentence file cannot be written, or a rule whose sentences are skipped because its
// automaton passes the determinisation budget) is reported with its file and costs only that
// file, or only that rule; the run answers whether everything was written.
//
// Beside that run the tester holds jobs a developer starts from code over a folder of scripts
// (`execute`) or an existing model: load, compile and activation timings, the self-matching
// check of the standard rules, the timing of one input over model kinds and match modes, word
// counts, the grammar file of the loaded topics and Markov sentences. Jobs catch nothing: an
// RZError from loading or compiling reaches the caller.
#pragma once

#include "model/DialogModel.h"
#include "parser/DialogParser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class Rule;
class RuleTree;

/// The root folders searched for topic scripts, in command-line order; filled once by main.
extern QStringList rootDirectories;

class ContentTester {
public:
  /// Larger topic scripts are refused: far above any real one, and small enough to parse.
  static constexpr qint64 maxScriptBytes = qint64(64) << 20;

  /// A tester over a new empty model; `keepTriggers` becomes the process-wide passive-trigger
  /// switch.
  explicit ContentTester(bool keepTriggers);
  /// A tester over a copy of `existing` (sharing its parts) that never loads or compiles again:
  /// the topics are the model's "frf" trees; the other languages' trees are not taken (logged
  /// once). `keepTriggers` becomes the process-wide passive-trigger switch.
  ContentTester(const DialogModel& existing, bool keepTriggers);
  virtual ~ContentTester();
  ContentTester(const ContentTester&) = delete;
  ContentTester& operator=(const ContentTester&) = delete;

  /// The run: loads every topic script of the language under the root folders and writes each
  /// topic's sentence file to prefix + language + "/" + topic + "_" + language + ".slm" (the
  /// folder is created when missing; the file replaces an earlier one only once complete), at
  /// most `limit` lines per rule (all when -1). Logs the total followed by " sentences
  /// generated". Answers true when every root could be read and every script found was parsed,
  /// loaded and had its sentence file written with every rule.
  bool generateSentences(const QString& language, QString prefix, int limit);
  /// The lines that the last generateSentences wrote into sentence files (0 before any run).
  qint64 getSentenceCount() const;
  /// Every script under the root folders whose name ends with the language code and ".top",
  /// hidden entries left out: "lexicon_" files first, later roots first and in reverse path
  /// order (byte order) within a root, then the others root by root in command-line order and
  /// sorted by path within a root. A root or folder that cannot be read is reported and counts
  /// as a failure of the run.
  QStringList getTopFilesPath(const QString& language);
  /// The file's instruction list; empty (after logging the first parse error with the path and
  /// line) when it does not parse or cannot be read.
  QList<Instruction> parse(QString path);
  /// True when the topic name, put into a file name, keeps the sentence file inside its folder:
  /// not empty, and without "..", "/", "\\" or a NUL.
  static bool isSafeTopicName(const QString& name);

  /// Loads every topic script of the language under the root folders, in the order of
  /// getTopFilesPath, appending each loaded tree to the topics; a topic loaded again (the same
  /// scripts executed twice, or two scripts of one topic name) replaces the earlier tree in its
  /// place, as the model does. A file that does not parse is skipped. Throws the RZError of a
  /// failed load.
  void execute(const QString& language);
  /// Compiles the model.
  void compile();
  /// Loads (execute) and compiles by itself, unless the tester was built over an existing model,
  /// and logs the times of loading and compiling, then of activating, deactivating and
  /// reactivating every topic. Leaves the topics active. After compiling, saves the model to
  /// "testSerializationModel" in the current folder; a save that fails is logged as an error and
  /// leaves no partial file.
  void testCompilationPerformances(const QString& language);
  /// Matches every example sentence of each standard rule of the topics' triggers and
  /// priority triggers (exact mode, threshold 0.8) and logs how many its own rule wins, how many
  /// have it among the candidates, each sentence another rule wins, how many have several
  /// candidates, and the time.
  void testFastMatchingPerformances();
  /// Matches the input over the model kinds 4, 2, 1, 0 and within each the modes 0, 1, 4
  /// (threshold 1.0) until a result is not empty, logging the time of each try and the total.
  void testMatching(const QString& input, const QString& language);
  /// Logs the "frf" counts of a few probe words and the topic of the rule winning "joue musique"
  /// ("end match (no rule)" when none does).
  void testWordFrequencies();
  /// Writes the grammar "BNF" of the topics to folder + "BNF" + language + ".bnf" (`folder` is a
  /// prefix), making the folder that path lies in and its parents when missing, as the run makes
  /// its output folder. False, logged with the path, when the folder cannot be made or the file
  /// cannot be written; an earlier file then stays as it was.
  bool generateBNF(const QString& language, const QString& folder);
  /// Teaches the model's Markov generators and logs the time taken.
  void initMarkovGenerator();
  /// One Markov sentence of the language of at most `length` words, as its words (see
  /// DialogModel::generateMarkovSentences).
  QStringList generateMarkovSentences(const QString& language, int length);

private:
  /// What the self-matching check has counted so far.
  struct SelfMatching {
    int sentences = 0;   // example sentences matched
    int correct = 0;     // won by their own rule
    int almost = 0;      // not won, but their rule is among the candidates
    int multiple = 0;    // with more than one candidate
    QStringList misses;  // one line per sentence that another rule won
  };

  /// Makes the folder and its missing parents; false, logged as the `role` folder with the
  /// system's reason, when that fails.
  static bool xMakeFolder(const QString& folder, const char* role);
  /// Appends the scripts under `folder` with names ending in `suffix`, hidden entries and
  /// linked folders left out; reports a folder that cannot be read.
  void xListFolder(const QString& folder, const QString& suffix, QStringList& found);
  /// Reads, parses and loads one script and writes its topic's sentence file; false when the
  /// file failed. Adds the lines written to sentenceCount.
  bool xGenerateFile(const QString& path, const QString& language, const QString& prefix, int limit);
  /// True when the path is a regular script of acceptable size; a special file is skipped with
  /// a warning (`failed` stays false), anything else is an error (`failed` set).
  bool xIsScript(const QString& path, bool& failed);
  /// Writes the tree's sentence file through a temporary file; false when it was not written,
  /// or when it lacks a rule skipped for the determinisation budget (each reported with the
  /// script's path and the rule's line; the other rules are written).
  bool xWriteSentenceFile(const QString& script, const QString& output, const boost::shared_ptr<RuleTree>& tree,
                          int limit);
  /// Appends the tree to the topics, or puts it in the place of the tree of the same language and
  /// topic name that it replaced in the model.
  void xKeepTopic(const boost::shared_ptr<RuleTree>& tree);
  /// Matches each example sentence of the standard rule and adds to the counts and misses.
  void xMatchOwnSentences(Rule* rule, const QString& language, SelfMatching& check);

  DialogModel model;                            // one model for every file of a run
  DialogParser parser;                          // one parser for every file of a run
  QList<boost::shared_ptr<RuleTree>> topics;    // trees loaded by execute or taken from a model
  bool modelLoaded;                             // built from an existing model: never loads again
  int failures;                                 // roots, folders and files failed in this run
  qint64 sentenceCount;                         // lines written in this run; past 2^31 for a large corpus
  QHash<QString, QString> writtenTopics;        // topic name to the script that wrote its file
};

}  // namespace Dialog
}  // namespace RZ
