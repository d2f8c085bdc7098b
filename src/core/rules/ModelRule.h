// One compiled rule of a dialog model: its identity, place in the script, activation state and
// input pattern. Only the part that the automata need stands here so far: the id, topic and
// language, the activation that moves the active counts of the automaton nodes registered with
// the rule, and the input NFA the rule owns.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace RZ {
namespace Dialog {

class DfaNode;
class NFA;

class ModelRule {
public:
  /// A loaded rule; concept rules (types 6 and 7) start active, the others inactive.
  ModelRule(int id, const QString& topic, const QString& language, int column, int line, int type,
            int level, int model);
  /// Destroys the input NFA with its nodes.
  ~ModelRule();
  ModelRule(const ModelRule&) = delete;
  ModelRule& operator=(const ModelRule&) = delete;

  int getId() const;
  QString getTopic() const;
  QString getLanguage() const;
  int getType() const;
  bool isActive() const;
  /// Switches the rule and moves the active count of every registered node when it changes.
  void setActive(bool on);
  /// Registers an automaton node; an active rule counts itself on it at once.
  void addDfaNode(DfaNode* node);
  /// Forgets the registered nodes without telling them.
  void clearDfaNodes();
  /// Replaces (and destroys) the input NFA; the rule owns the new one.
  void setNfa(NFA* automaton);
  NFA* getNfa() const;
  /// Destroys the input NFA with its nodes, if any.
  void deleteNfa();
  /// Marks the rule as a repeat rule, which yields no example sentences.
  void setRepeat();
  /// Appends up to `count` example sentences of the input pattern in a shuffled order (every
  /// sentence when `count` is 0 or below); nothing for a repeat rule or without an input NFA. The
  /// automaton is built for the call and freed after it.
  void generateSentences(QStringList& sentences, int count) const;

private:
  int id;                    // index in the rule manager
  QString topic;             // topic name
  QString language;          // language code
  int column;                // column of the starting instruction
  int line;                  // line of the starting instruction
  int type;                  // rule type code
  int level;                 // sub-rule level; 0 outside a hierarchy
  int model;                 // model kind
  bool active;               // the rule takes part in matching
  QList<DfaNode*> dfaNodes;  // registered automaton nodes; not owned
  NFA* input;                // the input pattern; owned
  bool repeat;               // a repeat rule: no example sentences
};

}  // namespace Dialog
}  // namespace RZ
