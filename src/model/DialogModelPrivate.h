// Everything a dialog model is made of: the rule and element managers, the tokenizer, the automaton
// builders, the model builder and the executor that loads topic scripts into them, the compiled
// automata per language and the translation table. The model's public face forwards here; this
// class carries the operations that are more than one call: construction, copy, topic loading,
// the sentence file of one topic, clearing and the restart after a model file was read.
// Compiled groups are held by shared ownership, so copies of a model that share them free each
// group exactly once, when the last copy lets go of it.
#pragma once

#include "model/Executor.h"
#include "model/Translation.h"
#include "parser/Instruction.h"
#include "platform/GenericObject.h"

#include <QHash>
#include <QList>
#include <QString>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class DataManager;
class DfaBuilder;
class DfaGroup;
class DlgElementManager;
class ModelBuilder;
class NfaBuilder;
class RuleManager;
class RuleTree;
class Tokenizer;

class DialogModelPrivate {
public:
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

  /// Writes the sentence file of the tree at `path` (up to `limit` sentences per rule, all when
  /// 0 or below) and answers the number of lines written. A file that cannot be opened is
  /// logged as an error with its path and answers 0; nothing is enumerated for it.
  int generateSentences(const QString& path, const boost::shared_ptr<RuleTree>& tree, int limit);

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
  Translation translation;                             // per-language key-to-text table
  bool phoneticMatching;                               // matches go through phonetic keys
  bool compiled;                                       // compiled, or read from a model file
  bool loaded;                                         // read from a model file

private:
  /// Builds the managers, builders, tokenizer and executor anew over `dataManager` and the
  /// two service handles.
  void xBuildParts(const ku::AnyObject& knowledge, const ku::AnyObject& userInfo);
};

}  // namespace Dialog
}  // namespace RZ
