// Event links of the event walk.
#include "matching/EventMatcher.h"

#include "core/elements/DlgEvent.h"
#include "platform/Log.h"

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle eventLog = ku::log::addCategory("Dialog.EventMatcher");
}  // namespace

EventMatcher::EventMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager)
    : FastMatcher(automaton, ruleManager) {}

EventMatcher::~EventMatcher() = default;

bool EventMatcher::xMatchElement(DlgElement* element, QList<DlgElement*>& input, QString& captured, float&) {
  // The element's own distance goes into a local variable, so the distance of a walk through an
  // event matcher never grows.
  if (!element->isType(ElementKind::Event)) {
    float ownDistance = 0.0f;
    return element->consume(input, captured, &ownDistance);
  }
  // The comparison is by identity: only the very element object of the link passes, not an equal
  // one.
  if (input.isEmpty() || input.first() != element) return false;
  DlgEvent* event = dynamic_cast<DlgEvent*>(element);
  // An element that is not a DlgEvent counts as not raised.
  if (!event || !event->isRaised()) {
    KU_LOG_INFO(eventLog) << "Event " << element->getText() << " is not active in the model";
    return false;
  }
  captured = element->getText();
  // Exactly one element is taken. Unlike FastMatcher::xMatchElement, no punctuation after it is
  // taken along.
  input.removeFirst();
  return true;
}

}  // namespace Dialog
}  // namespace RZ
