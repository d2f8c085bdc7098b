// The rule: type and kind names, description, priority, grammar line, activation with its
// listeners, events, nodes and sub-rules, example sentences and answers.
#include "AutomataFixture.h"
#include "RuleFixture.h"
#include "support/LogCapture.h"

#include "core/automata/DfaNode.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/ModelRule.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;
using rztest::RecordingListener;

namespace {

// One table row: numeric type and model codes, which ruleTypeFromCode and modelKindFromCode turn
// into enums, the sub-rule level, an optional concept name, and the text toString must give for
// that combination.
struct DescriptionCase {
  int type;
  int level;
  int model;
  QString concept;
  QString description;
};

// The type prefix depends on type and level: type 4 at level 2 gives "u2" and type 10 at level 3
// gives "c3". The concept and dynamic concept rows add their name after a keyword. Codes 13 and -1
// give an empty prefix, model codes 10, 14 and -1 give an empty model name, and every other field
// is the same in every row.
TEST(RuleTest, DescriptionsAsTheSentenceFilesPrintThem) {
  const QList<DescriptionCase> cases = {
      {2, 0, 4, "", "u model:standard app: topic:greetings lang:enu line:12"},
      {0, 0, 7, "", " model:supertrigger app: topic:greetings lang:enu line:12"},
      {12, 0, 12, "", " model:learning app: topic:greetings lang:enu line:12"},
      {1, 0, 4, "", "su model:standard app: topic:greetings lang:enu line:12"},
      {3, 0, 13, "", "u^private model:interruption app: topic:greetings lang:enu line:12"},
      {4, 2, 9, "", "u2 model:postprocess app: topic:greetings lang:enu line:12"},
      {5, 0, 10, "", "proposal model: app: topic:greetings lang:enu line:12"},
      {6, 0, 4, "colours", "concept colours model:standard app: topic:greetings lang:enu line:12"},
      {7, 0, 4, "names", "dynamic names model:standard app: topic:greetings lang:enu line:12"},
      {8, 0, 5, "", "s model:skin app: topic:greetings lang:enu line:12"},
      {9, 0, 0, "", "description model:garbage app: topic:greetings lang:enu line:12"},
      {10, 3, 6, "", "c3 model:call app: topic:greetings lang:enu line:12"},
      {11, 0, 11, "", "def model:preprocessreplace app: topic:greetings lang:enu line:12"},
      {13, 0, 14, "", " model: app: topic:greetings lang:enu line:12"},
      {-1, 0, -1, "", " model: app: topic:greetings lang:enu line:12"},
  };
  // The fifth constructor argument, 12, is what appears as "line:12". The fourth, 3, shows up
  // nowhere in the text.
  for (const DescriptionCase& c : cases) {
    ModelRule rule(0, "greetings", "enu", 3, 12, ruleTypeFromCode(c.type), c.level, modelKindFromCode(c.model));
    // Called on every row, even with an empty concept. In the rows shown, only types 6 and 7 print
    // a concept word.
    rule.setConceptName(c.concept);
    // Streaming both codes into the failure message tells which row broke.
    EXPECT_EQ(rule.toString(), c.description) << c.type << " " << c.model;
  }
  // The app field stays empty in every row above and is filled only through setApp.
  ModelRule rule(0, "greetings", "enu", 3, 12, RuleType::Trigger, 0, ModelKind::Fallback);
  rule.setApp("kitchen");
  EXPECT_EQ(rule.toString(), "u model:fallback app:kitchen topic:greetings lang:enu line:12");
  // toDescription gives the same fields as a key/value map. The type prefix is under "type" and
  // the line number is the string "12".
  const std::map<std::string, std::string> expected = {{"type", "u"},        {"model", "fallback"},
                                                       {"app", "kitchen"},   {"topic", "greetings"},
                                                       {"lang", "enu"},      {"line", "12"}};
  EXPECT_EQ(rule.toDescription(), expected);
}

// Trigger and super trigger rules have priority 4, and private and proposal rules have 6.
// Sub-rules have 8 at level 1 and 10 at level 2, and type 10 at level 1 also has 8. Focus adds
// exactly one on top of that.
TEST(RuleTest, PriorityByTypeAndLevelAndFocus) {
  const QList<std::tuple<int, int, int>> cases = {
      // type, level, priority
      {2, 0, 4}, {1, 0, 4}, {3, 0, 6}, {5, 0, 6}, {4, 1, 8}, {4, 2, 10}, {10, 1, 8},
  };
  // Switching focus on and then off must bring back the exact base value, so focus does not pile
  // up across calls.
  for (const auto& c : cases) {
    ModelRule rule(0, "t", "enu", 0, 0, ruleTypeFromCode(std::get<0>(c)), std::get<1>(c), ModelKind::Standard);
    EXPECT_EQ(rule.getPriority(), std::get<2>(c)) << std::get<0>(c);
    rule.setFocus(true);
    EXPECT_EQ(rule.getPriority(), std::get<2>(c) + 1);
    rule.setFocus(false);
    EXPECT_EQ(rule.getPriority(), std::get<2>(c));
  }
}

// Sub-rule grammar lines are "<r" id ">:" plus the pattern, wrapped in "<...>" at both ends, plus
// ";\n". An empty pattern gives an empty line, with no prefix at all.
TEST(RuleTest, GrammarLine) {
  ModelRule subRule(3, "t", "enu", 0, 0, RuleType::SubRule, 1, ModelKind::Standard);
  subRule.setGrammar("hello [<...>] world");
  // Trace: "hello [<...>] world" loses its brackets but keeps a double blank before the optional
  // marker. The outer "<...>" pair is then added because this is a sub-rule.
  EXPECT_EQ(subRule.getGrammar(), "<r3>:<...>hello  <...> world<...>;\n");
  subRule.setGrammar("");
  EXPECT_EQ(subRule.getGrammar(), "");

  ModelRule trigger(5, "t", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  trigger.setGrammar("hello");
  EXPECT_EQ(trigger.getGrammar(), "<r5>:hello;\n");
  // The super trigger model keeps the trigger's line unchanged.
  trigger.setModel(ModelKind::SuperTrigger);
  EXPECT_EQ(trigger.getGrammar(), "<r5>:hello;\n");
  // These six model codes blank the line of an otherwise identical trigger, so the line depends on
  // the model as well as the rule type.
  for (int kind : {0, 1, 5, 6, 8, 12}) {
    trigger.setModel(modelKindFromCode(kind));
    EXPECT_EQ(trigger.getGrammar(), "") << kind;
  }

  // The character language is registered only while setGrammar runs and is gone before getGrammar.
  // The blank-free result therefore shows that the spacing is fixed when the grammar is set.
  RZ::Dialog::Tokenizer::addCharacterLanguage("jpj");
  ModelRule japanese(8, "t", "jpj", 0, 0, RuleType::SubRule, 1, ModelKind::Standard);
  japanese.setGrammar("hello [<...>] world");
  RZ::Dialog::Tokenizer::removeCharacterLanguage("jpj");
  EXPECT_EQ(japanese.getGrammar(), "<r8>:<...>hello<...>world<...>;\n");

  // A concept rule gives a line only while it is marked used, and unmarking hides the line again.
  ModelRule concept(6, "t", "enu", 0, 0, RuleType::Concept, 0, ModelKind::Standard);
  concept.setGrammar("red | blue");
  EXPECT_EQ(concept.getGrammar(), "");
  concept.markUsed();
  EXPECT_EQ(concept.getGrammar(), "<r6>:red | blue;\n");
  concept.unmarkUsed();
  EXPECT_EQ(concept.getGrammar(), "");

  // A dynamic concept takes its grammar name from setDynamicConcept. Its line is a slot reference
  // with no "<r7>:" prefix.
  ModelRule dynamic(7, "t", "enu", 0, 0, RuleType::DynamicConcept, 0, ModelKind::Standard);
  dynamic.setDynamicConcept("names");
  EXPECT_EQ(dynamic.getGrammarName(), "names");
  EXPECT_EQ(dynamic.getGrammar(), "!slot<names>;\n");
}

// The label is the topic plus " sub", even for a trigger. Once the rule is a child, the parent's
// id is added as " r7".
TEST(RuleTest, ActivationLabel) {
  ModelRule rule(8, "greetings", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  EXPECT_EQ(rule.getActivationLabel(), "greetings sub");
  ModelRule parent(7, "greetings", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  // addSubRule also records the parent id in the child.
  parent.addSubRule(&rule);
  EXPECT_EQ(rule.getParentId(), 7);
  EXPECT_EQ(rule.getActivationLabel(), "greetings sub r7");
}

// Of types 0 to 8, only 6 and 7 start active. Every constructed rule starts loaded with parent id
// -1.
TEST(RuleTest, StartingStates) {
  for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
    ModelRule rule(0, "t", "enu", 0, 0, ruleTypeFromCode(type), 0, ModelKind::Standard);
    EXPECT_EQ(rule.isActive(), type == 6 || type == 7) << type;
    EXPECT_TRUE(rule.isLoaded());
    EXPECT_EQ(rule.getParentId(), -1);
  }
  // The passive trigger flag is static. With it set, types 1, 2 and 5 start active but type 3 does
  // not. It is cleared again at once so that later rules are not affected.
  ModelRule::setPassiveTriggerRules(true);
  for (int type : {1, 2, 3, 5}) {
    ModelRule rule(0, "t", "enu", 0, 0, ruleTypeFromCode(type), 0, ModelKind::Standard);
    EXPECT_EQ(rule.isActive(), type != 3) << type;
  }
  ModelRule::setPassiveTriggerRules(false);
  // A default-constructed rule differs from the others by starting with parent id 0.
  ModelRule loaded;
  EXPECT_EQ(loaded.getParentId(), 0);
  EXPECT_TRUE(loaded.isLoaded());
  // createFake gives an active standard trigger with topic and language "fake" and line -1.
  std::unique_ptr<ModelRule> fake(ModelRule::createFake(9));
  EXPECT_TRUE(fake->isActive());
  EXPECT_EQ(fake->toString(), "u model:standard app: topic:fake lang:fake line:-1");
}

TEST(RuleTest, ActivationReachesEventsListenersNodesAndSubRules) {
  rztest::EventStub event("e");
  RecordingListener listener;
  DfaNode node;
  ModelRule rule(2, "topic", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  ModelRule subRule(3, "topic", "enu", 0, 0, RuleType::SubRule, 1, ModelKind::Standard);
  rule.addSubRule(&subRule);
  rule.addEvent(&event);
  rule.addActivationListener(&listener);
  // Null listeners and null nodes are accepted here, and activation later passes over them.
  rule.addActivationListener(nullptr);
  rule.addDfaNode(&node);
  rule.addDfaNode(nullptr);
  // Before the first activation, nothing has been subscribed, heard or counted.
  EXPECT_TRUE(event.subscriptions.isEmpty());
  EXPECT_TRUE(listener.heard.isEmpty());
  EXPECT_FALSE(node.isActive());

  rule.setActive(true);
  // The second call changes nothing, so the event, the listener and the node each hear about it
  // only once.
  rule.setActive(true);  // no change: nobody hears it twice
  // The sub-rule has no listener of its own, so switching it on adds nothing to listener.heard.
  subRule.setActive(true);
  EXPECT_EQ(event.subscriptions, (QList<QPair<bool, QString>>{{true, "topic"}}));
  // The listener gets the on/off flag, the rule's activation label and its id.
  EXPECT_EQ(listener.heard, QList<RecordingListener::Heard>{RecordingListener::Heard(true, "topic sub", 2)});
  EXPECT_TRUE(node.isActive());

  // An already active rule tells a new listener, counts itself on a new node, subscribes a new
  // event at once.
  RecordingListener late;
  // A listener added to a rule that is already on is told right away.
  rule.addActivationListener(&late);
  EXPECT_EQ(late.heard.size(), 1);
  DfaNode lateNode;
  rule.addDfaNode(&lateNode);
  EXPECT_TRUE(lateNode.isActive());

  // Switching the parent off also switches its sub-rule off, releases the node, unsubscribes the
  // event and tells the listener.
  rule.setActive(false);
  EXPECT_FALSE(subRule.isActive());
  EXPECT_FALSE(node.isActive());
  EXPECT_EQ(event.subscriptions.last(), qMakePair(false, QString("topic")));
  EXPECT_EQ(listener.heard.last(), RecordingListener::Heard(false, "topic sub", 2));

  // Going off while already off still reaches the sub-rules.
  subRule.setActive(true);
  // The rule is already off. Its sub-rule is still switched off, but the listener hears nothing
  // new and keeps its two entries.
  rule.setActive(false);
  EXPECT_FALSE(subRule.isActive());
  EXPECT_EQ(listener.heard.size(), 2);
}

// unload clears the loaded flag and switches off the rule and its sub-rules. The sub-rule can
// still be switched on by itself afterwards.
TEST(RuleTest, UnloadedRuleRefusesActivation) {
  RecordingListener listener;
  DfaNode node;
  ModelRule rule(4, "topic", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  ModelRule subRule(5, "topic", "enu", 0, 0, RuleType::SubRule, 1, ModelKind::Standard);
  rule.addSubRule(&subRule);
  rule.addActivationListener(&listener);
  rule.addDfaNode(&node);
  rule.setActive(true);
  subRule.setActive(true);
  rule.unload();
  EXPECT_FALSE(rule.isLoaded());
  EXPECT_FALSE(rule.isActive());
  EXPECT_FALSE(subRule.isActive());
  subRule.setActive(true);
  // The priority is set before the refused activation to show that the refusal leaves it alone.
  rule.setPriority(0);
  const int heard = listener.heard.size();

  rztest::LogCapture log;
  // The refusal touches nothing. The rule stays off, the listener and the node are not told, the
  // sub-rule stays on, the priority stays 0, and two warnings are logged.
  rule.setActive(true);
  EXPECT_FALSE(rule.isActive());
  EXPECT_EQ(listener.heard.size(), heard);
  EXPECT_FALSE(node.isActive());
  EXPECT_TRUE(subRule.isActive());
  EXPECT_EQ(rule.getPriority(), 0);
  EXPECT_EQ(log.texts(ku::log::Level::Warning),
            (std::vector<std::string>{"Rule 4is unloaded", "You are not allowed to reactivate an unloaded rule"}));
}

// generateSentences appends one sentence per path of the input pattern. Without a pattern it
// appends nothing.
TEST(RuleTest, GeneratedSentencesWithLimits) {
  rztest::ElementPool pool;
  ModelRule rule(0, "topic", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  QStringList none;
  rule.generateSentences(none, -1);  // no input pattern
  EXPECT_TRUE(none.isEmpty());
  rule.setNfa(rztest::buildPattern(pool, "[ a b c d e ]"));
  // The five alternatives make five lexicon entries.
  EXPECT_EQ(rule.getLexicon().size(), 5);
  // Pairs of limit and expected count: 3 gives 3, while -1 and 0 both mean no limit and give all
  // 5. There are never any duplicates.
  for (const auto& limit : {std::make_pair(3, 3), std::make_pair(-1, 5), std::make_pair(0, 5)}) {
    QStringList sentences;
    rule.generateSentences(sentences, limit.first);
    EXPECT_EQ(sentences.size(), limit.second) << limit.first;
    EXPECT_EQ(sentences.removeDuplicates(), 0);
  }
  std::vector<std::string> collected;
  // collectSentences gives all five paths as std::string.
  rule.collectSentences(collected);
  EXPECT_EQ(collected.size(), 5u);
  rule.setRepeat();
  // The list is still empty here, so after setRepeat this call adds nothing.
  rule.generateSentences(none, -1);
  EXPECT_TRUE(none.isEmpty());
}

// Paths that give no word (an event alone) come out of the shuffled enumeration anywhere; they
// are passed over without counting, so every worded sentence is still produced and the limit
// counts worded sentences only.
TEST(RuleTest, EventOnlyAlternativesLoseNoSentence) {
  rztest::ElementPool pool;
  QList<rztest::EventStub*> events;
  QList<QList<DlgElement*>> alternatives;
  // Each word alternative is followed by an alternative made of an event alone. That gives ten
  // paths, five of which have no word.
  for (const char* word : {"a", "b", "c", "d", "e"}) {
    alternatives.append({pool.word(word)});
    events.append(pool.own(new rztest::EventStub(QString("event") + word)));
    alternatives.append({events.last()});
  }
  ModelRule rule(0, "topic", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  rule.setNfa(NfaBuilder().build(0, alternatives));
  QStringList all;
  rule.generateSentences(all, -1);
  // The enumeration is shuffled, so the result is sorted before it is compared.
  all.sort();
  EXPECT_EQ(all, (QStringList{"a", "b", "c", "d", "e"}));
  QStringList limited;
  // A limit of 4 still yields 4 sentences even though the event-only paths are mixed in.
  rule.generateSentences(limited, 4);
  EXPECT_EQ(limited.size(), 4);
}

TEST(RuleTest, AnswersAndPaths) {
  rztest::ElementPool pool;
  ModelRule rule(0, "topic", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  QList<OutputCommand> items;
  // With no output pattern, nextOutput returns false but still appends one item of code 10 that
  // carries the topic as its parameter.
  EXPECT_FALSE(rule.nextOutput(items));  // no answer
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(toCode(items[0].getType()), 10);
  EXPECT_EQ(items[0].getParameters(), QStringList{"topic"});
  EXPECT_EQ(rule.outputToString(), "");

  // Once an output pattern is set, nextOutput succeeds and its last item has code 42.
  rule.setOutputNfa(rztest::buildPattern(pool, "[ hi hello ]"));
  items.clear();
  EXPECT_TRUE(rule.nextOutput(items));
  EXPECT_EQ(toCode(items.last().getType()), 42);
  EXPECT_NE(rule.outputToString(), "");

  // "good [ morning evening ]" has two input paths.
  rule.setNfa(rztest::buildPattern(pool, "good [ morning evening ]"));
  QList<QList<DlgElement*>> inputPaths;
  rule.getInputPaths(inputPaths);
  EXPECT_EQ(inputPaths.size(), 2);
  // resetOutput is called before enumerating the two paths of the output pattern "[ hi hello ]".
  rule.resetOutput();
  QList<QList<DlgElement*>> outputPaths;
  rule.getOutputPaths(outputPaths);
  EXPECT_EQ(outputPaths.size(), 2);
}

}  // namespace
