// The one implementation of Rule. A rule carries its identity and script position, its type and
// model kind, its place in the sub-rule hierarchy, its activation with the listeners, event
// elements and automaton nodes that follow it, its input pattern as an NFA it owns, its answer as
// an NFA instantiator, and its line of the speech grammar.
#pragma once

#include "core/automata/NfaInstantiator.h"
#include "core/rules/Rule.h"
#include "value/ArchiveAccess.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaNode;
class DlgConcept;
class DfaStatePool;
class NFA;

class ModelRule : public Rule {
private:
  RZ_ARCHIVE_ACCESS(ModelRule);

public:
  /// The deepest level a rule takes: 0 for a top rule, 1 to 7 for the sub-rules u1: to u7:, 1 to
  /// 8 for the case rules c1: to c8:.
  static const int deepestLevel = 8;

  /// What the model-file loader starts from: numbers 0, flags false except `loaded`, no NFA.
  ModelRule();
  /// A loaded rule without parent; its priority computed. Concept rules start active, and so do
  /// triggers and proposals while the passive-trigger switch is on; nobody is told.
  ModelRule(int id, const QString& topic, const QString& language, int column, int line, RuleType type,
            int level, ModelKind model);
  /// Destroys the input NFA and the answer NFA with their nodes.
  ~ModelRule() override;
  ModelRule(const ModelRule&) = delete;
  ModelRule& operator=(const ModelRule&) = delete;

  int getId() const override;
  QString getTopic() const override;
  QString getLanguage() const override;
  int getColumn() const override;
  int getLine() const override;
  RuleType getType() const override;
  bool isActive() const override;
  bool isLoaded() const override;
  /// On a change: events subscribe or unsubscribe, listeners and nodes are told. Coming on (also
  /// when already on) restores the priority; going off (also when already off) switches the
  /// sub-rules off. An unloaded rule refuses to come on with two warnings and no other effect.
  void setActive(bool on) override;
  void setApp(const QString& label) override;
  QString getApp() const override;
  void setAuxLabel(const QString& label) override;
  QString getAuxLabel() const override;
  /// "<type> model:<model> app:<app> topic:<topic> lang:<language> line:<line>".
  QString toString() const override;
  std::map<std::string, std::string> toDescription() const override;
  /// The concept name for a dynamic concept rule, else "r" and the id.
  QString getGrammarName() const override;
  /// The grammar line for the standard, supertrigger and interruption kinds, unless the rule is
  /// a concept nobody refers to; else "".
  QString getGrammar() const override;
  void addActivationListener(ActivationListener* listener) override;
  /// Switches the rule off; it can never come on again.
  void unload() override;
  /// Appends a type-10 item with the topic name, then the answer's next items and a scope item;
  /// false when the answer produced nothing (the topic item stays).
  bool nextOutput(QList<OutputCommand>& items) override;
  /// Moves the answer's own instantiation state.
  void getOutputPaths(QList<QList<DlgElement*>>& paths) override;
  void getInputPaths(QList<QList<DlgElement*>>& paths) override;
  /// Builds the automaton for the call: sentences come in a shuffled order; paths that give no
  /// word (an event alone) are passed over without counting.
  void generateSentences(QStringList& sentences, int count) const override;
  void collectSentences(std::vector<std::string>& sentences) const override;
  /// Hands the input pattern's sentences, shuffled as generateSentences lists them, one at a
  /// time to `take`, at most `count` (all when 0 or below); nothing is kept in between. A rule
  /// whose automaton passes the determinisation budget, alone or with its concepts spelt out,
  /// hands none and logs getSkippedMessage. An automaton that goes round, which only a damaged
  /// model file holds, throws the RZError of the listing's bound (WalkBound) once its path is
  /// longer than the automaton spelt out.
  void forEachSentence(int count, const std::function<void(const QString&)>& take) const;
  /// The same sentences written as lines into `bytes`: each is `lineStart` then the sentence's
  /// UTF-8 bytes, after which `lineEnd` gets the offset of the sentence in `bytes` to end the line.
  /// The listing takes its states from the pool, which the rules of one file can share. False,
  /// with nothing written or logged, when the automaton passes the determinisation budget, alone
  /// or with its concepts spelt out, or uses a concept left without automaton for the budget:
  /// the caller reports the skipped rule.
  bool appendSentences(int count, const QByteArray& lineStart, QByteArray& bytes,
                       const std::function<void(int)>& lineEnd, const std::shared_ptr<DfaStatePool>& pool) const;
  /// The error text of a rule whose sentences are skipped for the determinisation budget: it
  /// names the budget that listings take (DfaBuilder::getDefaultBudget) and how to raise it,
  /// and the concept it uses that was left without automaton, when that is why.
  QString getSkippedMessage() const;
  void setEventsRaised(bool raised) override;
  bool hasSubRules() const override;
  int getParentId() const override;
  ModelKind getModel() const override;
  void setModel(ModelKind kind) override;
  int getPriority() const override;
  void setFocus(bool on) override;
  QStringList getLexicon() const override;
  /// True when getLexicon would give at least one word, without listing them.
  bool hasLexicon() const;
  QString getConceptName() const override;
  void setConceptName(const QString& name) override;
  void resetOutput() override;
  bool isUsed() const override;
  std::string outputToString() const override;

