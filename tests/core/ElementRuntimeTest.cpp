// Elements at run time over the in-process data manager: events and their expiry on a test
// clock, variables and preferences, assignments, conditions and gotos as tables, functor calls,
// enumerations and their memory keys, and the same elements without any data manager.
#include "AutomataFixture.h"
#include "core/automata/DfaBuilder.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgCondition.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgEnumerate.h"
#include "core/elements/DlgEvent.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/DlgGoto.h"
#include "core/elements/DlgPreference.h"
#include "core/elements/DlgVariable.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "data/DataManagerFixture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace RZ::Dialog;
using rztest::ElementPool;

namespace {

/// The NFA of one argument whose text is `text` (a single word element of the pool).
NFA* argument(ElementPool& pool, const QString& text) {
  // Builds a one-path automaton from start state 0 whose only element is a word; the pool takes
  // the word, so it stays valid as long as the pool, which in the fixture outlives the elements
  // given the automaton.
  return NfaBuilder().build(0, {{pool.own(new DlgWord(text))}});
}

/// The first parameters of the children of a group item.
QStringList childTexts(const OutputCommand& group) {
  QStringList texts;
  for (const OutputCommand& child : group.getChildren()) texts << child.getParameter(0);
  return texts;
}

TEST(EventTest, ExpiresOnTheMonotonicClock) {
  qint64 now = 5000;
  DlgEvent event("door", nullptr, 2000);
  // The lambda captures now by reference, so each later now += moves the event's clock without
  // calling setClock again.
  event.setClock([&] { return now; });
  EXPECT_FALSE(event.isRaised());
  event.setRaised(true, QTime(10, 0));
  // 1999 ms after the raise at 5000, still inside the 2000 ms timeout.
  now += 1999;
  EXPECT_TRUE(event.match(""));
  // A raised event matches the empty token but not its own name given as a token.
  EXPECT_FALSE(event.match("door"));
  // Elapsed time is now 2001 ms, past the timeout, so the event counts as lowered without any call
  // to setRaised(false).
  now += 2;
  EXPECT_FALSE(event.match(""));
  // Raised just before midnight: the wall clock wraps, the monotonic one does not.
  event.setRaised(true, QTime(23, 59, 59, 900));
  // Raised at clock 7001; 200 ms later it holds, and after 2001 ms in all it expires, even though
  // the wall time given at the raise is 100 ms before midnight.
  now += 200;
  EXPECT_TRUE(event.isRaised());
  now += 1801;
  EXPECT_FALSE(event.isRaised());
  // A negative timeout never expires; lowering clears it.
  event.setTimeout(-1);
  event.setRaised(true, QTime(12, 0));
  // Even 100000000 ms after the raise, the event stays raised.
  now += 100000000;
  EXPECT_TRUE(event.isRaised());
  event.setRaised(false, QTime(12, 1));
  EXPECT_FALSE(event.isRaised());
}

TEST(EventTest, Equality) {
  DlgEvent a("door", nullptr, 2000), b("door", nullptr, 2000), c("door", nullptr, 0);
  // Same name and timeout with neither raised gives equal; c differs only in its timeout of 0 and
  // is not equal.
  EXPECT_TRUE(a.isEqual(&b));
  EXPECT_FALSE(a.isEqual(&c));
  a.setRaised(true, QTime(10, 0));
  b.setRaised(true, QTime(10, 1));
  // Raised at 10:00 and at 10:01, so the raise time takes part in equality; equal raise times make
  // them equal again.
  EXPECT_FALSE(a.isEqual(&b));
  b.setRaised(true, QTime(10, 0));
  EXPECT_TRUE(a.isEqual(&b));
}

class ElementRuntimeTest : public rztest::DataManagerFixture {
protected:
  // data.release() hands the fixture's data manager to shared, so from here on shared alone holds
  // it; the elements below all take it in this shared form.
  ElementRuntimeTest() : shared(data.release()) {}

