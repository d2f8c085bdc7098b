// Owns every rule of a dialog model and numbers them: a rule's id is its index. It files each new
// rule in the tree of the current topic, hangs it under its parent by sub-rule level, keeps one
// tree per language and topic, holds the model's scope, and records the last activation state
// each rule announced.
#pragma once

#include "core/automata/DfaNodeRegistry.h"
#include "core/rules/ActivationListener.h"
#include "core/rules/Rule.h"
#include "core/rules/Scope.h"
#include "value/ArchiveAccess.h"

#include <QHash>
#include <QList>
#include <QStack>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class ModelRule;
class RuleTree;

class RuleManager : public ActivationListener, public DfaNodeRegistry {
private:
  RZ_ARCHIVE_ACCESS(RuleManager);

public:
  /// No rules; an empty tree without language or name is the current tree.
  RuleManager();
  /// Deletes every rule.
  virtual ~RuleManager();
  RuleManager(const RuleManager&) = delete;
  RuleManager& operator=(const RuleManager&) = delete;

  /// Records the rule's new state; the label is not used.
  void onActivationChanged(bool active, const QString& label, int id) override;

  /// A new rule of the current topic whose id is the number of rules so far, filed in the
  /// current tree, hung under its parent, and listened to; the manager owns it.
  ModelRule* createRule(int column, int line, RuleType type, int level, ModelKind model);
  /// The rule of the id; out of range: two error records and null.
  ModelRule* get(int id) const;
  /// The most recently created rule; null when there is none.
  ModelRule* getLastRule() const;
  int getCount() const;
  /// Every rule in id order.
  QList<ModelRule*> getRules() const;
  /// Starts a new tree for the topic (replacing an earlier one of the same language and topic)
  /// and makes it current. Sub-rules of the new topic never hang under an earlier topic's rule.
  void newTopic(const QString& language, const QString& topic);
  void addTree(const QString& language, const QString& topic, const boost::shared_ptr<RuleTree>& tree);
  boost::shared_ptr<RuleTree> getCurrentTree() const;
  /// The tree of the topic; null when there is none.
  boost::shared_ptr<RuleTree> getTree(const QString& language, const QString& topic) const;
  /// The trees of the language in ascending order of topic name; empty for an unknown language.
  QList<boost::shared_ptr<RuleTree>> getTrees(const QString& language) const;
  /// The languages that have trees, in no particular order.
  QStringList getLanguages() const;
  /// Appends every rule of every tree of the language, in no particular order.
  void getRulesOfLanguage(const QString& language, QList<ModelRule*>& result) const;
  /// Hangs the rule under the last rule one level up and makes it the last of its own level; a
  /// sub-rule of a supertrigger rule becomes a supertrigger rule.
  void addToHierarchy(ModelRule* rule);
  /// Updates the scope with the matched rule; true when it has sub-rules. An unknown id: the
  /// messages of get and false.
  bool updateScope(int id);
  void keepScope();
  void clearScope();
  /// Appends up to `count` example sentences of every open sub-rule.
  void getScopeSentences(QStringList& sentences, int count) const;
  /// Starts every rule's answer cycle again.
  void resetOutputs();
  /// Registers the node with the rule of the id; nothing when the id is out of range.
  void addDfaNode(int id, DfaNode* node) override;
  /// Every rule forgets its registered nodes.
  void clearDfaNodes();
  /// The rule of the id forgets those of its nodes that are listed; nothing when out of range.
  void releaseDfaNodes(int id, const QList<DfaNode*>& nodes) override;
  /// The last state each rule announced, by id.
  QHash<int, bool> getActivationStates() const;

private:
  QList<ModelRule*> rules;                                          // every rule, index = id; owned
  int count;                                                        // number of rules; id of the next
  Scope scope;                                                      // sub-rules opened by matches
  boost::shared_ptr<RuleTree> currentTree;                          // tree of the topic being built
  QStack<ModelRule*> levelStack;                                    // last rule per level, level 0 at the bottom
  QHash<int, bool> activeStates;                                    // last announced state by rule id
  QHash<QString, QHash<QString, boost::shared_ptr<RuleTree>>> trees;  // language -> topic -> tree
};

}  // namespace Dialog
}  // namespace RZ
