/*
 * Checks the service layer. Tasks passed to async run on a loop thread in the order given and
 * report through a Future, and an exception becomes the Future's error. A session hands out
 * registered services by name. GenericObject calls advertised methods and delivers signals only
 * after checking argument count and kinds. AnyValue converts between kinds and refuses mismatches.
 */
#include "platform/EventLoop.h"
#include "platform/RZBroker.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// Waiting on the second task is enough: tasks run in order, so by then the first has pushed 1 as
// well.
TEST(EventLoop, TaskRunsOnAnotherThreadInOrder) {
  std::vector<int> order;
  std::thread::id ranOn;
  ku::getEventLoop()->async([&] { order.push_back(1); });
  ku::Future<void> last = ku::getEventLoop()->async([&] {
    ranOn = std::this_thread::get_id();
    order.push_back(2);
  });
  last.value();
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The loop is destroyed while one task is running and another is still queued. release is set
// before the scope ends so the running task can finish. The test asks only that teardown ends
// within five seconds.
TEST(EventLoop, AbandonedFutureNeverBlocks) {
  std::atomic<bool> release(false);
  const auto start = std::chrono::steady_clock::now();
  {
    ku::EventLoop loop;
    ku::Future<void> running = loop.async([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    loop.async([] {});  // dropped at once
    release = true;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The exception's text becomes error(), and value() then throws FutureError rather than the
// original runtime_error.
TEST(EventLoop, ExceptionBecomesTheFuturesError) {
  ku::Future<void> failed = ku::getEventLoop()->async([] { throw std::runtime_error("boom"); });
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(failed.error(), "boom");
  EXPECT_THROW(failed.value(), ku::FutureError);
}

// Builds an object with two methods and a signal taking one Int, shared by the tests below.
boost::shared_ptr<ku::GenericObject> makeService() {
  boost::shared_ptr<ku::GenericObject> object(new ku::GenericObject());
  object->advertise("add", std::function<int(int, int)>([](int a, int b) { return a + b; }));
  object->advertise("name", std::function<std::string()>([] { return std::string("memory"); }));
  object->advertiseSignal("changed", {ku::AnyValue::Kind::Int});
  return object;
}

// service() gives a Future. For a name never registered, value() throws FutureError.
TEST(Session, ServiceByNameAndAbsentServiceThrows) {
  RZBroker broker;
  broker.session()->registerService("Memory", ku::AnyObject(makeService()));
  ku::AnyObject memory = broker.session()->service("Memory").value();
  ASSERT_TRUE(memory.isValid());
  EXPECT_EQ(memory->call<int>("add", 2, 3), 5);
  EXPECT_EQ(memory->call<std::string>("name"), "memory");
  EXPECT_THROW(broker.session()->service("absent").value(), ku::FutureError);
}

// An unknown name, too few arguments or an argument of the wrong kind each throw CallError from
// the call itself.
TEST(GenericObject, UnknownMethodAndWrongArgumentsThrow) {
  auto object = makeService();
  EXPECT_THROW(object->call<int>("missing"), ku::CallError);
  EXPECT_THROW(object->call<int>("add", 1), ku::CallError);
  EXPECT_THROW(object->call<int>("add", std::string("x"), 1), ku::CallError);
}

// Subscribers whose signature differs from the signal's single Int, in kind or in count, get a
// failed Future, and so does a signal name never advertised. Only the matching subscriber sets
// received. After disconnecting it by its id, the second post leaves 7 in place.
TEST(GenericObject, SignalReachesSubscriberOfTheRightKindOnly) {
  auto object = makeService();
  int received = 0;
  ku::Future<std::uint64_t> good =
      object->connect("changed", ku::SignalSubscriber(std::function<void(int)>([&](int v) { received = v; })));
  ku::Future<std::uint64_t> wrongKind = object->connect(
      "changed", ku::SignalSubscriber(std::function<void(std::string)>([&](std::string) { received = -1; })));
  ku::Future<std::uint64_t> wrongCount = object->connect(
      "changed", ku::SignalSubscriber(std::function<void(int, int)>([&](int, int) { received = -2; })));
  ku::Future<std::uint64_t> unknown =
      object->connect("other", ku::SignalSubscriber(std::function<void(int)>([](int) {})));
  EXPECT_FALSE(good.hasError());
  EXPECT_THROW(wrongKind.value(), ku::FutureError);
  EXPECT_THROW(wrongCount.value(), ku::FutureError);
  EXPECT_THROW(unknown.value(), ku::FutureError);
  object->post("changed", {ku::AnyValue(7)});
  EXPECT_EQ(received, 7);
  EXPECT_TRUE(object->disconnect(good.value()));
  object->post("changed", {ku::AnyValue(9)});
  EXPECT_EQ(received, 7);
}

// A default AnyValue is invalid, while none() is valid but holds no value. A string built with an
// embedded NUL keeps all three bytes.
TEST(AnyValue, ConversionsAndRefusals) {
  EXPECT_EQ(ku::AnyValue(42).to<int>(), 42);
  EXPECT_EQ(ku::AnyValue("x").to<std::string>(), "x");
  EXPECT_TRUE(ku::AnyValue(true).to<bool>());
  EXPECT_EQ(ku::AnyValue(std::vector<std::string>{"a", "b"}).toStringList(), (std::vector<std::string>{"a", "b"}));
  EXPECT_THROW(ku::AnyValue("x").toInt(), ku::AnyValueError);
  EXPECT_FALSE(ku::AnyValue().isValid());
  EXPECT_TRUE(ku::AnyValue::none().isValid());
  EXPECT_FALSE(ku::AnyValue::none().hasValue());
  EXPECT_EQ(ku::AnyValue(std::string("a\0b", 3)).toString().size(), 3u);
}

}  // namespace
