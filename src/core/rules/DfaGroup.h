// The compiled automata of one language: one DFA per model kind, with a count of the active rules
// that announce themselves to the group. The group holds DFA handles only; destroy frees their
// nodes when the model drops its compiled automata.
#pragma once

#include "core/automata/DFA.h"
#include "core/rules/ActivationListener.h"
#include "value/ArchiveAccess.h"

#include <QHash>

namespace RZ {
namespace Dialog {

class DfaGroup : public ActivationListener {
private:
  RZ_ARCHIVE_ACCESS(DfaGroup);

public:
  /// No automata, no active rule.
  DfaGroup();
  /// Frees no node: destroy does.
  virtual ~DfaGroup();

  /// Counts one active rule more or less; label and id are not used.
  void onActivationChanged(bool active, const QString& label, int id) override;
  /// Stores the automaton of the kind, replacing an earlier one without destroying it.
  void setDfa(int model, const DFA& automaton);
  /// The automaton of the kind; an empty one when the kind has none.
  DFA getDfa(int model) const;
  /// Frees the nodes of every automaton of the group.
  void destroy();
  /// True while some rule announced as active.
  bool isActive() const;

private:
  QHash<int, DFA> dfas;  // model kind -> automaton handle
  int activeCount;       // rules announced on minus rules announced off
};

}  // namespace Dialog
}  // namespace RZ
