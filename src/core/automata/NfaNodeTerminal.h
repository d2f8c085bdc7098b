// The accepting NFA node: the pattern of its rule is complete here. It has no way out.
#pragma once

#include "core/automata/NfaNode.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class NfaNodeTerminal : public NfaNode {
private:
  RZ_ARCHIVE_ACCESS(NfaNodeTerminal);
  NfaNodeTerminal() : NfaNodeTerminal(0) {}

public:
  explicit NfaNodeTerminal(int ruleId);

  bool isTerminal() const override;
  /// Ignored: a terminal node has no way out.
  void setNext(NfaNode* node) override;
  /// Always empty.
  QList<NfaNode*> getNext() const override;
  int getNextCount() const override;
  NfaNode* getNextAt(int index) const override;
  /// Ignored.
  void addNext(NfaNode* node) override;
  /// Null: clones of a graph end in open ends instead.
  NfaNode* clone(int ruleId) const override;
};

}  // namespace Dialog
}  // namespace RZ
