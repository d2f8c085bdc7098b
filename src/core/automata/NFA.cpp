// Thompson-style fragments over NFA nodes, their copy, listing and destruction. Node lists come
// from one breadth-first walk (getNodes) that the other whole-graph operations reuse; destruction
// walks the graph once without listing it.
#include "core/automata/NFA.h"

#include "core/automata/NfaNodeBasic.h"
#include "core/automata/NfaNodeSplit.h"
#include "core/automata/NfaNodeTerminal.h"
#include "core/automata/SeenNodes.h"
#include "core/elements/DlgConcept.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace RZ {
namespace Dialog {

// Starts empty: isEmpty is true, and getRuleId and getTag answer -1 and 0, until a fragment
// operation sets a start.
NFA::NFA() : start(nullptr) {}

// The new basic node has no way out yet, so it is both the start and the only open end.
NFA::NFA(DlgElement* element, int ruleId) : start(new NfaNodeBasic(ruleId, element)) {
  openEnds.append(start);
}

NFA::~NFA() = default;

bool NFA::isEmpty() const { return start == nullptr; }

int NFA::getRuleId() const { return start ? start->getRuleId() : -1; }

// Reaches every node from the start through getNodes, including terminal nodes and the nodes
// inside loops.
void NFA::setTag(std::int8_t tag) {
  QList<NfaNode*> nodes;
  getNodes(nodes);
  for (NfaNode* node : nodes) node->setTag(tag);
}

std::int8_t NFA::getTag() const { return start ? start->getTag() : 0; }

bool NFA::isRepeated() const { return false; }

// Example: A with open end a1, then B with start b0 and open end b1, gives a1 -> b0 and open ends
// {b1}. The other handle's list is copied, not moved.
void NFA::concatenate(const NFA& other) {
  for (NfaNode* end : openEnds) end->setNext(other.start);
  openEnds = other.openEnds;
}

// The split's branches are the part starts in the order given, and the open ends follow the same
// order. The part handles are neither freed nor changed.
NFA* NFA::xFork(const QList<NFA*>& parts, int ruleId) {
  NFA* result = new NFA();
  result->start = new NfaNodeSplit(ruleId);
  for (const NFA* part : parts) {
    result->start->addNext(part->start);
    result->openEnds.append(part->openEnds);
  }
  return result;
}

NFA* NFA::alternative(const QList<NFA*>& parts, int ruleId) { return xFork(parts, ruleId); }

// The null branch is added last, so the split itself becomes an open end. Whatever is glued on
// next fills that branch, which lets the whole group be skipped.
NFA* NFA::optional(const QList<NFA*>& parts, int ruleId) {
  NFA* result = xFork(parts, ruleId);
  result->start->addNext(nullptr);
  result->openEnds.append(result->start);
  return result;
}

// Example: the one-node fragment x becomes split s with branches x and null, plus x -> s marked
// loop-back, and open ends {s}. The null branch of s is the only exit.
void NFA::loop() {
  NfaNode* split = new NfaNodeSplit(getRuleId());
  split->addNext(start);
  split->addNext(nullptr);
  for (NfaNode* end : openEnds) {
    end->setNext(split);
    end->setLoopBack(true);
  }
  start = split;
  openEnds = QList<NfaNode*>() << split;
}

// Every open end shares the one terminal node, which takes the start node's rule id.
void NFA::addTerminal() {
  if (openEnds.isEmpty()) return;
  NfaNode* terminal = new NfaNodeTerminal(getRuleId());
  for (NfaNode* end : openEnds) end->setNext(terminal);
  openEnds.clear();
}

// The first pass makes every copy; the second pass links the copies. A node whose clone is null is
// left out, and ways into it end up null in the copy.
NFA* NFA::clone(int ruleId) const {
  QList<NfaNode*> nodes;
  getNodes(nodes);
  QHash<const NfaNode*, NfaNode*> copies;
  for (const NfaNode* node : nodes) copies.insert(node, node->clone(ruleId));
  NFA* result = new NFA();
  result->start = copies.value(start);
  for (const NfaNode* node : nodes) {
    NfaNode* copy = copies.value(node);
    if (!copy) continue;
    bool open = false;
    for (NfaNode* next : node->getNext()) {
      NfaNode* nextCopy = copies.value(next);
      copy->addNext(nextCopy);
      // A copy gets a null way when the original way was unset or led to an uncopied node. Either
      // kind of null way makes the copy an open end; for example, a -> terminal gives a' with a
      // null way.
      open = open || !nextCopy;
    }
    if (open) result->openEnds.append(copy);
  }
  return result;
}

void NFA::getNodes(QList<NfaNode*>& nodes) const {
  xAnyNode(nodes, [](const NfaNode*) { return false; });
}

// The list doubles as the queue. Walking starts at the first appended entry, so entries the caller
// had are neither walked nor removed. The seen set makes loops end. When visit answers true, the
// walk stops with the list only partly filled.
template <typename Visit>
bool NFA::xAnyNode(QList<NfaNode*>& nodes, Visit visit) const {
  if (!start) return false;
  SeenNodes<NfaNode> listed;
  const int first = nodes.size();
  nodes.append(start);
  listed.insert(start);
  for (int i = first; i < nodes.size(); ++i) {
    const NfaNode* node = nodes.at(i);
    if (visit(node)) return true;
    for (int j = 0; j < node->getNextCount(); ++j) {
      NfaNode* next = node->getNextAt(j);
      if (next && listed.insert(next)) nodes.append(next);
    }
  }
  return false;
}

void NFA::destroy() {
  destroyFrom(start);
  start = nullptr;
  openEnds.clear();
}

void NFA::destroyFrom(NfaNode* from) {
  // Depth first: a node's successors are noted before it is deleted, and a pointer once noted
  // is only compared afterwards, never followed again.
  SeenNodes<NfaNode> seen;
  std::vector<NfaNode*> pending;
  // A null start deletes nothing.
  if (from) {
    seen.insert(from);
    pending.push_back(from);
  }
  while (!pending.empty()) {
    NfaNode* node = pending.back();
    pending.pop_back();
    for (int i = 0; i < node->getNextCount(); ++i) {
      NfaNode* next = node->getNextAt(i);
      // The seen check keeps a node reached by two ways, or by a loop, from being deleted twice.
      if (next && seen.insert(next)) pending.push_back(next);
    }
    delete node;
  }
}

// An empty open-end list means addTerminal has already run. Only the start's first way is checked.
DlgElement* NFA::takeOnlyElement() {
  if (!start || start->isEpsilon() || !start->getElement() || start->getRuleId() != 0 || start->getTag() != 0 ||
      start->isLoopBack() || !openEnds.isEmpty())
    return nullptr;
  NfaNode* end = start->getNextAt(0);
  if (!end || !end->isTerminal() || end->getRuleId() != 0 || end->getTag() != 0) return nullptr;
  // The element is read before its node is deleted. The two deletions need no particular order,
  // because no pointer is followed after them.
  DlgElement* element = start->getElement();
  delete end;
  delete start;
  start = nullptr;
  return element;
}

// Nodes are numbered by their place in getNodes, so the start is 0. A null way prints an empty
// target, as in "2 --(hi)--> ".
std::string NFA::toString(bool withTags) const {
  QList<NfaNode*> nodes;
  getNodes(nodes);
  QHash<const NfaNode*, int> numbers;
  for (int i = 0; i < nodes.size(); ++i) numbers.insert(nodes.at(i), i);
  QString text;
  for (int i = 0; i < nodes.size(); ++i) {
    const NfaNode* node = nodes.at(i);
    const QString label = node->getElement() ? node->getElement()->getText() : QString();
    const QString tag =
        withTags && node->getTag() > 0 ? "[" + QString::number(node->getTag()) + "]" : QString();
    for (const NfaNode* next : node->getNext()) {
      const QString target = next ? QString::number(numbers.value(next)) : QString();
      // A loop-back way prints reversed and puts the tag before the label, for example "0
      // <--([1]hi)-- 2".
      if (node->isLoopBack()) {
        text += target + " <--(" + tag + label + ")-- " + QString::number(i) + "\n";
      } else {
        text += QString::number(i) + " --(" + label + tag + ")--> " + target + "\n";
      }
    }
  }
  return text.toStdString();
}

void NFA::getLexicon(QStringList& words) const {
  // Seeding the set with the caller's words keeps a word from being appended twice. The callback
  // answers false, so the walk visits every node.
  QSet<QString> known(words.begin(), words.end());
  xAnyWord([&](const QString& word) {
    if (!known.contains(word)) {
      known.insert(word);
      words.append(word);
    }
    return false;
  });
}

bool NFA::hasLexicon() const {
  return xAnyWord([](const QString&) { return true; });
}

// A concept contributes its automaton's whole word list, in list order, before the walk moves on
// to the next node.
template <typename Take>
bool NFA::xAnyWord(Take take) const {
  QList<NfaNode*> nodes;
  return xAnyNode(nodes, [&take](const NfaNode* node) {
    const DlgElement* element = node->getElement();
    if (!element) return false;
    if (element->isType(ElementKind::Word)) return bool(take(element->getText()));
    if (!element->isType(ElementKind::Concept)) return false;
    for (const QString& word : static_cast<const DlgConcept*>(element)->getDfa().getLexicon())
      if (take(word)) return true;
    return false;
  });
}

}  // namespace Dialog
}  // namespace RZ
