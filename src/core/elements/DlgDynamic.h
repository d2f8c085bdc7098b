// A concept filled at run time. It holds automata only while hasDfa and hasNfa say so: handing it
// an automaton without root (or start) frees what it held, so a reset leaves it empty,
// non-matching and unresolved.
#pragma once

#include "core/elements/DlgConcept.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgDynamic : public DlgConcept {
private:
  RZ_ARCHIVE_ACCESS(DlgDynamic);
  DlgDynamic() : DlgDynamic(QString()) {}

public:
  explicit DlgDynamic(const QString& name);

  /// hasDfa := hasRoot; without a root the held DFA nodes are freed and the root cleared.
  void onDfaChanged(bool hasRoot) override;
  /// hasNfa := hasStart; without a start the held NFA is destroyed and deleted.
  void onNfaChanged(bool hasStart) override;

  bool isType(ElementKind kind) const override;
  /// True for the empty token while the concept has a DFA.
  bool match(const QString& token) override;
  /// Type 48 with the name while it has an NFA, else type 19 with the name.
  OutputCommand instantiate() override;

private:
  bool hasDfa;  // the concept currently holds a DFA
  bool hasNfa;  // the concept currently holds an NFA
};

}  // namespace Dialog
}  // namespace RZ
