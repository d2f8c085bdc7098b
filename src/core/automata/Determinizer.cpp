// Subset construction over NFA nodes with storage kept between automata.
#include "core/automata/Determinizer.h"

#include "core/automata/DFA.h"
#include "core/automata/DfaNode.h"
#include "core/automata/NfaNode.h"

#include <algorithm>
#include <functional>

namespace RZ {
namespace Dialog {

namespace {
// Blocks of members start small and double up to the largest size: most automata are small.
const std::size_t FirstBlockSize = 64;   // member pointers of the first block
// Member blocks double from 64 pointers (64, 128, 256, …) until they reach this size, and every
// later block keeps it.
const std::size_t BlockSize = 1 << 16;   // member pointers of the largest blocks
// Must be a power of two: xFind and xInsert wrap probes with table.size() - 1, and xStart derives
// shift from the size.
const std::size_t MinimumTable = 64;     // slots of the table of states
// What a run leaves for the next one, in elements of each list and slots of each table.
const std::size_t KeptSize = 1 << 14;
// Spare nodes kept for the next runs; nodes taken back past this are freed.
const std::size_t KeptNodes = 1 << 12;
// The processed front of the work list is cut off once it holds this many node pointers and
// more than half of the list.
const std::size_t CutFrom = 1 << 12;

// Seeded with the count, so sets of different sizes start apart. The mix depends on order, so
// equal sets hash alike only because xState sorts and deduplicates them first.
std::size_t hashMembers(const std::vector<NfaNode*>& members) {
  std::size_t hash = members.size();
  for (const NfaNode* member : members)
    hash ^= std::hash<const NfaNode*>()(member) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash;
}

// A list that grew past KeptSize elements gives its storage back; a smaller one is cleared but
// keeps its capacity for the next run.
template <typename T>
void release(std::vector<T>& list) {
  if (list.capacity() > KeptSize) std::vector<T>().swap(list);
  else list.clear();
}
}  // namespace

// Generation starts at 1 so that slots filled with generation 0 read as free; xStart recomputes
// shift from the table size before each run.
Determinizer::Determinizer()
    : overBudget(false), front(0), known(0), generation(1), shift(64), block(0) {}

// Only the spare nodes are owned here; every node a run answered belongs to its caller.
Determinizer::~Determinizer() {
  for (DfaNode* node : spare) delete node;
}

// When the root is the last run's first node made, made already lists every node of that
// automaton, so no walk is needed; any other root is walked in post-order.
void Determinizer::recycle(DfaNode* root) {
  if (!root) return;
  if (!made.empty() && made.front().node == root) {
    for (const Made& entry : made) xKeep(entry.node);
    made.clear();  // their members are of no use once the nodes are reused
    return;
  }
  for (DfaNode* node : DFA(root).getSortedNodes()) xKeep(node);
}

void Determinizer::xKeep(DfaNode* node) {
  if (spare.size() < KeptNodes) spare.push_back(node);
  else delete node;
}

// Reuses the most recently kept spare, resetting it with the new ids, so its link storage is not
// allocated again.
DfaNode* Determinizer::xNewNode(const QList<int>& ids) {
  if (spare.empty()) return new DfaNode(ids);
  DfaNode* node = spare.back();
  spare.pop_back();
  node->reset(ids);
  return node;
}

// Null start nodes are skipped. The budgets are checked before each expansion against the states
// and members already made. On passing a budget, or on an exception, every node made is freed.
DfaNode* Determinizer::run(const std::vector<NfaNode*>& start, std::size_t stateBudget, std::size_t memberBudget) {
  overBudget = false;
  xStart();
  taken.clear();
  for (NfaNode* node : start) {
    if (node) taken.push_back(node);
  }
  // No start node: made was already emptied by xStart, so countMade answers 0.
  if (taken.empty()) return nullptr;
  try {
    DfaNode* root = xState();
    while (front < queue.size()) {
      if (known > stateBudget || xMembersHeld() > memberBudget) {
        overBudget = true;
        xFreeMade();
        root = nullptr;
        break;
      }
      // Copied, not referenced: xExpand pushes new states onto the queue, which may reallocate it.
      const Pending state = queue[front++];
      xExpand(state);
      xCutFront();
    }
    // The blocks are not trimmed here, since getMembers reads them until the next run.
    xTrim();
    return root;
  } catch (...) {
    xFreeMade();
    xTrim();
    throw;
  }
}

void Determinizer::xStart() {
  // The members of the last run's nodes stay readable until now; what grew past the size kept goes.
  std::size_t room = 0;
  std::size_t keep = 0;
  while (keep < blocks.size() && room + blocks[keep].capacity() <= KeptSize) room += blocks[keep++].capacity();
  blocks.resize(keep);
  made.clear();
  lists.clear();
  queue.clear();
  front = 0;
  block = 0;
  // Only the first block is cleared now; the others are cleared in xKeepMembers when filling
  // reaches them.
  if (!blocks.empty()) blocks.front().clear();
  known = 0;
  if (table.empty()) table.assign(MinimumTable, Known{nullptr, 0, 0, nullptr, 0});
  shift = 64;
  // shift is 64 minus log2 of the size: a table of 64 slots gives 58, so an index is the top 6
  // bits of the hash product.
  for (std::size_t size = table.size(); size > 1; size >>= 1) --shift;
  // Bumping the generation frees every slot at once, without writing to the table.
  if (++generation == 0) {  // the generations wrapped: no old slot may look current
    for (Known& slot : table) slot.generation = 0;
    generation = 1;
  }
}

void Determinizer::xTrim() {
  release(lists);
  release(queue);
  release(sorted);
  release(taken);
  release(terminals);
  release(stack);
  release(moves);
  release(grouped);
  release(groupEnds);
  release(labels);
  if (tags.size() > KeptSize) std::vector<VariableHash>().swap(tags);
  if (table.size() > KeptSize) std::vector<Known>().swap(table);
  marks.trim(KeptSize);
  labelIndex.trim(KeptSize);
}

void Determinizer::xFreeMade() {
  for (const Made& entry : made) delete entry.node;
  made.clear();
}

// The closure is appended to lists from begin on. A known state drops it; a new state keeps it,
// repeats included, as its pending node list [begin, end).
DfaNode* Determinizer::xState() {
  const std::size_t begin = lists.size();
  xClose();
  sorted.assign(lists.begin() + std::ptrdiff_t(begin), lists.end());
  std::sort(sorted.begin(), sorted.end(), std::less<NfaNode*>());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  const std::size_t hash = hashMembers(sorted);
  if (DfaNode* found = xFind(hash)) {
    lists.resize(begin);
    return found;
  }
  DfaNode* node = xMake(hash);
  queue.push_back(Pending{begin, lists.size(), node});
  return node;
}

// Terminal ids of the start nodes come first, then those of nodes met in the walk. Only label-less
// nodes are walked on; the successors of a labelled node are reached in xExpand.
void Determinizer::xClose() {
  terminals.clear();
  marks.clear();
  for (NfaNode* node : taken) {
    if (node->isTerminal()) terminals.push_back(node->getRuleId());
  }
  for (NfaNode* start : taken) {
    lists.push_back(start);
    marks.add(start, 0);
    if (start->isEpsilon()) stack.emplace_back(start, 0);
    while (!stack.empty()) {
      NfaNode* at = stack.back().first;
      // The post-increment makes the next pass over this frame try the next way out.
      const int index = stack.back().second++;
      if (index >= at->getNextCount()) {
        stack.pop_back();
        continue;
      }
      NfaNode* next = at->getNextAt(index);
      // A marked node is not met again, so cycles of label-less nodes end.
      if (!next || !marks.add(next, 0)) continue;
      xMeet(next);
      if (next->isEpsilon()) stack.emplace_back(next, 0);
    }
  }
}

void Determinizer::xMeet(NfaNode* node) {
  lists.push_back(node);
  if (node->isTerminal()) terminals.push_back(node->getRuleId());
}

// Linear probing from the hashed slot stops at the first slot of another generation; the table is
// never more than half full, so such a slot exists.
DfaNode* Determinizer::xFind(std::size_t hash) const {
  for (std::size_t i = std::size_t(std::uint64_t(hash) * 0x9E3779B97F4A7C15ull >> shift);;
       i = (i + 1) & (table.size() - 1)) {
    const Known& slot = table[i];
    if (slot.generation != generation) return nullptr;
    if (slot.hash == hash && slot.length == sorted.size() &&
        std::equal(sorted.begin(), sorted.end(), slot.members)) {
      return slot.node;
    }
  }
}

// The entry goes into made before the node exists: if allocation throws, the entry's null node is
// harmless to xFreeMade, and once the node exists it is in made, so a throw in xInsert cannot leak
// it.
DfaNode* Determinizer::xMake(std::size_t hash) {
  NfaNode* const* members = xKeepMembers();
  QList<int> ids;
  if (!terminals.empty()) {
    ids.reserve(int(terminals.size()));
    for (int id : terminals) ids.append(id);
  }
  made.push_back(Made{nullptr, members, members + sorted.size()});
  made.back().node = xNewNode(ids);
  xInsert(Known{members, sorted.size(), hash, made.back().node, generation});
  return made.back().node;
}

// Blocks too small for this count are skipped, and reaching a kept block clears it. A new block
// doubles the last one, capped at BlockSize but never smaller than count. Growing blocks moves the
// vectors, not their buffers, so the pointers answered stay valid.
NfaNode* const* Determinizer::xKeepMembers() {
  const std::size_t count = sorted.size();
  while (block < blocks.size() && blocks[block].capacity() - blocks[block].size() < count) {
    if (++block < blocks.size()) blocks[block].clear();
  }
  if (block == blocks.size()) {
    const std::size_t room = blocks.empty() ? FirstBlockSize : std::min(BlockSize, 2 * blocks.back().capacity());
    blocks.emplace_back();
    blocks.back().reserve(std::max(room, count));
  }
  std::vector<NfaNode*>& current = blocks[block];
  current.insert(current.end(), sorted.begin(), sorted.end());  // within the capacity: nothing moves
  return current.data() + current.size() - count;
}

// Full blocks count their whole capacity, because their unused tail is never filled.
std::size_t Determinizer::xMembersHeld() const {
  std::size_t held = 0;
  for (std::size_t i = 0; i < block && i < blocks.size(); ++i) held += blocks[i].capacity();
  return block < blocks.size() ? held + blocks[block].size() : held;
}

// The table grows before it would pass half full: with 64 slots and known at 32, 2 * 33 = 66 > 64,
// so it doubles to 128.
void Determinizer::xInsert(const Known& slot) {
  if (2 * (known + 1) > table.size()) xGrowTable();
  std::size_t i = std::size_t(std::uint64_t(slot.hash) * 0x9E3779B97F4A7C15ull >> shift);
  while (table[i].generation == generation) i = (i + 1) & (table.size() - 1);
  table[i] = slot;
  ++known;
}

// One more index bit means one less shift. Only current-generation slots are reinserted, and known
// is recounted by xInsert, which cannot grow the table again here.
void Determinizer::xGrowTable() {
  std::vector<Known> old(2 * table.size(), Known{nullptr, 0, 0, nullptr, 0});
  old.swap(table);
  --shift;
  known = 0;
  for (const Known& slot : old) {
    if (slot.generation == generation) xInsert(slot);
  }
}

void Determinizer::xExpand(const Pending& state) {
  xGroupMoves(state);
  state.node->reserveLinks(int(labels.size()));
  std::size_t at = 0;
  for (std::size_t label = 0; label < labels.size(); ++label) {
    taken.clear();
    for (; at < groupEnds[label]; ++at) {
      const NfaNode* node = grouped[at].node;
      for (int i = 0; i < node->getNextCount(); ++i) {
        if (NfaNode* next = node->getNextAt(i)) taken.push_back(next);
      }
    }
    // Either finds the target or makes and queues it; xState rewrites taken and lists, but grouped
    // holds copies of the moves.
    DfaNode* target = xState();
    if (tags[label].isEmpty()) state.node->addLink(labels[label], target);
    else state.node->addLink(labels[label], target, tags[label]);
  }
}

// Nodes without an element are label-less and take no move. Tags only grow, and each label's hash
// is emptied when the label is first seen in this state.
void Determinizer::xGroupMoves(const Pending& state) {
  labels.clear();
  moves.clear();
  labelIndex.clear();
  for (std::size_t i = state.begin; i < state.end; ++i) {
    NfaNode* node = lists[i];
    DlgElement* element = node->getElement();
    if (!element) continue;
    int label = labelIndex.find(element);
    if (label < 0) {
      label = int(labels.size());
      labelIndex.insert(element, label);
      labels.push_back(element);
      if (tags.size() < labels.size()) tags.resize(labels.size());
      tags[std::size_t(label)] = VariableHash();
    }
    moves.push_back(Move{label, node});
    if (node->getTag() > 0) tags[std::size_t(label)].insert(node->getRuleId(), node->getTag());
  }
  // A stable counting sort by label keeps each label's nodes in the order of the list.
  groupEnds.assign(labels.size(), 0);
  // For example, counts of {2, 1, 3} become starts of {0, 2, 3}.
  for (const Move& move : moves) ++groupEnds[std::size_t(move.label)];
  std::size_t end = 0;
  for (std::size_t& groupEnd : groupEnds) {
    end += groupEnd;
    groupEnd = end - groupEnd;  // the group's start for now
  }
  grouped.resize(moves.size());
  // Each entry ends at its group's end, {2, 3, 6} in the example, which xExpand then reads as
  // group ends.
  for (const Move& move : moves) grouped[groupEnds[std::size_t(move.label)]++] = move;
}

// States are queued in the order their lists were appended, so everything before the next pending
// state's begin belongs to processed states. Cutting only past CutFrom and half the list keeps the
// cost of the erasures spread over many expansions.
void Determinizer::xCutFront() {
  if (front >= queue.size()) return;
  const std::size_t cut = queue[front].begin;
  if (cut < CutFrom || 2 * cut < lists.size()) return;
  lists.erase(lists.begin(), lists.begin() + std::ptrdiff_t(cut));
  queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(front));
  front = 0;
  for (Pending& state : queue) {
    state.begin -= cut;
    state.end -= cut;
  }
}

}  // namespace Dialog
}  // namespace RZ
