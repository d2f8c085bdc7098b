// The state of one topic grammar run: the instruction list the grammar's actions build, and the
// few values a statement collects across several tokens. Every instruction made by
// `emitInstruction` or `emitLanguage` carries the location of the last token its scanner read;
// the assembled ones (tts, pronunciation, predicate, definedFunction, inferenceRules, sparql)
// carry column and line -1. Names and single values are interned for the run: the same bytes
// give the same shared string, so a large script costs one allocation per instruction.
#pragma once

#include "parser/Instruction.h"
#include "parser/TopicScanner.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <unordered_map>

namespace RZ {
namespace Dialog {

class TopicParseState {
public:
  /// An empty state, as before a first parse, whose instructions take their positions from
  /// `scanner`, which must outlive it.
  explicit TopicParseState(const TopicScanner& scanner);

  /// Forgets everything of the previous run, so that a run cut short by an error leaves nothing
  /// behind for the next one.
  void reset();

  /// Prepares a run over a script of `scriptBytes` bytes: `reset`, then room for its instructions.
  void start(int scriptBytes);

  /// Appends (name, [value]) at the current location; "newTopic" also counts the topic and makes
  /// the next index the language's slot.
  /// `name` is a literal: it must outlive the state.
  void emitInstruction(const char* name, TopicText value);
  /// As above with a value made by the caller.
  void emitInstruction(const char* name, const QString& value);
  /// Remembers the current location for `emitAtRememberedLocation`.
  void rememberLocation();
  /// As `emitInstruction`, at the location remembered last instead of the current one.
  void emitAtRememberedLocation(const char* name, TopicText value);
  /// Puts ("LANGUAGE", [value]) at the language slot, right after "newTopic" and ahead of the
  /// topic options already emitted.
  void emitLanguage(const QString& value);
  /// Appends the block's run (name, PARAMETERBEGIN, word, PARAMETEREND) with the block's own text.
  void emitBlock(const char* name, TopicText block);
  /// Appends tts with "\" key "=" value "\".
  void emitTts(const QString& key, const QString& value);
  /// Appends pronunciation with word "/" pronunciation.
  void emitPronunciation(const QString& word, const QString& pronunciation);
  /// Appends inferenceRules with the block's content between "inference" and "%inference".
  void emitInferenceRules(TopicText block);
  /// Appends sparql with the block's content between "sparql" and "%sparql".
  void emitSparql(TopicText block);
  /// Appends predicate with the collected predicate values, then empties them.
  void emitPredicate();
  /// Appends definedFunction with the collected name and parameters, then empties them.
  void emitDefinedFunction();
  /// Takes the learning concept's name from the word instruction its name element just emitted.
  void rememberLearningConcept();
  /// Appends the assignment that closes a learning concept: affectation "Dialog/ConceptName",
  /// word with the concept's name, flagaffectation, at the current location.
  void emitLearningConceptAssignment();

  /// The word a macro block stands for: its own text without any "%macro" or "macro".
  static QString macroText(TopicText block);
  /// `text` with every "%macro", then every "macro" removed (case-sensitive).
  static QString stripMacro(const QString& text);
  /// The author's own text of a block token: the scanned text with the comma padding undone.
  static QString blockText(TopicText block);

  QList<Instruction> instructionList;  // the run's result, in emission order
  int topicCount;                      // "newTopic" instructions emitted in this run
  int languageSlot;                    // index at which LANGUAGE belongs (right after newTopic)
  QString learningConceptName;         // name of the learning concept being parsed
  QStringList predicateValues;         // predicate name and words of the predicate being parsed
  QStringList functionDefinition;      // name and parameters of the function being defined
  TopicLocation rememberedLocation;    // a location kept for an instruction emitted later

private:
  const TopicScanner* scanner;                            // where positions are read
  QHash<const char*, QString> names;                      // instruction names, by their literal
  std::unordered_map<std::string, QStringList> values;  // single-value lists, by the value's bytes

private:
  void emitValues(const char* name, const QStringList& values);
  void append(const QString& name, const QStringList& values);
  void append(const QString& name, const QStringList& values, const TopicLocation& at);
  void append(const QString& name, const QString& value);
  const QString& internName(const char* name);
  const QStringList& internValue(TopicText value);
  void appendUnpositioned(const QString& name, const QStringList& values);
};

}  // namespace Dialog
}  // namespace RZ
