// An event element.
#include "core/elements/DlgEvent.h"

#include "data/DataManager.h"

#include <chrono>

namespace RZ {
namespace Dialog {

namespace {
qint64 steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

DlgEvent::DlgEvent(const QString& name, const boost::shared_ptr<DataManager>& dataManager, int timeout)
    : DlgElement(name), dataManager(dataManager), raised(false), timeout(timeout), raiseStamp(0),
      clock(steadyMilliseconds) {}

bool DlgEvent::isRaised() {
  // Expiry is checked only when read: with a timeout of 500, a raise stamped at 1000 still holds
  // at 1500 and is cleared at 1501.
  if (raised && timeout >= 0 && clock() - raiseStamp > timeout) raised = false;
  return raised;
}

void DlgEvent::setTimeout(int milliseconds) { timeout = milliseconds; }

void DlgEvent::setClock(const Clock& monotonicClock) { clock = monotonicClock; }

bool DlgEvent::isType(ElementKind kind) const { return kind == ElementKind::Event; }

// Passes only on the empty token, so an event never matches a spoken word.
bool DlgEvent::match(const QString& token) { return token.isEmpty() && isRaised(); }

void DlgEvent::subscribe(bool on, const QString& owner) {
  if (!dataManager) return;
  if (on)
    dataManager->subscribeEvent(text, owner);
  else
    dataManager->unsubscribeEvent(text, owner);
}

void DlgEvent::setRaised(bool on, const QTime& when) {
  raised = on;
  if (!on) return;
  raiseTime = when;
  // The stamp comes from the clock at this call and not from `when`, so the timeout always runs
  // from the moment of the raise.
  raiseStamp = clock();
}

bool DlgEvent::isEqual(const DlgElement* other) const {
  // Assumes `other` is an event; only elements of the same kind may be compared.
  const DlgEvent* event = static_cast<const DlgEvent*>(other);
  // When either raise time is null, the times are not compared.
  if (raiseTime.isValid() && event->raiseTime.isValid() && raiseTime != event->raiseTime) return false;
  return text == event->text && raised == event->raised && timeout == event->timeout;
}

void DlgEvent::setServices(const boost::shared_ptr<DataManager>& manager, const ku::AnyObject&,
                           const ku::AnyObject&) {
  dataManager = manager;
}

}  // namespace Dialog
}  // namespace RZ
