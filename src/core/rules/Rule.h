// What matchers, generators and the model see of a rule: identity, place in the script,
// activation, description, grammar line, example sentences and answers. ModelRule is the only
// implementation; the rule manager owns every rule.
#pragma once

#include "parser/EnumHash.h"
#include "parser/OutputCommand.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class ActivationListener;
class DlgElement;

/// Rule type codes, set once from the script instruction that starts the rule.
enum class RuleType : int {
  SuperTriggerModel = 0,  // "SUPERTRIGGER": a rule of the supertrigger kind
  SuperTrigger = 1,       // "PRIORITYTRIGGER": "su"
  Trigger = 2,            // "TRIGGER": "u"
  Private = 3,            // "ROOTDIALOG": "u^private"
  SubRule = 4,            // "SUBDIALOG": "u1" to "u7"
  Proposal = 5,           // "PROPOSAL"
  Concept = 6,            // "CONCEPT"
  DynamicConcept = 7,     // "CONCEPTDYNAMIC"
  Skin = 8,               // "SKIN"
  Description = 9,        // "DESCRIPTION"
  Case = 10,              // "CASE", "ERROR", "TIMEOUT": "c1" to "c8"
  Functor = 11,           // "definedFunction"
  Learning = 12,          // "LEARNING"
};

/// The code of the rule type where it leaves the program (logs, texts, model files).
inline int toCode(RuleType value) { return static_cast<int>(value); }
/// The rule type of a code read back; any code is kept as it is.
inline RuleType ruleTypeFromCode(int code) { return static_cast<RuleType>(code); }

/// Model kind codes: the automaton of a language that a rule is compiled into.
enum class ModelKind : int {
  Garbage = 0,
  Fallback = 1,
  Recover = 2,
  Tools = 3,
  Standard = 4,  // default of every topic
  Skin = 5,
  Call = 6,
  SuperTrigger = 7,
  Preprocess = 8,
  Postprocess = 9,
  Unnamed = 10,
  PreprocessReplace = 11,
  Learning = 12,
  Interruption = 13,
};

/// The code of the model kind where it leaves the program (logs, texts, model files).
inline int toCode(ModelKind value) { return static_cast<int>(value); }
/// The model kind of a code read back; any code is kept as it is.
inline ModelKind modelKindFromCode(int code) { return static_cast<ModelKind>(code); }

class Rule {
public:
  /// The rule's number in its model, equal to its index in the rule manager.
  virtual int getId() const = 0;
  virtual ~Rule() {}
  virtual QString getTopic() const = 0;
  virtual QString getLanguage() const = 0;
  virtual int getColumn() const = 0;
  virtual int getLine() const = 0;
  /// The rule type code (trigger 2, sub-rule 4, concept 6, ...).
  virtual RuleType getType() const = 0;
  virtual bool isActive() const = 0;
  virtual bool isLoaded() const = 0;
  /// Switches the rule on or off and tells its listeners, events and automaton nodes of a change;
  /// an unloaded rule refuses to come on.
  virtual void setActive(bool on) = 0;
  virtual void setApp(const QString& app) = 0;
  virtual QString getApp() const = 0;
  virtual void setAuxLabel(const QString& label) = 0;
  virtual QString getAuxLabel() const = 0;
  /// The description that labels each line of a sentence file.
  virtual QString toString() const = 0;
  /// The facts of the description under the keys "type", "model", "app", "topic", "lang", "line".
  virtual std::map<std::string, std::string> toDescription() const = 0;
  /// The rule's name in the speech grammar.
  virtual QString getGrammarName() const = 0;
  /// The rule's grammar line when its kind contributes one; else "".
  virtual QString getGrammar() const = 0;
  /// Appends a listener (not owned); an active rule tells a non-null listener at once.
  virtual void addActivationListener(ActivationListener* listener) = 0;
  /// Switches the rule off for good.
  virtual void unload() = 0;
  /// Appends the topic item and the next answer's items; false when the answer produced nothing.
  virtual bool nextOutput(QList<OutputCommand>& items) = 0;
  /// Appends the element paths of the answer, one list per path.
  virtual void getOutputPaths(QList<QList<DlgElement*>>& paths) = 0;
  /// Appends the element paths of the input pattern, one list per path.
  virtual void getInputPaths(QList<QList<DlgElement*>>& paths) = 0;
  /// Appends up to `count` example sentences (every one when `count` is 0 or below).
  virtual void generateSentences(QStringList& sentences, int count) const = 0;
  /// Appends every example sentence as UTF-8.
  virtual void collectSentences(std::vector<std::string>& sentences) const = 0;
  /// Marks the events of the input pattern raised or cleared now.
  virtual void setEventsRaised(bool raised) = 0;
  virtual bool hasSubRules() const = 0;
  /// The parent rule's id; -1 without parent.
  virtual int getParentId() const = 0;
  /// The model kind code (standard 4, supertrigger 7, ...).
  virtual ModelKind getModel() const = 0;
  virtual void setModel(ModelKind model) = 0;
  /// The priority, one more while the rule's topic has the focus.
  virtual int getPriority() const = 0;
  virtual void setFocus(bool focused) = 0;
  /// The words of the input pattern; empty without one.
  virtual QStringList getLexicon() const = 0;
  virtual QString getConceptName() const = 0;
  virtual void setConceptName(const QString& name) = 0;
  /// Starts the answer's cycle again.
  virtual void resetOutput() = 0;
  /// For a concept rule: another rule refers to the concept.
  virtual bool isUsed() const = 0;
  /// The answer automaton's listing; "" without one.
  virtual std::string outputToString() const = 0;
};

}  // namespace Dialog
}  // namespace RZ
