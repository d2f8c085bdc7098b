// Remote query elements against scripted service doubles: knowledge queries, SPARQL queries with
// variables, user information, missing services and failing calls.
#include "AutomataFixture.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/DlgContext.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgGetUserInfo.h"
#include "core/elements/DlgQuery.h"
#include "core/elements/DlgSparql.h"
#include "data/DataManagerFixture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

// Members are built in declaration order, so shared takes the fixture's data manager and both
// service wrappers exist before the manager receives them; calls is built after the manager but is
// used only through the scripted methods.
class ElementRemoteTest : public rztest::DataManagerFixture {
protected:
  ElementRemoteTest()
      : shared(data.release()), knowledgeObject(boost::make_shared<ku::GenericObject>()),
        userObject(boost::make_shared<ku::GenericObject>()), knowledge(knowledgeObject), userInfo(userObject),
        manager(shared, nullptr, knowledge, userInfo) {}

  /// Scripts a method that records its arguments (joined by "|") and answers `reply`.
  void script(ku::GenericObject& object, const std::string& method, const ku::AnyValue& reply) {
    // The lambda captures this to append to calls; the method name and reply are captured by
    // value, so every invocation records a call such as query|France before answering.
    object.advertiseMethod(method, [this, method, reply](const std::vector<ku::AnyValue>& args) {
      std::string call = method;
      for (const ku::AnyValue& arg : args) call += "|" + arg.text();
      calls.push_back(call);
      return reply;
    });
  }
  /// Scripts a method that fails.
  void fail(ku::GenericObject& object, const std::string& method) {
    object.advertiseMethod(method, [](const std::vector<ku::AnyValue>&) -> ku::AnyValue {
      // The elements under test catch this CallError and log "Remote call failed:" followed by its
      // message.
      throw ku::CallError("service unavailable");
    });
  }
  /// A function element of the manager with one single-word argument per text.
  DlgFunction* function(const QString& name, int id, const QStringList& arguments) {
    DlgFunction* element = manager.createFunction(name, itemTypeFromCode(id), "topic");
    // Each argument is an NFA over one word owned by the pool, so a text with spaces such as
    // select ?x stays a single argument.
    for (const QString& text : arguments) element->addArgument(NfaBuilder().build(0, {{pool.own(new DlgWord(text))}}));
    return element;
  }

  rztest::ElementPool pool;  // outlives the manager's elements
  boost::shared_ptr<DataManager> shared;
  boost::shared_ptr<ku::GenericObject> knowledgeObject, userObject;
  ku::AnyObject knowledge, userInfo;
  DlgElementManager manager;
  std::vector<std::string> calls;  // the calls the doubles received, in order
};

// A query (70) answers with type 1 and the first row; contains (71) keeps its own type with the
// three arguments as parameters; requiredInfos (73) returns the reply. Each remote call passes a
// service identifier before the arguments, and queries and checks are logged at Info.
TEST_F(ElementRemoteTest, KnowledgeQueries) {
  script(*knowledgeObject, "query", ku::AnyValue(std::vector<std::string>{"Paris", "Lyon"}));
  script(*knowledgeObject, "contains", ku::AnyValue(true));
  script(*knowledgeObject, "getRequiredInfos", ku::AnyValue(std::string("age")));
  rztest::LogCapture log;
  const OutputCommand answer = function("queryKnowledge", 70, {"France", "capital", "?"})->instantiate();
  EXPECT_EQ(toCode(answer.getType()), 1);
  EXPECT_EQ(answer.getParameter(0), "Paris");
  const OutputCommand known = function("containsKnowledge", 71, {"France", "capital", "Paris"})->instantiate();
  EXPECT_EQ(toCode(known.getType()), 71);
  EXPECT_EQ(known.getParameters(), (QStringList{"France", "capital", "Paris"}));
  EXPECT_EQ(function("requiredInfos", 73, {"a", "b", "c"})->instantiate().getParameter(0), "age");
  EXPECT_EQ(calls, (std::vector<std::string>{"query|com.kestrine.learning|France|capital|?",
                                             "contains|com.kestrine.learning|France|capital|Paris",
                                             "getRequiredInfos|com.kestrine.learning|a|b|c"}));
  EXPECT_EQ(log.texts(ku::log::Level::Info),
            (std::vector<std::string>{"Query:  subject: France predicate: capital object: ?",
                                      "Verify:  subject: France predicate: capital object: Paris"}));
}

// An empty row, false or an empty string each leave the item unresolved (type 19) and make match
// fail; a false containsKnowledge gives the function name as its parameter.
TEST_F(ElementRemoteTest, EmptyOrFalseRepliesAreUnresolved) {
  script(*knowledgeObject, "query", ku::AnyValue(std::vector<std::string>{""}));
  script(*knowledgeObject, "contains", ku::AnyValue(false));
  script(*knowledgeObject, "getRequiredInfos", ku::AnyValue(std::string()));
  rztest::LogCapture log;
  DlgFunction* query = function("queryKnowledge", 70, {"a", "b", "c"});
  EXPECT_EQ(toCode(query->instantiate().getType()), 19);
  EXPECT_FALSE(query->match(""));
  EXPECT_EQ(function("containsKnowledge", 71, {"a", "b", "c"})->instantiate().getParameter(0), "containsKnowledge");
  EXPECT_EQ(toCode(function("requiredInfos", 73, {"a", "b", "c"})->instantiate().getType()), 19);
}