  int getLevel() const;
  /// Appends a direct sub-rule (not owned) and makes this rule its parent.
  void addSubRule(ModelRule* rule);
  QList<ModelRule*> getSubRules() const;
  /// The i-th direct sub-rule; i must be in range.
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  ModelRule* getSubRule(int i) const;
  /// setActive on every direct sub-rule, in order.
  void setSubRulesActive(bool on);
  /// Replaces (and destroys) the input NFA; the rule owns the new one.
  void setNfa(NFA* automaton);
  NFA* getNfa() const;
  /// Destroys the input NFA with its nodes, if any.
  void deleteNfa();
  /// Gives the answer NFA (owned from now on) to the instantiator, which starts over.
  void setOutputNfa(NFA* automaton);
  NFA* getOutputNfa() const;
  /// Makes the grammar line of the pattern; "" for an empty pattern.
  void setGrammar(const QString& pattern);
  /// Names the concept and makes the grammar line a slot of that name.
  void setDynamicConcept(const QString& name);
  void markUsed();
  void unmarkUsed();
  /// Marks a repeat rule, which yields no example sentences.
  void setRepeat();
  /// Registers an automaton node; an active rule counts itself on it at once.
  void addDfaNode(DfaNode* node);
  /// The registered automaton nodes, in the order they were registered.
  const QList<DfaNode*>& getDfaNodes() const;
  /// Forgets the registered nodes without telling them.
  void clearDfaNodes();
  /// Forgets those of the registered nodes that are listed (nodes about to be freed).
  void releaseDfaNodes(const QList<DfaNode*>& nodes);
  /// Appends an event element (not owned); an active rule subscribes it at once.
  void addEvent(DlgElement* event);
  /// Appends the concept rules of the list that are not held yet, in list order: each concept rule
  /// is held once, however often the definition reaches it.
  void addReferencedConcepts(const QList<ModelRule*>& concepts);
  /// The concept rules this concept's words refer to, directly or through other concepts; each once.
  QList<ModelRule*> getReferencedConcepts() const;
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void clearReferencedConcepts();
  /// Stores the priority (the scope demotes a rule to 0).
  void setPriority(int value);
  /// Tells every listener the rule is off, without changing `active`.
  void notifyDeactivated();
  /// Tells every listener the rule is on, without changing `active`: a rule the scope silenced
  /// and opens again.
  void notifyActivated();
  /// The topic name and " sub", then " r" and the parent id when there is a parent.
  QString getActivationLabel() const;
  QString getTypeName() const;
  QString getModelName() const;
  /// 2 x (level + 2 - t) + 2, t being 1 for triggers and super triggers and 0 otherwise.
  void computePriority();
  /// A new active trigger of the topic "fake"; the caller owns it.
  static ModelRule* createFake(int id);

  /// The process-wide passive-trigger switch: triggers and proposals start active and stay on
  /// when their topic goes off. Off by default.
  static void setPassiveTriggerRules(bool on);
  static bool isPassiveTriggerRules();

private:
  /// The concepts that the input pattern names (repeats included); none without one.
  std::vector<const DlgConcept*> xNamedConcepts() const;

  /// The fields that most rules leave empty, kept apart so that a rule without them does not
  /// pay for them.
  struct Rare {
    QString app;                                 // free label; empty unless set
    QString auxLabel;                            // second free label; empty unless set
    QList<ActivationListener*> laterListeners;   // listeners after the first, in order; not owned
    QList<DfaNode*> dfaNodes;                    // registered automaton nodes; not owned
    QList<DlgElement*> events;                   // event elements of the input pattern; not owned
    QList<ModelRule*> referencedConcepts;        // concept rules this concept's words refer to
  };

  /// The rare fields, made empty on first use.
  Rare& xRare();
  /// The rare fields as they are; empty ones when they were never made.
  const Rare& xRareOrEmpty() const;
  /// Tells every non-null listener the state, without changing `active`.
  void xNotify(bool on);
  /// The listeners in the order they were added.
  QList<ActivationListener*> xListeners() const;
  /// Replaces the listeners by these, in order.
  void xSetListeners(const QList<ActivationListener*>& all);
  /// Keeps the text as UTF-8 in a block of its own size; nothing for an empty text.
  void xStoreGrammar(const QString& text);
  /// The grammar line as stored; "" when there is none.
  QString xGrammarText() const;

  // Numbers and flags first, so that they pack without padding: a large script has hundreds of
  // thousands of rules.
  int id;                                 // index in the rule manager
  int column;                             // column of the starting instruction
  int line;                               // line of the starting instruction
  int level;                              // sub-rule level; 0 outside a hierarchy
  int parentId;                           // parent rule's id; -1 without parent
  int priority;                           // computed; 0 while the rule lies in an archived scope
  RuleType type;                          // rule type
  ModelKind model;                        // model kind
  bool active;                            // the rule takes part in matching
  bool loaded;                            // false for good after unload
  bool focused;                           // the rule's topic has the focus
  bool used;                              // concept rules: referred to by another rule
  bool repeat;                            // a repeat rule: no example sentences
  bool hasListener;                       // firstListener was added
  QString topic;                          // topic name
  QString language;                       // language code
  QList<ModelRule*> subRules;             // direct sub-rules in creation order; not owned
  // Every rule has its manager as listener, so the first one is held here rather than in a list
  // of its own.
  ActivationListener* firstListener;      // the first listener added (may be null); not owned
  NFA* input;                             // the input pattern; owned
  NfaInstantiator output;                 // the answer; its NFA is destroyed with the rule
  // A large script has a grammar line per rule: the line is kept as its UTF-8 bytes behind their
  // count in one exact block, without the header and spare room of a byte array.
  std::unique_ptr<char[]> grammar;        // the rule's grammar line; null when empty
  QString conceptName;                    // the concept a concept rule defines
  std::unique_ptr<Rare> rare;             // made when one of its fields is first set
};

}  // namespace Dialog
}  // namespace RZ
