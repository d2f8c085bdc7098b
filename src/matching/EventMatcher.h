// The matcher of the model's event matching: the exact walk over a sentence whose only element
// is an event element. An event link passes only for that very element while it is raised;
// other elements take what they take without adding a distance.
#pragma once

#include "matching/FastMatcher.h"

namespace RZ {
namespace Dialog {

class EventMatcher : public FastMatcher {
public:
  EventMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager);
  ~EventMatcher() override;

protected:
  /// An event element takes the first input element when it is that event and the event is
  /// raised (the event's name is captured); an event that is not raised is logged and refused.
  bool xMatchElement(DlgElement* element, QList<DlgElement*>& input, QString& captured,
                     float& distance) override;
};

}  // namespace Dialog
}  // namespace RZ