// Queries need three arguments, sparql one, and the user-information calls one; each wrong count
// logs an error and returns type 19 before any call reaches the doubles.
TEST_F(ElementRemoteTest, WrongArgumentCountsLogAndNeverMatch) {
  script(*knowledgeObject, "query", ku::AnyValue(std::vector<std::string>{"x"}));
  rztest::LogCapture log;
  DlgFunction* query = function("queryKnowledge", 70, {"a", "b"});
  EXPECT_FALSE(query->match(""));
  EXPECT_EQ(log.texts(ku::log::Level::Error), std::vector<std::string>{"Invalid query"});
  EXPECT_EQ(toCode(function("sparql", 77, {"select a", "b"})->instantiate().getType()), 19);
  EXPECT_EQ(toCode(function("getUserInfo", 81, {})->instantiate().getType()), 19);
  EXPECT_EQ(toCode(function("hasUserInfo", 82, {"a", "b"})->instantiate().getType()), 19);
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            (std::vector<std::string>{"Invalid query", "Invalid query", "getUserInfo can only have one argument",
                                      "hasUserInfo can only have one argument"}));
  EXPECT_TRUE(calls.empty());
}

// Without services every listed id gives type 19 and never matches.
TEST_F(ElementRemoteTest, MissingServicesGiveUnresolvedItems) {
  DlgElementManager bare(nullptr, nullptr, ku::AnyObject(), ku::AnyObject());
  for (int id : {70, 71, 73, 77, 81, 82}) {
    DlgFunction* element = bare.createFunction("f", itemTypeFromCode(id), "topic");
    element->addArgument(NfaBuilder().build(0, {{pool.own(new DlgWord("select"))}}));
    EXPECT_EQ(toCode(element->instantiate().getType()), 19) << id;
    EXPECT_FALSE(element->match("")) << id;
  }
  // Services handed over later reach the elements made before.
  script(*userObject, "has", ku::AnyValue(true));
  DlgFunction* has = bare.createFunction("hasUserInfo", ItemType::HasUserInfo, "topic");
  has->addArgument(NfaBuilder().build(0, {{pool.own(new DlgWord("name"))}}));
  // The services are handed over after the element was made, yet instantiate now answers with its
  // own type 82.
  bare.setServices(shared, knowledge, userInfo);
  EXPECT_EQ(toCode(has->instantiate().getType()), 82);
}

// Five calls give five logged errors, and only the text of the first is checked; a non-bool reply
// from contains also makes the check fail.
TEST_F(ElementRemoteTest, FailingCallsAreCaughtAndLogged) {
  fail(*knowledgeObject, "query");
  fail(*knowledgeObject, "sparqlQuery");
  fail(*userObject, "get");
  script(*knowledgeObject, "contains", ku::AnyValue(std::string("not a bool")));
  rztest::LogCapture log;
  EXPECT_EQ(toCode(function("queryKnowledge", 70, {"a", "b", "c"})->instantiate().getType()), 19);
  EXPECT_FALSE(function("containsKnowledge", 71, {"a", "b", "c"})->match(""));
  EXPECT_EQ(toCode(function("sparql", 77, {"select ?x"})->instantiate().getType()), 19);
  EXPECT_EQ(toCode(function("getUserInfo", 81, {"name"})->instantiate().getType()), 19);
  EXPECT_EQ(toCode(function("noMethod", 73, {"a", "b", "c"})->instantiate().getType()), 19);  // unknown method
  const auto errors = log.texts(ku::log::Level::Error);
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0], "Remote call failed: service unavailable");
}

