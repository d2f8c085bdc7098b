// The broker only hands out its session.
#include "platform/RZBroker.h"

RZBroker::RZBroker() : frameworkSession(new ku::Session()) {}

RZBroker::RZBroker(boost::shared_ptr<ku::Session> session)
    : frameworkSession(session ? std::move(session) : boost::shared_ptr<ku::Session>(new ku::Session())) {}

boost::shared_ptr<ku::Session> RZBroker::session() const { return frameworkSession; }
