// The compiled automata of one language: one DFA per model kind, with a count of the active rules
// that announce themselves to the group. The group is the one owner of its automata: it frees
// an automaton it is given another one for, and destroy frees them all when the model drops its
// compiled automata. Matchers work on views of them, within one call.
#pragma once

#include "core/automata/DFA.h"
#include "core/rules/ActivationListener.h"
#include "core/rules/Rule.h"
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
  /// Stores the automaton of the kind; the group owns it from now on and frees the nodes of the
  /// one it replaces (unless it is the same).
  void setDfa(ModelKind model, const DFA& automaton);
  /// The automaton of the kind; an empty one when the kind has none.
  DFA getDfa(ModelKind model) const;
  /// Frees the nodes of every automaton of the group.
  void destroy();
  /// True while some rule announced as active.
  bool isActive() const;

private:
  QHash<ModelKind, DFA> dfas;  // model kind -> automaton handle
  int activeCount;       // rules announced on minus rules announced off
};

}  // namespace Dialog
}  // namespace RZ
