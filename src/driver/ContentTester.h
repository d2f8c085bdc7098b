// The sentence-corpus run of the command-line tool: finds every topic script of a language under
// the root folders (lexicon files first, so their concepts are known to the topics that use
// them), parses each, loads it into one dialog model and writes the topic's sentence file under
// the output prefix. A file that fails to parse or load, or whose topic name would put its
// sentence file outside the output folder, is reported and skipped; the run goes on.
#pragma once

#include "model/DialogModel.h"
#include "parser/DialogParser.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class RuleTree;

/// The root folders searched for topic scripts, in command-line order; filled once by main.
extern QStringList rootDirectories;

class ContentTester {
public:
  /// A tester over a new empty model; `keepTriggers` becomes the process-wide passive-trigger
  /// switch.
  explicit ContentTester(bool keepTriggers);
  virtual ~ContentTester();
  ContentTester(const ContentTester&) = delete;
  ContentTester& operator=(const ContentTester&) = delete;

  /// The run: loads every topic script of the language under the root folders and writes each
  /// topic's sentence file to prefix + language + "/" + topic + "_" + language + ".slm" (the
  /// folder is created when missing), at most `limit` lines per rule (all when -1). Logs the
  /// total followed by " sentences generated".
  void generateSentences(const QString& language, QString prefix, int limit);
  /// Every file under the root folders whose name ends with the language code and ".top";
  /// "lexicon_" files first (in the reverse of the order found), then the others as found.
  QStringList getTopFilesPath(const QString& language);
  /// The file's instruction list; empty (after logging the first parse error's message) when it
  /// does not parse or cannot be read.
  QList<Instruction> parse(QString path);
  /// True when the topic name, put into a file name, keeps the sentence file inside its folder:
  /// not empty, and without "..", "/", "\\" or a NUL.
  static bool isSafeTopicName(const QString& name);

private:
  /// Loads one parsed script and writes its topic's sentence file; answers the lines written,
  /// 0 when the file is skipped. The instructions are released once the topic is loaded.
  int xGenerateFile(const QString& path, QList<Instruction>& instructions, const QString& language,
                    const QString& prefix, int limit);

  DialogModel model;                            // one model for every file of a run
  DialogParser parser;                          // one parser for every file of a run
  QList<boost::shared_ptr<RuleTree>> topics;    // topics of a loaded model; empty on this run
  bool modelLoaded;                             // built from an existing model; false here
};

}  // namespace Dialog
}  // namespace RZ
