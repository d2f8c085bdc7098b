// The labelled NFA node: it consumes its element and leads to one next node.
#pragma once

#include "core/automata/NfaNode.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class NfaNodeBasic : public NfaNode {
private:
  RZ_ARCHIVE_ACCESS(NfaNodeBasic);
  NfaNodeBasic() : NfaNodeBasic(0, nullptr) {}

public:
  /// A node for that rule and element, with no next node and no loop-back flag.
  NfaNodeBasic(int ruleId, DlgElement* element);

  bool isEpsilon() const override;
  DlgElement* getElement() const override;
  void setNext(NfaNode* node) override;
  /// A one-entry list, also when the next node is unset (null).
  QList<NfaNode*> getNext() const override;
  int getNextCount() const override;
  NfaNode* getNextAt(int index) const override;
  void addNext(NfaNode* node) override;
  /// A node of the same label and loop-back mark: the copy of a loop closes it alike.
  NfaNode* clone(int ruleId) const override;
  bool isLoopBack() const override;
  void setLoopBack(bool on) override;

private:
  // The flag comes first so that it fills the padding at the end of the base part: the node
  // then takes 32 bytes instead of 40, and a large script has millions of them.
  bool loopBack;        // the link to next closes a loop
  DlgElement* element;  // the label; owned by the element manager
  NfaNode* next;        // the way out; null while the node is an open end
};

}  // namespace Dialog
}  // namespace RZ
