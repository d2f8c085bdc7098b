// The one-operation interface through which rules and rule trees announce that something went on
// or off: a rule (its activation label and id), a whole topic or a grammar group (id -1). The
// rule manager records the states; a DFA group counts its active rules.
#pragma once

#include <QString>
#include <boost/serialization/access.hpp>

namespace RZ {
namespace Dialog {

class ActivationListener {
public:
  /// Told of one change: the new state, the label of what changed and the rule id (-1 for a
  /// topic or a grammar group).
  virtual void onActivationChanged(bool active, const QString& label, int id) = 0;

protected:
  /// Listeners are never deleted through this interface; each implementation has its own
  /// virtual destructor.
  ~ActivationListener() = default;

private:
  // The archive library's pointer loader names the destructor, though it never deletes through
  // this interface.
  friend class boost::serialization::access;
};

}  // namespace Dialog
}  // namespace RZ
