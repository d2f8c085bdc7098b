/*
 * Checks the DataManager parts that need no session, against the fixture's recording memory and
 * preference store. These cover per-name stacks of local variables and preferences that hide
 * stored values, scoped names, and the conversion of Qt variants into memory values. They also
 * cover errors passed on from the memory, counted event subscriptions, service signals turned into
 * events, timing marks and available languages. The last test calls two free functions directly,
 * without the fixture.
 */
#include "data/DataManagerFixture.h"
#include "platform/RZBroker.h"
#include "value/RZError.h"

#include <cmath>

namespace {

using RZ::Dialog::DataManager;

class DataManagerTest : public rztest::DataManagerFixture {};

TEST_F(DataManagerTest, LocalValuesHideTheMemoryUnlessEmpty) {
  // Variables stack per name over the memory. The top pushed value wins unless it is empty, in
  // which case the memory value shows through. Popping an empty stack or an unknown name changes
  // nothing.
  put("a", "m");
  put("b", "never pushed");
  data->pushVariable("a", "x");
  EXPECT_EQ(data->getVariable("a"), "x");
  data->pushVariable("a", "");
  EXPECT_EQ(data->getVariable("a"), "m");
  data->popVariable("a");
  EXPECT_EQ(data->getVariable("a"), "x");
  data->popVariable("a");
  EXPECT_EQ(data->getVariable("a"), "m");
  data->popVariable("a");  // empty stack
  data->popVariable("absent");
  EXPECT_EQ(data->getVariable("a"), "m");
  EXPECT_EQ(data->getVariable("b"), "never pushed");
  EXPECT_EQ(data->getVariable("nothing"), "");
  data->pushVariable("a", "y");
  // clearVariables drops every stack at once, so the memory shows again without one pop per push.
  data->clearVariables();
  EXPECT_EQ(data->getVariable("a"), "m");
}

TEST_F(DataManagerTest, OnePreferenceStackPerNameAcrossDomains) {
  preferences->setValue("d1", "p", "stored");
  EXPECT_EQ(data->getPreference("d1", "p"), "stored");
  EXPECT_EQ(data->getPreference("d2", "p"), "");
  // Preferences keep one stack per name whatever the domain, so the pushed value hides stored
  // values in d1 and d2 alike. This stack is separate from the variable stack of the same name:
  // clearVariables leaves it alone, and popPreference leaves the variable alone.
  data->pushPreference("p", "local");
  data->pushVariable("p", "variable");
  EXPECT_EQ(data->getPreference("d1", "p"), "local");
  EXPECT_EQ(data->getPreference("d2", "p"), "local");
  data->clearVariables();
  EXPECT_EQ(data->getPreference("d2", "p"), "local");
  data->pushVariable("p", "variable");
  data->popPreference("p");
  EXPECT_EQ(data->getPreference("d1", "p"), "stored");
  EXPECT_EQ(data->getVariable("p"), "variable");
  // forwardPreference returns true and stores the value in the service, where the service read
  // finds it.
  EXPECT_TRUE(data->forwardPreference("d2", "p", "new"));
  EXPECT_EQ(data->getServicePreference("d2", "p"), "new");
  // With no preference service, a lookup yields an empty text rather than throwing.
  EXPECT_EQ(DataManager(memory, nullptr).getPreference("d1", "p"), "");
}

TEST_F(DataManagerTest, ScopedNames) {
  // Registers x as topic_x inside scope topic. A lookup in an unregistered scope, or with an empty
  // one, uses the bare name. splitScopedName reverses the mapping and gives an empty scope for
  // unknown names.
  data->addScopedName("topic", "x", "topic_");
  put("topic_x", "scoped");
  put("x", "plain");
  data->pushPreference("topic_x", "scoped preference");
  EXPECT_EQ(data->getVariable("x", "topic"), "scoped");
  EXPECT_EQ(data->getVariable("x", ""), "plain");
  EXPECT_EQ(data->getVariable("x", "other"), "plain");
  EXPECT_EQ(data->getPreference("d", "x", "topic"), "scoped preference");
  EXPECT_EQ(data->splitScopedName("topic_x"), qMakePair(QString("x"), QString("topic")));
  EXPECT_EQ(data->splitScopedName("y"), qMakePair(QString("y"), QString()));
}

TEST_F(DataManagerTest, MemoryKeysFromVariants) {
  data->insertData("i", 5);
  data->insertData("b", true);
  // raiseEvent also leaves its value readable under the event name, here 2.5.
  data->raiseEvent("e", 2.5);
  EXPECT_EQ(memory->text("i"), "5");
  EXPECT_EQ(memory->text("b"), "true");
  EXPECT_EQ(memory->text("e"), "2.5");
  // A list of triples becomes an array holding one three-element array per triple, keeping the
  // int, float and string kinds in order.
  data->insertData("t", QList<DataManager::Triple>{DataManager::Triple(1, 2.5, QString("a"))});
  const RZValue triples = memory->getData("t");
  ASSERT_TRUE(triples.isArray());
  ASSERT_EQ(triples.getSize(), 1);
  const RZValue& triple = triples[0];
  ASSERT_TRUE(triple.isArray());
  ASSERT_EQ(triple.getSize(), 3);
  EXPECT_TRUE(triple[0].isInt());
  EXPECT_TRUE(triple[1].isFloat());
  EXPECT_EQ(triple[1], RZValue(2.5));
  EXPECT_EQ(triple[2], RZValue("a"));
  // A single-precision float converts to a float value as well.
  EXPECT_TRUE(DataManager::toRZValue(QVariant(1.5f)).isFloat());
  // An empty list stores an invalid value, yet the key is still created.
  data->insertData("empty", QList<DataManager::Triple>());
  EXPECT_FALSE(memory->getData("empty").isValid());
  EXPECT_TRUE(memory->has("empty"));
}

TEST_F(DataManagerTest, MemoryFailuresReachTheCaller) {
  memory->insertData("number", RZValue(3));
  // The value under number is an int, and reading it through the manager raises RZError, as does
  // removing a key that does not exist.
  EXPECT_THROW(data->getData("number"), RZError);
  EXPECT_THROW(data->removeData("absent"), RZError);
  // Without a memory, reads and writes throw, while listing, removing and subscribing return
  // quietly. The subscription is still counted.
  DataManager withoutMemory;
  EXPECT_THROW(withoutMemory.getData("a"), RZError);
  EXPECT_THROW(withoutMemory.insertData("a", 1), RZError);
  EXPECT_TRUE(withoutMemory.getDataList("").isEmpty());
  withoutMemory.removeData("a");
  withoutMemory.subscribeEvent("a", "");
  EXPECT_EQ(withoutMemory.getSubscriptionCount("a"), 1);
}

TEST_F(DataManagerTest, MemoryEventsAreCountedAndNeverGoBelowZero) {
  // Unsubscribing with no subscription keeps the count at 0 and makes no memory call.
  data->unsubscribeEvent("e", "t");
  EXPECT_EQ(data->getSubscriptionCount("e"), 0);
  data->subscribeEvent("e", "t");
  data->subscribeEvent("e", "u");
  data->unsubscribeEvent("e", "t");
  // Only the first subscription to e reaches the memory, as RZDialog with the _eventReceived
  // callback. An unsubscribe that leaves another subscriber makes no call.
  EXPECT_EQ(memory->calls, std::vector<std::string>{"subscribeToEvent e RZDialog e _eventReceived"});
  data->unsubscribeEvent("e", "u");
  // The last subscriber leaving sends one unsubscribe. One more unsubscribe finds zero and stays
  // there.
  data->unsubscribeEvent("e", "u");
  EXPECT_EQ(data->getSubscriptionCount("e"), 0);
  EXPECT_EQ(memory->calls, (std::vector<std::string>{"subscribeToEvent e RZDialog e _eventReceived",
                                                     "unsubscribeToEvent e RZDialog"}));
}

// A service whose signals "c" (an int) and "four" (four texts) feed events.
boost::shared_ptr<ku::GenericObject> makeSignalService() {
  // The object declares two signals with typed arguments. Registering it under a name later lets
  // event names beginning with that name reach them.
  boost::shared_ptr<ku::GenericObject> service(new ku::GenericObject());
  service->advertiseSignal("c", {ku::AnyValue::Kind::Int});
  service->advertiseSignal("four", {ku::AnyValue::Kind::String, ku::AnyValue::Kind::String,
                                    ku::AnyValue::Kind::String, ku::AnyValue::Kind::String});
  return service;
}

TEST_F(DataManagerTest, ServiceSignalsBecomeEventsAndAreConnectedOnce) {
  auto broker = boost::make_shared<RZBroker>();
  auto service = makeSignalService();
  data->setBroker(broker);
  // Subscribing before service a exists still counts, which is why three subscriptions are counted
  // below.
  data->subscribeEvent("a.b.c", "t");  // no service "a" yet
  broker->session()->registerService("a", ku::AnyObject(service));
  data->subscribeEvent("a.b.c", "t");
  data->subscribeEvent("a.b.c", "u");
  EXPECT_EQ(data->getSubscriptionCount("a.b.c"), 3);
  // Three subscriptions yield one signal link, so one post raises a.b.c exactly once and stores 7.
  service->post("c", {ku::AnyValue(7)});
  EXPECT_EQ(memory->text("a.b.c"), "7");
  EXPECT_EQ(std::count(memory->calls.begin(), memory->calls.end(), "raiseEvent a.b.c"), 1);
  data->subscribeEvent("a.four", "t");
  // The four text arguments are joined without separators into xyzw.
  service->post("four", {ku::AnyValue("x"), ku::AnyValue("y"), ku::AnyValue("z"), ku::AnyValue("w")});
  EXPECT_EQ(memory->text("a.four"), "xyzw");
  // Destroying the manager ends its signal links, so the later post leaves the stored 7.
  data.reset();
  service->post("c", {ku::AnyValue(8)});  // the links ended with the data manager
  EXPECT_EQ(memory->text("a.b.c"), "7");
}

TEST_F(DataManagerTest, TimingMarks) {
  // Marks are ignored until setTiming(true).
  data->markTime("DialogEnd", 5);
  EXPECT_TRUE(data->getTimingMarks().isEmpty());
  data->setTiming(true, "run");
  const std::pair<const char*, std::int64_t> marks[] = {{"AsrBegin", 100}, {"DialogBegin", 250}, {"BNFBegin", 300},
                                                        {"BNFEnd", 340},   {"SLMBegin", 350},    {"SLMEnd", 420},
                                                        {"DialogEnd", 500}};
  for (const auto& mark : marks)
    data->markTime(mark.first, mark.second);
  // A span subtracts its begin mark from its end mark: BNF is 340 - 300 = 40, SLM 420 - 350 = 70
  // and Dialog 500 - 250 = 250.
  const QMap<QString, std::int64_t> found = data->getTimingMarks();
  const std::pair<const char*, std::int64_t> expected[] = {{"Asr", 150}, {"BNF", 40},     {"SLM", 70},
                                                           {"Context", 110}, {"Dialog", 250}, {"Listen", 10}};
  for (const auto& mark : expected)
    EXPECT_EQ(found.value(mark.first, -1), mark.second) << mark.first;
  DataManager fresh(memory, preferences);
  fresh.setTiming(true, "");
  // With no DialogBegin mark, Dialog equals the end mark itself, 77, as if the begin were 0.
  fresh.markTime("DialogEnd", 77);
  EXPECT_EQ(fresh.getTimingMarks().value("Dialog"), 77);
}

TEST_F(DataManagerTest, AvailableLanguages) {
  rztest::LogCapture capture;
  QStringList languages{"enu", "frf"};
  // setAvailableLanguage appends jpj to the caller's list in place and returns the same list
  // later. It logs three info records in the Dialog category.
  data->setAvailableLanguage(languages);
  EXPECT_EQ(languages, (QStringList{"enu", "frf", "jpj"}));
  EXPECT_EQ(data->getAvailableLanguages(), languages);
  EXPECT_EQ(capture.texts(ku::log::Level::Info).size(), 3u);
  EXPECT_EQ(capture.records()[0].category, "Dialog");
  QStringList twice{"jpj"};
  // A list that already holds jpj gets it a second time.
  data->setAvailableLanguage(twice);
  EXPECT_EQ(twice, (QStringList{"jpj", "jpj"}));
}

TEST(DataManagerFunctions, FormatSigned) {
  // formatSigned prints a sign for numbers and writes -0 as +0. It uses at most six significant
  // digits, with an exponent for large values, and prints nan without a sign.
  const std::pair<double, const char*> cases[] = {{0.0, "+0"},   {-0.0, "+0"},       {2.5, "+2.5"},
                                                  {-1.0, "-1"},  {1e7, "+1e+07"},    {1.0 / 3.0, "+0.333333"},
                                                  {std::nan(""), "nan"}};
  for (const auto& c : cases)
    EXPECT_EQ(RZ::Dialog::formatSigned(c.first), c.second) << c.first;
  std::string target = "a";
  // writeToString appends size times count characters, here 1 × 2 = 2, so bc joins a. It returns
  // that count.
  EXPECT_EQ(RZ::Dialog::writeToString("bcd", 1, 2, &target), 2u);
  EXPECT_EQ(target, "abc");
}

}  // namespace
