// Subset construction over NFA nodes.
#include "core/automata/DfaBuilder.h"

#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "core/automata/NfaNodeSet.h"
#include "core/automata/OwnedDfa.h"
#include "core/elements/DlgConcept.h"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace RZ {
namespace Dialog {

DfaBuilder::DfaBuilder(const boost::shared_ptr<DfaNodeRegistry>& ruleManager)
    : ruleManager(ruleManager), countActive(false), overBudget(false), stateBudget(StateBudget),
      memberBudget(MemberBudget) {}

DfaBuilder::~DfaBuilder() = default;

DFA DfaBuilder::build(NfaNode* start) {
  NfaNodeSet subset;
  subset.add(start);
  return xBuild(subset);
}

DFA DfaBuilder::xBuild(NfaNodeSet& start) { return xBuildIterative(start); }

namespace {
using Members = std::vector<NfaNode*>::const_iterator;

/// The subsets met so far and their nodes. The member lists (sorted by address) are packed into
/// large blocks that never move, so that a table of many states makes no allocation per state.
class KnownSubsets {
public:
  /// The node of the subset, or null after keeping the subset pending until `add`.
  DfaNode* find(const NfaNodeSet& subset) {
    std::vector<NfaNode*>& block = xRoomFor(subset.getListSize());
    const std::size_t offset = block.size();
    subset.appendMembers(block);
    pending = Key{block.data() + offset, block.size() - offset, 0};
    pending.hash = xHash(pending);
    auto found = table.find(pending);
    if (found == table.end()) return nullptr;
    block.resize(offset);
    return found->second;
  }
  /// The members of the pending subset, sorted by address.
  Members pendingBegin() const { return blocks.back().end() - pending.length; }
  Members pendingEnd() const { return blocks.back().end(); }
  /// Records the node of the pending subset.
  void add(DfaNode* node) { table.emplace(pending, node); }
  std::size_t countStates() const { return table.size(); }
  /// Members kept so far, over all blocks, the unused room of the full blocks included.
  std::size_t countMembers() const { return fullBlocksRoom + blocks.back().size(); }

private:
  // Blocks start small and double up to the largest size: most automata are small, and a large
  // first block for each of them costs more in the allocator than the whole construction.
  static constexpr std::size_t FirstBlockSize = 64;   // member pointers of the first block
  static constexpr std::size_t BlockSize = 1 << 16;   // member pointers of the largest blocks

  struct Key {
    NfaNode* const* members;  // in a block
    std::size_t length;       // number of members
    std::size_t hash;         // of the members
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.hash; }
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const {
      return a.hash == b.hash && a.length == b.length && std::equal(a.members, a.members + a.length, b.members);
    }
  };

  static std::size_t xHash(const Key& key) {
    std::size_t hash = key.length;
    for (std::size_t i = 0; i < key.length; ++i) {
      hash ^= std::hash<const NfaNode*>()(key.members[i]) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
  }

  /// A block with room for that many more members; a full block is never grown, so keys stay valid.
  std::vector<NfaNode*>& xRoomFor(std::size_t count) {
    if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < count) {
      const std::size_t room = blocks.empty() ? FirstBlockSize : std::min(BlockSize, 2 * blocks.back().capacity());
      if (!blocks.empty()) fullBlocksRoom += blocks.back().capacity();
      blocks.emplace_back();
      blocks.back().reserve(std::max(room, count));
    }
    return blocks.back();
  }

  std::deque<std::vector<NfaNode*>> blocks;                  // the member lists of the known subsets
  std::size_t fullBlocksRoom = 0;                            // capacity of the blocks before the last
  std::unordered_map<Key, DfaNode*, KeyHash, KeyEqual> table;  // subset to node
  Key pending{nullptr, 0, 0};                                  // the subset last looked up and not found
};
}  // namespace

DFA DfaBuilder::xBuildIterative(NfaNodeSet& start) {
  overBudget = false;
  if (start.isEmpty()) return DFA();
  KnownSubsets known;
  std::deque<std::pair<NfaNodeSet, DfaNode*>> queue;
  // Nodes are registered with their rules only once the whole automaton is within the budget.
  std::vector<std::tuple<DfaNode*, Members, Members>> made;
  auto add = [&](NfaNodeSet& subset) {
    DfaNode* node = xCreateNode(subset);
    known.add(node);
    made.emplace_back(node, known.pendingBegin(), known.pendingEnd());
    queue.emplace_back(std::move(subset), node);
    return node;
  };
  start.close();
  known.find(start);
  // Until it is handed over, the automaton is freed on every way out, a failed allocation included.
  OwnedDfa automaton(DFA(add(start)));
  NfaTransitions transitions;
  while (!queue.empty()) {
    if (known.countStates() > stateBudget || known.countMembers() > memberBudget) {
      overBudget = true;
      return DFA();
    }
    const NfaNodeSet current = std::move(queue.front().first);
    DfaNode* node = queue.front().second;
    queue.pop_front();
    current.getTransitions(transitions);
    node->reserveLinks(int(transitions.labels.size()));
    for (std::size_t i = 0; i < transitions.labels.size(); ++i) {
      NfaNodeSet& target = transitions.targets[i];
      target.close();
      DfaNode* next = known.find(target);
      if (!next) next = add(target);
      if (transitions.tags[i].isEmpty()) node->addLink(transitions.labels[i], next);
      else node->addLink(transitions.labels[i], next, transitions.tags[i]);
    }
  }
  for (const auto& entry : made) xRegister(std::get<0>(entry), std::get<1>(entry), std::get<2>(entry));
  return automaton.release();
}

DfaNode* DfaBuilder::xCreateNode(const NfaNodeSet& subset) { return new DfaNode(subset.getTerminalIds()); }

void DfaBuilder::xRegister(DfaNode* node, Members begin, Members end) {
  if (countActive) {
    node->updateActive(true);
    if (node->isTerminal()) terminalNodes.append(node);
  }
  if (!ruleManager) return;
  std::unordered_set<int> registered;
  for (Members member = begin; member != end; ++member) {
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

void DfaBuilder::setRuleManager(const boost::shared_ptr<DfaNodeRegistry>& manager) { ruleManager = manager; }

}  // namespace Dialog
}  // namespace RZ
