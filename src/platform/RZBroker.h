// The platform's broker: the holder of the framework session through which services are reached.
#pragma once

#include "platform/Session.h"

#include <boost/shared_ptr.hpp>

class RZBroker {
public:
  /// A broker with a new, empty session.
  RZBroker();
  /// A broker over an existing session (shared with its other holders).
  explicit RZBroker(boost::shared_ptr<ku::Session> session);

  /// The broker's session; never null.
  boost::shared_ptr<ku::Session> session() const;

private:
  boost::shared_ptr<ku::Session> frameworkSession;  // never null
};
