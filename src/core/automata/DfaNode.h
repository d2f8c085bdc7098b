// One state of a deterministic automaton: its outgoing links, the rules whose pattern ends here,
// and how many active rules pass through it, so that matchers can skip switched-off parts of a
// shared automaton.
#pragma once

#include "core/automata/DfaLink.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <atomic>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaLinkTable;

class DfaNode {
private:
  RZ_ARCHIVE_ACCESS(DfaNode);

public:
  /// No terminals, no links, active count 0.
  DfaNode();
  /// A node ending the rules of these ids (in the order found; ids may repeat).
  explicit DfaNode(const QList<int>& terminals);
  virtual ~DfaNode();
  DfaNode(const DfaNode&) = delete;
  DfaNode& operator=(const DfaNode&) = delete;

  const QList<int>& getTerminals() const { return terminals; }
  bool isTerminal() const { return !terminals.isEmpty(); }
  const std::vector<DfaLink>& getLinks() const { return links; }
  const DfaLink& getLink(int index) const { return links[index]; }
  int getLinkCount() const { return int(links.size()); }
  void reserveLinks(int count) { links.reserve(count); }
  /// Appends a link without variables.
  void addLink(DlgElement* element, DfaNode* target);
  /// Appends a link whose edge carries the capture numbers.
  void addLink(DlgElement* element, DfaNode* target, const VariableHash& variables);
  /// Replaces the link at the index by one without variables.
  void setLink(int index, DlgElement* element, DfaNode* target);
  /// Replaces the link at the index by one carrying the capture numbers.
  void setLink(int index, DlgElement* element, DfaNode* target, const VariableHash& variables);
  /// Leads the link at the index to the target, keeping its edge.
  void setLinkTarget(int index, DfaNode* target);
  /// Removes the links that lead to no node (those of a node read from a model file that no
  /// automaton of the file lists).
  void removeLinksWithoutTarget();
  /// Makes the node as new, ending the rules of these ids, and keeps the storage of its links.
  void reset(const QList<int>& terminals);
  /// The node's links filed by word, built on the first call and kept until the links change;
  /// owned by the node. Safe to call from several threads at once while the links stay as they
  /// are.
  const DfaLinkTable& getLinkTable() const;
  /// Counts one active rule more (true) or less (false).
  void updateActive(bool on);
  /// True while some registered rule is active.
  bool isActive() const { return activeCount > 0; }

private:
  /// Frees the table of the links, which no longer describes them.
  void xForgetLinkTable();

  QList<int> terminals;        // ids of the rules whose pattern ends here, in the order found
  std::vector<DfaLink> links;  // outgoing transitions in creation order
  int activeCount;             // active rules registered with this node
  mutable std::atomic<DfaLinkTable*> linkTable;  // owned; null until asked for, and after a change
};

}  // namespace Dialog
}  // namespace RZ
