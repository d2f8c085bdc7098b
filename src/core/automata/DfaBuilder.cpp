// Subset construction over NFA nodes.
#include "core/automata/DfaBuilder.h"

#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "core/automata/NfaNodeSet.h"
#include "core/elements/DlgConcept.h"

#include <algorithm>
#include <unordered_set>

namespace RZ {
namespace Dialog {

namespace {

/// The budget new builders take.
std::size_t defaultStateBudget = DfaBuilder::StateBudget;
std::size_t defaultMemberBudget = DfaBuilder::MemberBudget;

/// What the over-budget reports name as the way to raise the budget.
QString& budgetWay() {
  static QString way = QStringLiteral("DialogModel::setDeterminisationBudget");
  return way;
}

}  // namespace

DfaBuilder::DfaBuilder(const boost::shared_ptr<DfaNodeRegistry>& ruleManager)
    : ruleManager(ruleManager), countActive(false), overBudget(false), stateBudget(defaultStateBudget),
      memberBudget(defaultMemberBudget) {}

DfaBuilder::~DfaBuilder() = default;

DFA DfaBuilder::build(NfaNode* start) {
  NfaNodeSet subset;
  subset.add(start);
  return xBuild(subset);
}

DFA DfaBuilder::xBuild(NfaNodeSet& start) {
  DfaNode* root = determinizer.run(start.getNodes(), stateBudget, memberBudget);
  overBudget = determinizer.isOverBudget();
  // Nodes are registered with their rules only once the whole automaton is within the budget.
  for (std::size_t i = 0; root && i < determinizer.countMade(); ++i)
    xRegister(determinizer.getMade(i), determinizer.getMembers(i));
  return DFA(root);
}

void DfaBuilder::recycle(DFA& automaton) {
  determinizer.recycle(automaton.getRoot());
  automaton = DFA();
}

void DfaBuilder::xRegister(DfaNode* node, Determinizer::Members members) {
  if (countActive) {
    node->updateActive(true);
    if (node->isTerminal()) terminalNodes.append(node);
  }
  if (!ruleManager) return;
  std::unordered_set<int> registered;
  for (NfaNode* const* member = members.first; member != members.second; ++member) {
    if (registered.insert((*member)->getRuleId()).second) ruleManager->addDfaNode((*member)->getRuleId(), node);
  }
}

void DfaBuilder::buildConcept(NFA* automaton, DlgConcept* concept) {
  // The rule of the definition being replaced lists the nodes of the concept's automaton, which
  // setDfa frees: it lets go of them first, so switching that rule later touches none of them.
  const NFA* previous = concept->getNfa();
  if (ruleManager && previous && previous != automaton)
    ruleManager->releaseDfaNodes(previous->getRuleId(), concept->getDfa().getSortedNodes());
  // The links recorded for the concept lie in the automaton being replaced.
  storedLinks.remove(concept);
  storedLinkLists.remove(concept);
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

void DfaBuilder::setBudget(std::size_t states, std::size_t members) {
  stateBudget = states;
  memberBudget = members;
}

void DfaBuilder::setDefaultBudget(std::size_t states) {
  states = std::min(states, MaxStateBudget);
  defaultStateBudget = states;
  defaultMemberBudget = states * (MemberBudget / StateBudget);
}

std::size_t DfaBuilder::getDefaultBudget() { return defaultStateBudget; }

QString DfaBuilder::describeOverBudget(std::size_t states) {
  return QString("passes the determinisation budget of %1 states (raise it with %2, or split the rule)")
      .arg(qulonglong(states))
      .arg(budgetWay());
}

void DfaBuilder::setBudgetWay(const QString& way) { budgetWay() = way; }

void DfaBuilder::setRuleManager(const boost::shared_ptr<DfaNodeRegistry>& manager) { ruleManager = manager; }

}  // namespace Dialog
}  // namespace RZ
