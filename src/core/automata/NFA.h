// A fragment handle over NFA nodes: a start node and the open ends, the nodes whose way out is
// still unset. Patterns are built Thompson style by gluing fragments with concatenate,
// alternative, optional and loop, and closed with addTerminal. The handle owns no node: deleting
// it leaves the graph alive, so fragments pass from handle to handle, and exactly one owner frees
// the graph with destroy. Every walk over the graph is iterative.
#pragma once

#include "core/automata/NodePool.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>

namespace RZ {
namespace Dialog {

class DlgElement;
class NfaNode;

class NFA {
private:
  RZ_ARCHIVE_ACCESS(NFA);

public:
  /// An empty automaton.
  NFA();
  /// One labelled node for the element, both start and only open end.
  NFA(DlgElement* element, int ruleId);
  /// Copies share the start node and copy the open-end list.
  NFA(const NFA& other) = default;
  NFA& operator=(const NFA& other) = default;
  /// Frees no node.
  virtual ~NFA();
  /// Handles are stored by the NodePool, as the nodes are.
  static void* operator new(std::size_t size) { return NodePool::allocate(size); }
  static void operator delete(void* automaton, std::size_t size) { NodePool::release(automaton, size); }

  /// True when there is no start node.
  virtual bool isEmpty() const;
  /// The start node's rule id; -1 without a start node.
  virtual int getRuleId() const;
  /// Writes the tag into every node reachable from the start.
  virtual void setTag(std::int8_t tag);
  /// The start node's tag; 0 without a start node.
  virtual std::int8_t getTag() const;
  /// False: only group markers repeat.
  virtual bool isRepeated() const;

  /// Links every open end to the other's start and takes over its open ends. This automaton must
  /// not be empty; the other handle stays with the caller, its nodes now belong to this graph.
  void concatenate(const NFA& other);
  /// A new automaton whose start is a split over the parts' starts, in order; its open ends are
  /// the parts' ones. The caller owns the result and keeps the part handles.
  static NFA* alternative(const QList<NFA*>& parts, int ruleId);
  /// As alternative, with a last null branch: the split is an open end too, so the whole may be
  /// skipped.
  static NFA* optional(const QList<NFA*>& parts, int ruleId);
  /// Zero or more repetitions: a new split (old start, then null) becomes the start and only open
  /// end; every old open end leads back to it and is marked loop-back.
  void loop();
  /// Links every open end to one new terminal node and empties the open ends; nothing when there
  /// are no open ends.
  void addTerminal();
  /// A copy of the whole graph stamped with the rule id, owned by the caller. Terminal nodes are
  /// not copied: the nodes that led to them become open ends. Tags and loop-back flags are not
  /// copied.
  NFA* clone(int ruleId) const;
  /// Appends every node reachable from the start, breadth first, each once.
  void getNodes(QList<NfaNode*>& nodes) const;
  /// Deletes every reachable node, then clears the start and the open ends.
  void destroy();
  /// Deletes every node reachable from `from` (null: none), whatever handle holds them.
  static void destroyFrom(NfaNode* from);
  /// When the automaton is one labelled node of rule 0, without tag or loop, leading straight to a
  /// terminal node of rule 0 (a one-word call argument), deletes both nodes, leaves the automaton
  /// empty and returns the node's element; otherwise null, and nothing changes. Such an automaton
  /// is made again with `NFA(element, 0)` and addTerminal.
  DlgElement* takeOnlyElement();
  /// One line per way out of every node, numbered in getNodes order; loop-back links print
  /// backwards. UTF-8; "" for an empty automaton.
  std::string toString(bool withTags) const;
  /// Appends the words of word elements and of the concepts' automata not yet in the list.
  void getLexicon(QStringList& words) const;
  /// True when getLexicon would append a word to an empty list.
  bool hasLexicon() const;

  NfaNode* getStart() const { return start; }
  const QList<NfaNode*>& getOpenEnds() const { return openEnds; }

private:
  /// Calls `take` with each word of the word elements and of the concepts' automata, in node
  /// order, until it answers true; answers whether it did.
  template <typename Take>
  bool xAnyWord(Take take) const;
  /// Lists the nodes as getNodes does, calling `visit` on each in that order before its
  /// successors are listed, until it answers true; answers whether it did.
  template <typename Visit>
  bool xAnyNode(QList<NfaNode*>& nodes, Visit visit) const;
  /// The fork shared by alternative and optional.
  static NFA* xFork(const QList<NFA*>& parts, int ruleId);

  NfaNode* start;             // null for an empty automaton
  QList<NfaNode*> openEnds;   // basic nodes with a null next and splits with a null last branch
};

}  // namespace Dialog
}  // namespace RZ
