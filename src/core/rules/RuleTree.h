// The rules of one topic in one language, filed by rule type. A topic load answers its tree; the
// sentence-file writer and the grammar exporters walk it; through it a whole topic is switched on
// and off, focused or unloaded. It also keeps what the grammar export needs beyond the rules (the
// triggers that use a dynamic concept, the dynamic concept names, the pronunciations) and tells
// listeners when the topic or one of its grammar groups goes on or off. It owns no rule.
#pragma once

#include "core/rules/Rule.h"
#include "value/ArchiveAccess.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class ActivationListener;
class Rule;

class RuleTree {
private:
  RZ_ARCHIVE_ACCESS(RuleTree);

public:
  /// What the model-file loader starts from: empty texts, counts 0.
  RuleTree();
  /// An empty tree of the topic; counts unknown, not active, not focused.
  RuleTree(const QString& language, const QString& name);

  /// Files the rule under its type (not owned).
  void addRule(Rule* rule);
  /// The rules of the type in creation order; empty for a type without rules.
  QList<Rule*> getRules(RuleType type) const;
  /// The types that have rules, in no particular order.
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  QList<RuleType> getRuleTypes() const;
  QSet<Rule*> getAllRules() const;
  QString getLanguage() const;
  QString getName() const;
  bool isActive() const;
  /// Switches the rules of the type on; triggers and super triggers also switch the topic on
  /// (topic listeners hear it once).
  void activate(RuleType type);
  /// Switches the topic off (topic listeners hear it) and every type but concepts, and but
  /// triggers and proposals while the passive-trigger switch is on.
  void deactivate();
  void deactivateType(RuleType type);
  /// activate for every type present, concepts included.
  void activateAll();
  /// Switches the rules of the type and tells the grammar listeners of the trigger or private
  /// group when that group has grammar lines.
  void setRulesActive(bool on, RuleType type);
  /// Gives or takes the focus: private rules come on or go off, every rule's priority rises by
  /// one while focused. Nothing when the focus does not change.
  void setFocus(bool on);
  /// Switches the proposals on unless one of them is on already.
  void activateProposals();
  /// Unloads every rule for good and empties the tree; the rules stay with the rule manager.
  void unload();
  void setRuleLabels(const QString& app, const QString& auxLabel);
  /// True when a trigger has a grammar line; counted once, at the first question.
  bool hasTriggerGrammar();
  /// True when a private rule has a grammar line; counted once.
  bool hasPrivateGrammar();
  /// True when a rule using a dynamic concept has a grammar line; counted once.
  bool hasDynamicGrammar();
  /// Records a trigger that uses the dynamic concept, and the concept name for a standard-kind
  /// rule; nothing for a null rule.
  void addDynamicConceptRule(Rule* rule, const QString& conceptName);
  QList<Rule*> getDynamicConceptRules() const;
  QSet<QString> getDynamicConcepts() const;
  /// Stores the word's pronunciation, replacing an earlier one.
  void addPronunciation(const QString& word, const QString& pronunciation);
  QHash<QString, QString> getPronunciations() const;
  /// Listeners are not owned.
  void addTopicListener(ActivationListener* listener);
  void addGrammarListener(ActivationListener* listener);
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void clearTopicListeners();
  /// Tells every non-null grammar listener (on, label, -1).
  void notifyGrammarListeners(bool on, const QString& label);
  /// One line per rule family with rules, added up over the trees; "" when there are none.
  static QString getStatistics(const QList<boost::shared_ptr<RuleTree>>& trees);
  /// The activation labels: topic name and " trig", " priv", " dyn", " sub" (with " r" and the
  /// parent id when it is not negative).
  QString getTriggerKey() const;
  QString getPrivateKey() const;
  QString getDynamicKey() const;
  QString getSubRuleKey(int parentId) const;
  /// The sub-rule label of any topic, shared with the rules' own activation labels.
  static QString subRuleKey(const QString& topic, int parentId);

private:
  /// Tells every topic listener (on, name, -1).
  void xNotifyTopic(bool on);
  /// The number of rules of the list with a grammar line, once: a negative count is computed.
  static bool xHasGrammar(int& count, const QList<Rule*>& rules);

  QHash<RuleType, QList<Rule*>> rules;           // rules by type, each list in creation order
  QString language;                              // language code
  QString name;                                  // topic name
  QStringList unused;                            // stored with the tree; nothing fills it
  QList<ActivationListener*> topicListeners;     // told when the topic goes on or off
  QList<ActivationListener*> grammarListeners;   // told when a grammar group goes on or off
  int triggerGrammarCount;                       // triggers with a grammar line; -1 until asked
  int privateGrammarCount;                       // private rules with a grammar line; -1 until asked
  int dynamicGrammarCount;                       // dynamic-concept rules with one; -1 until asked
  bool active;                                   // the topic is on
  bool focused;                                  // the topic has the focus
  QList<Rule*> dynamicRules;                     // triggers using a dynamic concept, in order
  QSet<QString> dynamicConcepts;                 // dynamic concepts of standard-kind rules
  QHash<QString, QString> pronunciations;        // word to pronunciation
};

}  // namespace Dialog
}  // namespace RZ
