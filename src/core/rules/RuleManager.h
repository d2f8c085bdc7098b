// Owns every rule of a dialog model and numbers them: a rule's id is its index. Only the part the
// automata need stands here so far: creating rules in the current topic, finding them by id, and
// registering automaton nodes with them.
#pragma once

#include <QList>
#include <QString>

namespace RZ {
namespace Dialog {

class DfaNode;
class ModelRule;

class RuleManager {
public:
  RuleManager();
  /// Deletes every rule.
  ~RuleManager();
  RuleManager(const RuleManager&) = delete;
  RuleManager& operator=(const RuleManager&) = delete;

  /// Makes the topic of that language the current one; new rules belong to it.
  void newTopic(const QString& language, const QString& topic);
  /// A new rule of the current topic whose id is the number of rules so far; the manager owns it.
  ModelRule* createRule(int column, int line, int type, int level, int model);
  /// The rule of the id; null when the id is out of range.
  ModelRule* get(int id) const;
  int getCount() const;
  /// Registers the node with the rule of the id; nothing when the id is out of range.
  void addDfaNode(int id, DfaNode* node);

private:
  QList<ModelRule*> rules;  // every rule, index = id; owned
  QString language;         // language of the current topic
  QString topic;            // name of the current topic
};

}  // namespace Dialog
}  // namespace RZ
