/*
 * Tests the in-process memory service: values stored and listed by key prefix, removal, and events
 * raised to subscribers through the function given to setDelivery.
 */
#include "data/MemoryService.h"
#include "value/RZError.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryService, KeysPrefixesAndRemoval) {
  ku::MemoryService memory;
  // An unknown key returns an invalid value instead of throwing.
  EXPECT_FALSE(memory.getData("a").isValid());
  memory.insertData("user/b", RZValue("2"));
  memory.insertData("user/a", RZValue(1));
  memory.insertData("userx", RZValue("3"));
  memory.declareEvent("event");
  // The prefix is matched as a plain string prefix, so "userx" is left out; the result comes back
  // sorted.
  EXPECT_EQ(memory.getDataList("user/"), (std::vector<std::string>{"user/a", "user/b"}));
  // The empty prefix lists all four keys, including the declared event.
  EXPECT_EQ(memory.getDataList("").size(), 4u);
  EXPECT_EQ(memory.getData("user/a"), RZValue(1));
  memory.removeData("user/a");
  // Removing a key that is already gone throws.
  EXPECT_THROW(memory.removeData("user/a"), RZError);
}

TEST(MemoryService, RaisedEventsReachTheSubscribersOfTheirKey) {
  ku::MemoryService memory;
  std::vector<std::string> told;
  memory.setDelivery([&](const std::string& key, const RZValue& value, const ku::MemoryService::Subscription& to) {
    told.push_back(to.module + ":" + to.callback + ":" + key + "=" + static_cast<const TRZValueString&>(value));
  });
  memory.subscribeToEvent("e", "RZDialog", "e", "_eventReceived");
  memory.subscribeToEvent("e", "Other", "e", "cb");
  memory.subscribeToEvent("f", "RZDialog", "f", "_eventReceived");
  memory.raiseEvent("e", RZValue("1"));
  memory.unsubscribeToEvent("e", "Other");
  memory.raiseEvent("e", RZValue("2"));
  // Other is expected before RZDialog for the same key, although RZDialog subscribed first.
  EXPECT_EQ(told, (std::vector<std::string>{"Other:cb:e=1", "RZDialog:_eventReceived:e=1",
                                            "RZDialog:_eventReceived:e=2"}));
  // Raising an event also stores its value, so the key holds the last one raised.
  EXPECT_EQ(memory.getData("e"), RZValue("2"));
  EXPECT_EQ(memory.subscriptions("f").size(), 1u);
}

}  // namespace
