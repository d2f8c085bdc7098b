// A node of a nondeterministic automaton over script elements. Labelled nodes (NfaNodeBasic)
// consume one element, split nodes (NfaNodeSplit) fork without consuming, terminal nodes
// (NfaNodeTerminal) accept. Nodes belong to their graph as a whole and are freed only by
// NFA::destroy; elements are never owned by nodes.
#pragma once

#include "core/automata/NodePool.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <cstddef>
#include <cstdint>

namespace RZ {
namespace Dialog {

class DlgElement;

class NfaNode {
private:
  RZ_ARCHIVE_ACCESS(NfaNode);

public:
  /// A node of that rule without tag.
  explicit NfaNode(int ruleId);
  /// Rule id 0; used when a model file is read.
  NfaNode();
  /// Frees this node only.
  virtual ~NfaNode();
  NfaNode(const NfaNode&) = delete;
  NfaNode& operator=(const NfaNode&) = delete;
  /// Nodes of every kind are stored by the NodePool.
  static void* operator new(std::size_t size) { return NodePool::allocate(size); }
  static void operator delete(void* node, std::size_t size) { NodePool::release(node, size); }

  /// True for nodes that consume no element.
  virtual bool isEpsilon() const;
  /// True for accepting nodes.
  virtual bool isTerminal() const;
  /// The label; null for label-less nodes.
  virtual DlgElement* getElement() const;
  virtual int getRuleId() const;
  /// Sets the way out (a split node fills its last branch, which must exist).
  virtual void setNext(NfaNode* next) = 0;
  /// The ways out in order, null entries (open exits) included.
  virtual QList<NfaNode*> getNext() const = 0;
  /// The number of ways out, null entries included, and the one at an index below it: the walks
  /// that visit every node many times read them without copying a list.
  virtual int getNextCount() const = 0;
  virtual NfaNode* getNextAt(int index) const = 0;
  /// Adds a way out (a basic node sets its only one).
  virtual void addNext(NfaNode* next) = 0;
  /// A new unlinked node of the same kind for that rule; null for a terminal node.
  virtual NfaNode* clone(int ruleId) const = 0;
  /// The capture number; only values above 0 count as a tag.
  virtual std::int8_t getTag() const;
  virtual void setTag(std::int8_t tag);
  /// True when the link to the next node closes a loop.
  virtual bool isLoopBack() const;
  virtual void setLoopBack(bool loopBack);

private:
  int ruleId;       // the rule the node belongs to
  std::int8_t tag;  // number of the pattern variable the consumed word fills; 0 for none
};

}  // namespace Dialog
}  // namespace RZ