  boost::shared_ptr<DataManager> shared;
  ElementPool pool;  // owns the words of the arguments; outlives the elements below
};

TEST_F(ElementRuntimeTest, EventsSubscribeThroughTheDataManager) {
  DlgEvent event("door", shared, 2000);
  // Subscribing adds one subscription under the event's name door, not under the topic;
  // unsubscribing takes the count back to 0.
  event.subscribe(true, "topic");
  EXPECT_EQ(shared->getSubscriptionCount("door"), 1);
  event.subscribe(false, "topic");
  EXPECT_EQ(shared->getSubscriptionCount("door"), 0);
  DlgEvent alone("door", nullptr, 2000);
  alone.subscribe(true, "topic");  // nothing to subscribe with, and no crash
}

TEST_F(ElementRuntimeTest, VariableMatchesCapturesAndSaysItsValue) {
  DlgVariable city("city", shared);
  EXPECT_FALSE(city.match("paris"));
  // Unset, the variable matches nothing and its item has type code 19 instead of the code 1 it
  // gives once a value is set.
  EXPECT_EQ(toCode(city.instantiate().getType()), 19);
  city.setValue("Paris");
  EXPECT_TRUE(city.match("paris"));
  // Matching ignores case and accepts Pariss, one letter longer than the value, but not Parisien.
  EXPECT_TRUE(city.match("Pariss"));
  EXPECT_FALSE(city.match("Parisien"));
  DlgWord token("pariss");
  QList<DlgElement*> input{&token};
  QString capture;
  // consume takes the matching token off the input and captures the variable's stored spelling
  // Paris rather than the token pariss.
  EXPECT_TRUE(city.consume(input, capture, nullptr));
  EXPECT_TRUE(input.isEmpty());
  EXPECT_EQ(capture, "Paris");
  const OutputCommand item = city.instantiate();
  EXPECT_EQ(toCode(item.getType()), 1);
  EXPECT_EQ(item.getParameter(0), "Paris");
}

TEST_F(ElementRuntimeTest, PreferenceDomainsAndValues) {
  rztest::LogCapture log;
  DlgPreference volume("volume", shared);
  // A name with no slash gets the domain NoDomain and logs exactly one info message saying so.
  EXPECT_EQ(volume.getDomain(), "NoDomain");
  EXPECT_EQ(log.texts(ku::log::Level::Info), std::vector<std::string>{"No domain name has been set"});
  DlgPreference speed("robot/speed", shared);
  // The domain is the part of the name before the slash: robot for robot/speed.
  EXPECT_EQ(speed.getDomain(), "robot");
  // Until a value is set the preference does not match; afterwards the empty token matches and the
  // item carries the value.
  EXPECT_FALSE(speed.match(""));
  speed.setValue("fast");
  EXPECT_TRUE(speed.match(""));
  EXPECT_EQ(speed.instantiate().getParameter(0), "fast");
}

TEST_F(ElementRuntimeTest, AffectationPushesEachTimeAndExecutePops) {
  DlgAffectation assign("topic", 4, shared, "");
  assign.addArgument(argument(pool, "mood"));
  assign.addArgument(argument(pool, "happy"));
  const OutputCommand item = assign.instantiate();
  // The item carries both arguments' texts as parameters and the topic in its first reserved
  // field.
  EXPECT_EQ(toCode(item.getType()), 34);
  EXPECT_EQ(item.getParameters(), (QStringList{"mood", "happy"}));
  EXPECT_EQ(item.getReserved1(), "topic");
  // This second instantiate pushes happy again; the first execute then pops one push and leaves
  // happy, and the second pops the last and leaves the variable empty.
  assign.instantiate();
  assign.execute();
  EXPECT_EQ(shared->getVariable("mood"), "happy");
  assign.execute();
  EXPECT_EQ(shared->getVariable("mood"), "");

  // With a domain, the domain is added as a third parameter and instantiate alone writes the
  // preference into that domain; no execute is needed for the read below.
  DlgAffectation preference("topic", 4, shared, "robot");
  preference.addArgument(argument(pool, "robot/speed"));
  preference.addArgument(argument(pool, "slow"));
  EXPECT_EQ(preference.instantiate().getParameters(), (QStringList{"robot/speed", "slow", "robot"}));
  EXPECT_EQ(shared->getPreference("robot", "robot/speed"), "slow");
}

struct ConditionCase {
  // Item type code of the condition; it is also the item code expected when the condition holds.
  int code;
  QString value;  // the variable's value; empty: unset
  QString operand;
  // Expected result of both evaluate and match.
  bool holds;
};

TEST_F(ElementRuntimeTest, ConditionsByOperator) {
  const QList<ConditionCase> cases = {
      {36, "Paris", "Paris", true},  {36, "Paris", "Lyon", false}, {36, "", "", false},
      {37, "Paris", "Lyon", true},   {37, "", "Lyon", false},      {37, "Lyon", "Lyon", false},
      {38, "9", "10", true},         {38, "abc", "10", false},     {38, "10", "9", false},
      {39, "10", "9", true},         {39, "9", "x", false},        {40, "x", "", true},
      {40, "", "", false},           {41, "", "", true},           {41, "x", "", false}};
  int index = 0;
  for (const ConditionCase& c : cases) {
    // Each row gets its own variable name v0, v1 and so on, so values pushed in one row never
    // reach another row's condition.
    const QString name = QString("v%1").arg(index++);
    // An empty value leaves the variable unpushed, which is how rows test an unset variable.
    if (!c.value.isEmpty()) shared->pushVariable(name, c.value);
    DlgCondition condition(itemTypeFromCode(c.code), "", shared, "");
    condition.addArgument(argument(pool, name));
    // An empty operand gives a condition with the variable as its only argument.
    if (!c.operand.isEmpty()) condition.addArgument(argument(pool, c.operand));
    SCOPED_TRACE(QString("%1 %2 %3").arg(c.code).arg(c.value, c.operand).toStdString());
    EXPECT_EQ(condition.evaluate(), c.holds);
    // evaluate and match must agree on every row.
    EXPECT_EQ(condition.match(""), c.holds);
    const OutputCommand item = condition.instantiate();
    // A holding condition yields an item of its own code; a failing one yields code 19 with
    // condition as its first parameter.
    EXPECT_EQ(toCode(item.getType()), c.holds ? c.code : 19);
    if (!c.holds) {
      EXPECT_EQ(item.getParameter(0), "condition");
    }
  }
}

TEST_F(ElementRuntimeTest, GotosReachActiveLabelledRules) {
  auto rules = boost::make_shared<RuleManager>();
  rules->newTopic("frf", "greetings");
  ModelRule* hello = rules->createRule(0, 1, RuleType::SuperTrigger, 0, ModelKind::Garbage);
  rules->createRule(0, 2, RuleType::SuperTrigger, 0, ModelKind::Garbage);
  // The element manager gets both the data manager and the rule manager, so the gotos it creates
  // can resolve labels against these rules.
  DlgElementManager manager(shared, rules, ku::AnyObject(), ku::AnyObject());
  // hello points at the first created rule, bye at rule id 1 and empty at -1.
  manager.getTag("hello", "frf", "greetings", hello->getId());
  manager.getTag("bye", "frf", "greetings", 1);
  manager.getTag("empty", "frf", "greetings", -1);
  struct GotoCase {
    int kind;
    QString topic;        // the topic holding the goto
    QStringList targets;  // the arguments
    bool reachable;
  };
  const QList<GotoCase> cases = {
      {50, "other", {"greetings", "hello"}, true}, {50, "greetings", {"hello"}, true},
      {50, "other", {"hello"}, false},             {12, "greetings", {"hello"}, true},
      {12, "greetings", {"bye"}, false},           {13, "greetings", {"empty"}, false},
      {13, "greetings", {"missing"}, false},       {50, "other", {"nowhere", "hello"}, false}};
  // Only hello's rule is activated before the table runs; the rows aiming at bye or empty expect
  // no reach.
  hello->setActive(true);
  for (const GotoCase& c : cases) {
    // The cast below relies on createGoto returning a DlgGoto behind its DlgFunction pointer.
    DlgFunction* jump = manager.createGoto(itemTypeFromCode(c.kind), "frf", c.topic);
    for (const QString& target : c.targets) jump->addArgument(argument(pool, target));
    SCOPED_TRACE((c.topic + " " + c.targets.join(',')).toStdString());
    EXPECT_EQ(static_cast<DlgGoto*>(jump)->isReachable(), c.reachable);
    // A reachable goto yields an item of its own kind code, an unreachable one code 19.
    EXPECT_EQ(toCode(jump->instantiate().getType()), c.reachable ? c.kind : 19);
  }
  DlgFunction* jump = manager.createGoto(ItemType::GotoProposal, "frf", "greetings");
  jump->addArgument(argument(pool, "hello"));
  // Deactivating the rule after the goto was built makes it unreachable, so reach is checked when
  // asked, and the failing item's first parameter is goto.
  hello->setActive(false);
  EXPECT_FALSE(static_cast<DlgGoto*>(jump)->isReachable());
  EXPECT_EQ(jump->instantiate().getParameter(0), "goto");
}

TEST_F(ElementRuntimeTest, EachFunctorCallBindsItsOwnArguments) {
  DlgVariable* who = pool.own(new DlgVariable("who", shared));
  // The body says the word hello and then the variable who, the functor's parameter.
  NFA* body = NfaBuilder().build(0, {{pool.word("hello"), who}});
  {
    // The manager and the calls it creates live in this block, which closes before body is
    // destroyed below.
    DlgElementManager manager(shared, nullptr, ku::AnyObject(), ku::AnyObject());
    manager.createFunctor("greet", "enu", {"who"});
    DlgFunctor* first = manager.createFunctorCall("greet", "enu");
    DlgFunctor* second = manager.createFunctorCall("greet", "enu");
    manager.getFunctor("greet", "enu")->setBody(body);  // a body bound after the calls reaches them
    // Each call gets a different argument, and neither instantiate may see the other's value.
    first->addArgument(argument(pool, "Anna"));
    second->addArgument(argument(pool, "Bob"));
    const OutputCommand anna = first->instantiate();
    EXPECT_EQ(toCode(anna.getType()), 79);
    EXPECT_EQ(childTexts(anna), (QStringList{"hello", "Anna"}));
    EXPECT_EQ(childTexts(second->instantiate()), (QStringList{"hello", "Bob"}));
    EXPECT_EQ(shared->getVariable("who"), "");  // bound only while the body runs
    EXPECT_TRUE(first->isType(ElementKind::Functor));
    EXPECT_FALSE(first->isType(ElementKind::Function));
  }
  rztest::destroyNfa(body);  // the defining rule's answer automaton: never freed by the functor
}

/// An enumeration element with one item per list of phrases; the element owns the DFA nodes.
DlgEnumerate* enumeration(ElementPool& pool, int id, const boost::shared_ptr<DataManager>& data,
                          const QList<QStringList>& items) {
  // Code 23 gets the name enumerate and any other code the name size; the item type comes from the
  // same code.
  auto* element = new DlgEnumerate(id == 23 ? "enumerate" : "size", itemTypeFromCode(id), "topic", data);
  for (const QStringList& phrases : items) {
    NFA* automaton = rztest::buildPhrases(pool, phrases);
    // Each phrase list becomes one DFA item; only the DFA is kept, and the NFA it was built from
    // is freed at once.
    element->addItem(DfaBuilder().build(automaton->getStart()));
    rztest::destroyNfa(automaton);
  }
  return element;
}

TEST_F(ElementRuntimeTest, EnumerationOfThreeSentencesWritesItsKeys) {
  std::unique_ptr<DlgEnumerate> all(enumeration(pool, 23, shared, {{"un", "deux", "trois"}}));
  const OutputCommand item = all->instantiate();
  EXPECT_EQ(toCode(item.getType()), 1);
  EXPECT_EQ(item.getReserved1(), "topic");
  // The three memory keys hold the sentences in the order they were said; that order is not fixed,
  // so only the set is compared.
  const QStringList said = {shared->getData("Dialog/Enumerate/1"), shared->getData("Dialog/Enumerate/2"),
                            shared->getData("Dialog/Enumerate/3")};
  EXPECT_EQ(QSet<QString>(said.begin(), said.end()), (QSet<QString>{"un", "deux", "trois"}));
  // The item's text is those sentences in key order, joined by the pause marker shown.
  EXPECT_EQ(item.getParameter(0), said.join(" \\pau=1000\\ "));
  EXPECT_EQ(shared->getData("Dialog/Enumerate/Last"), said[2]);
  // Count is one more than the sentences said in this call: 4 after three.
  EXPECT_EQ(shared->getData("Dialog/Enumerate/Count"), "4");
  EXPECT_EQ(all->instantiate().getParameter(0), item.getParameter(0));  // starts over
}

TEST_F(ElementRuntimeTest, LimitedEnumerationGoesOnWhereItStopped) {
  // The second item, the single phrase 2, limits each call to two sentences, hence one pause and
  // Count 3.
  std::unique_ptr<DlgEnumerate> limited(enumeration(pool, 23, shared, {{"un", "deux", "trois"}, {"2"}}));
  EXPECT_EQ(limited->instantiate().getParameter(0).count("\\pau=1000\\"), 1);
  EXPECT_EQ(shared->getData("Dialog/Enumerate/Count"), "3");
  // The next call goes on with the one sentence left, with no pause and Count 2.
  const OutputCommand rest = limited->instantiate();
  EXPECT_FALSE(rest.getParameter(0).contains("\\pau"));
  EXPECT_EQ(shared->getData("Dialog/Enumerate/Count"), "2");
  // A limit item whose phrase is not a number makes the element give a code 19 item.
  std::unique_ptr<DlgEnumerate> wrongLimit(enumeration(pool, 23, shared, {{"un", "deux"}, {"deux"}}));
  EXPECT_EQ(toCode(wrongLimit->instantiate().getType()), 19);
  // Code 24 says the number of sentences, 3, instead of the sentences, and answers both the
  // Function and Enumerate kinds.
  std::unique_ptr<DlgEnumerate> size(enumeration(pool, 24, shared, {{"un", "deux", "trois"}}));
  EXPECT_EQ(size->instantiate().getParameter(0), "3");
  EXPECT_TRUE(size->isType(ElementKind::Function));
  EXPECT_TRUE(size->isType(ElementKind::Enumerate));
}

TEST_F(ElementRuntimeTest, WithoutDataManagerNothingIsWrittenOrRead) {
  std::unique_ptr<DlgEnumerate> all(enumeration(pool, 23, nullptr, {{"un", "deux"}}));
  EXPECT_EQ(toCode(all->instantiate().getType()), 1);
  // memory is the fixture's store; an enumeration with no data manager writes no key there.
  EXPECT_FALSE(memory->has("Dialog/Enumerate/Count"));
  DlgAffectation assign("topic", 0, nullptr, "");
  assign.addArgument(argument(pool, "x"));
  assign.addArgument(argument(pool, "1"));
  EXPECT_EQ(toCode(assign.instantiate().getType()), 34);
  // The test only needs execute to return when there is no data manager.
  assign.execute();
  DlgCondition exists(ItemType::ConditionExists, "topic", nullptr, "");
  exists.addArgument(argument(pool, "x"));
  // With no data manager the variable cannot exist, so the condition fails.
  EXPECT_FALSE(exists.match(""));
  DlgVariable variable("x", nullptr);
  // Variables and preferences with no data manager have no value and yield code 19.
  EXPECT_EQ(toCode(variable.instantiate().getType()), 19);
  EXPECT_FALSE(variable.match("1"));
  DlgPreference preference("a/b", nullptr);
  EXPECT_EQ(toCode(preference.instantiate().getType()), 19);
  DlgElementManager manager(nullptr, nullptr, ku::AnyObject(), ku::AnyObject());
  manager.createFunctor("f", "enu", {"p"});
  DlgFunctor* call = manager.createFunctorCall("f", "enu");
  call->addArgument(argument(pool, "v"));
  // A functor call still gives its code 79 item without data or rule manager, while a goto with no
  // rule manager cannot reach its label and gives code 19.
  EXPECT_EQ(toCode(call->instantiate().getType()), 79);
  DlgFunction* jump = manager.createGoto(ItemType::GotoProposal, "enu", "t");
  jump->addArgument(argument(pool, "label"));
  EXPECT_EQ(toCode(jump->instantiate().getType()), 19);
}

}  // namespace
