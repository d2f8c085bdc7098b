// What matchers, generators and the model see of a rule: identity, place in the script,
// activation, description, grammar line, example sentences and answers. ModelRule is the only
// implementation; the rule manager owns every rule.
#pragma once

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
  virtual int getType() const = 0;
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
  virtual int getModel() const = 0;
  virtual void setModel(int model) = 0;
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