TEST_F(ElementRemoteTest, SparqlRowsAndVariablesAsResources) {
  script(*knowledgeObject, "sparqlQuery", ku::AnyValue(std::vector<std::string>{"row1", "row2"}));
  // A query is sent only when it holds select in some letter case (SELECT works below); otherwise
  // nothing is called and the result is 19.
  EXPECT_EQ(toCode(function("sparql", 77, {"ask nothing"})->instantiate().getType()), 19);
  EXPECT_TRUE(calls.empty());  // no "select": no call

  shared->pushVariable("city", "Paris");
  shared->pushVariable("cityName", "Saint-Denis.2");
  // Each $name is replaced by the variable's value: $cityName gives Saint-Denis.2 rather than
  // Paris followed by Name, as the recorded call shows.
  const OutputCommand rows =
      function("sparql", 77, {"SELECT ?x WHERE {rz:$city ?p rz:$cityName}"})->instantiate();
  EXPECT_EQ(toCode(rows.getType()), 1);
  EXPECT_EQ(rows.getParameters(), (QStringList{"row1", "row2"}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "sparqlQuery|SELECT ?x WHERE {rz:Paris ?p rz:Saint-Denis.2}");
}

TEST_F(ElementRemoteTest, SparqlValuesThatAreNoLocalNameAreRefusedWithoutACall) {
  script(*knowledgeObject, "sparqlQuery", ku::AnyValue(std::vector<std::string>{"row"}));
  // Each value, including the empty one, is not a local name, so substituting it would change the
  // query's text beyond a single name.
  for (const char* value : {"x } ; DROP", "a b", "Paris\" } . ?s ?p ?o . { \\", "", "<http://a>"}) {
    SCOPED_TRACE(value);
    shared->pushVariable("city", value);
    rztest::LogCapture log;
    EXPECT_EQ(toCode(function("sparql", 77, {"select ?x where {rz:$city ?p ?x}"})->instantiate().getType()), 19);
    EXPECT_EQ(log.texts(ku::log::Level::Error),
              std::vector<std::string>{"The value of the variable city is not a local name: the query is not sent"});
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(ElementRemoteTest, SparqlVariablesNeedADataManager) {
  script(*knowledgeObject, "sparqlQuery", ku::AnyValue(std::vector<std::string>{"row"}));
  // Without a data manager a query with a $ variable is refused without a call, while one with no
  // variables is still sent.
  DlgElementManager noData(nullptr, nullptr, knowledge, ku::AnyObject());
  DlgFunction* query = noData.createFunction("sparql", ItemType::Sparql, "topic");
  query->addArgument(NfaBuilder().build(0, {{pool.own(new DlgWord("select ?x where {rz:$city ?p ?x}"))}}));
  EXPECT_EQ(toCode(query->instantiate().getType()), 19);
  EXPECT_TRUE(calls.empty());
  DlgFunction* plain = noData.createFunction("sparql", ItemType::Sparql, "topic");
  plain->addArgument(NfaBuilder().build(0, {{pool.own(new DlgWord("select ?x where {?s ?p ?x}"))}}));
  EXPECT_EQ(toCode(plain->instantiate().getType()), 1);
}

TEST(SparqlLocalNameTest, PlainNamesOnly) {
  // Letters (non-ASCII too), digits, underscores, hyphens and inner dots pass; a name that is
  // empty, starts with a dot or hyphen, ends with a dot, or holds a space, colon, brace, percent,
  // backslash, quote, hash, newline or angle bracket fails.
  const QList<QPair<QString, bool>> cases = {
      {"Paris", true},   {"New_York", true}, {"Saint-Denis", true}, {"a.b", true},    {"_x", true},
      {"2024", true},    {"Zürich", true},   {"", false},           {"a b", false},   {"a.", false},
      {".a", false},     {"-a", false},      {"a:b", false},        {"a}b", false},   {"a%20b", false},
      {"a\\b", false}, {"a\"b", false},   {"a#b", false},        {"a\nb", false}, {"a>b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DlgSparql::isLocalName(c.first), c.second) << c.first.toStdString();
}

TEST_F(ElementRemoteTest, UserInformationByType) {
  struct Case {
    ku::AnyValue value;
    std::string type;
    int itemType;
    QString text;
  };
  // The getType reply decides: int and string give type 1 with the value's text; true gives type
  // 81 with the argument; false, none and float give 19 with the function name.
  const QList<Case> cases = {{ku::AnyValue(42), "int", 1, "42"},
                             {ku::AnyValue(std::string("Zoé")), "string", 1, "Zoé"},
                             {ku::AnyValue(true), "bool", 81, "age"},
                             {ku::AnyValue(false), "bool", 19, "getUserInfo"},
                             {ku::AnyValue::none(), "string", 19, "getUserInfo"},
                             {ku::AnyValue(1.5), "float", 19, "getUserInfo"}};
  for (const Case& c : cases) {
    script(*userObject, "get", c.value);
    script(*userObject, "getType", ku::AnyValue(c.type));
    const OutputCommand item = function("getUserInfo", 81, {"age"})->instantiate();
    EXPECT_EQ(toCode(item.getType()), c.itemType) << c.type;
    EXPECT_EQ(item.getParameter(0), c.text) << c.type;
  }
  // get receives only the argument, while getType receives the service identifier first.
  EXPECT_EQ(calls[0], "get|age");
  EXPECT_EQ(calls[1], "getType|com.kestrine.userinfo|age");
  script(*userObject, "has", ku::AnyValue(false));
  EXPECT_EQ(toCode(function("hasUserInfo", 82, {"age"})->instantiate().getType()), 19);
}

// A context element always matches and answers type 78 with the topic in reserved1; equality is
// identity, so two elements with the same name and arguments differ.
TEST_F(ElementRemoteTest, ContextIsAPlainCallEqualOnlyToItself) {
  DlgFunction* context = function("context", 78, {"kitchen"});
  DlgFunction* other = function("context", 78, {"kitchen"});
  EXPECT_TRUE(context->match(""));
  EXPECT_EQ(toCode(context->instantiate().getType()), 78);
  EXPECT_EQ(context->instantiate().getReserved1(), "topic");
  EXPECT_TRUE(context->isEqual(context));
  EXPECT_FALSE(context->isEqual(other));
}

}  // namespace
