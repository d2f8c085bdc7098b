// The input of an event rule: it lets its path pass while the event is raised and for a limited
// time afterwards. The age of a raise is measured on a monotonic clock, so neither midnight nor a
// change of the wall clock keeps an event raised or clears it early; the wall-clock time of the
// raise is kept only as the event's record.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

#include <functional>

namespace RZ {
namespace Dialog {

class DlgEvent : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgEvent);
  DlgEvent() : DlgEvent(QString(), boost::shared_ptr<DataManager>(), 0) {}

public:
  /// Milliseconds on a monotonic clock; only differences are meaningful.
  using Clock = std::function<qint64()>;

  /// An event that is not raised, with the data manager (may be empty) and the timeout in
  /// milliseconds (negative: a raise never expires).
  DlgEvent(const QString& name, const boost::shared_ptr<DataManager>& dataManager, int timeout);

  /// True while raised and, unless the timeout is negative, no more than the timeout has passed
  /// since the raise; an expired raise is cleared.
  bool isRaised();
  void setTimeout(int milliseconds);
  /// Replaces the monotonic clock (tests).
  void setClock(const Clock& monotonicClock);

  bool isType(ElementKind kind) const override;
  /// True for the empty token while raised.
  bool match(const QString& token) override;
  /// Subscribes (on) or unsubscribes the owner to the event; nothing without a data manager.
  void subscribe(bool on, const QString& owner) override;
  /// A raise records the wall-clock time `when` and starts the timeout now; a clear keeps the
  /// time of the last raise.
  void setRaised(bool raised, const QTime& when) override;
  /// Raise times equal when both are valid; names, raised flags and timeouts equal.
  bool isEqual(const DlgElement* other) const override;
  /// Keeps the data manager.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  boost::shared_ptr<DataManager> dataManager;  // may be empty
  bool raised;                                 // raised and not yet seen expired
  int timeout;                                 // ms a raise stays valid; negative: forever
  QTime raiseTime;                             // wall-clock time of the last raise; null at start
  qint64 raiseStamp;                           // monotonic time of the last raise
  Clock clock;                                 // monotonic milliseconds
};

}  // namespace Dialog
}  // namespace RZ
