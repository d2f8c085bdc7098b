// Subset construction over NFA nodes.
#include "core/automata/DfaBuilder.h"

#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "core/automata/NfaNodeSet.h"
#include "core/elements/DlgConcept.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace RZ {
namespace Dialog {

DfaBuilder::DfaBuilder(const boost::shared_ptr<RuleManager>& ruleManager)
    : ruleManager(ruleManager), countActive(false) {}

DfaBuilder::~DfaBuilder() = default;

DFA DfaBuilder::build(NfaNode* start) {
  NfaNodeSet subset;
  subset.add(start);
  return xBuild(subset);
}

DFA DfaBuilder::buildRules(const QList<ModelRule*>& rules) {
  QList<ModelRule*> ordered = rules;
  std::stable_sort(ordered.begin(), ordered.end(), [](const ModelRule* a, const ModelRule* b) {
    const int byTopic = QString::compare(a->getTopic(), b->getTopic());
    return byTopic != 0 ? byTopic < 0 : a->getId() < b->getId();
  });
  NfaNodeSet subset;
  for (const ModelRule* rule : ordered) {
    if (rule->getNfa()) subset.add(rule->getNfa()->getStart());
  }
  return xBuild(subset);
}

DFA DfaBuilder::xBuild(NfaNodeSet& start) { return xBuildIterative(start); }

DFA DfaBuilder::xBuildIterative(NfaNodeSet& start) {
  if (start.isEmpty()) return DFA();
  using Known = std::unordered_map<std::vector<NfaNode*>, DfaNode*, NfaMembersHash>;
  Known known;
  std::deque<std::pair<NfaNodeSet, DfaNode*>> queue;
  start.close();
  std::vector<NfaNode*> rootMembers = start.getMembers();
  DfaNode* root = xCreateNode(start, rootMembers);
  known.emplace(std::move(rootMembers), root);
  queue.emplace_back(std::move(start), root);
  while (!queue.empty()) {
    const NfaNodeSet current = std::move(queue.front().first);
    DfaNode* node = queue.front().second;
    queue.pop_front();
    QList<DlgElement*> labels;
    QHash<DlgElement*, NfaNodeSet> targets;
    QHash<DlgElement*, VariableHash> tags;
    current.getTransitions(labels, targets, tags);
    node->reserveLinks(labels.size());
    for (DlgElement* label : labels) {
      NfaNodeSet& target = targets[label];
      target.close();
      std::vector<NfaNode*> members = target.getMembers();
      auto found = known.find(members);
      DfaNode* next = nullptr;
      if (found != known.end()) {
        next = found->second;
      } else {
        next = xCreateNode(target, members);
        known.emplace(std::move(members), next);
        queue.emplace_back(std::move(target), next);
      }
      const VariableHash variables = tags.value(label);
      if (variables.isEmpty()) node->addLink(label, next);
      else node->addLink(label, next, variables);
    }
  }
  return DFA(root);
}

DfaNode* DfaBuilder::xCreateNode(const NfaNodeSet& subset, const std::vector<NfaNode*>& members) {
  DfaNode* node = new DfaNode(subset.getTerminalIds());
  if (ruleManager) {
    std::unordered_set<int> registered;
    for (const NfaNode* member : members) {
      if (registered.insert(member->getRuleId()).second) ruleManager->addDfaNode(member->getRuleId(), node);
    }
  }
  if (countActive) {
    node->updateActive(true);
    if (node->isTerminal()) terminalNodes.append(node);
  }
  return node;
}

void DfaBuilder::buildConcept(NFA* automaton, DlgConcept* concept) {
  concept->setDfa(automaton ? build(automaton->getStart()) : DFA());
  concept->setNfa(automaton);
}

void DfaBuilder::clear() {
  storedLinks.clear();
  storedLinkLists.clear();
}

void DfaBuilder::storeLink(DlgConcept* concept, DfaNode* source) {
  StoredLink link;
  link.source = source;
  link.index = source->getLinkCount() - 1;
  link.target = source->getLink(link.index).getTarget();
  storedLinks.insert(concept, link);
}

void DfaBuilder::setRuleManager(const boost::shared_ptr<RuleManager>& manager) { ruleManager = manager; }

}  // namespace Dialog
}  // namespace RZ
