// The model builder: model kinds, marks, grammar text, concepts across topics (undefined, broken,
// used marks, dynamic definitions, definitions that would refer to themselves), function
// parameters, and the reset after a failed load.
#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/elements/DlgConcept.h"
#include "model/ModelFixture.h"
#include "model/ModelTestScripts.h"
#include "support/LogCapture.h"

using namespace RZ::Dialog;
using rztest::instruction;

namespace {

// Builds the text that tryLoad and run hand back for an RZDialog error: a tab, the method name,
// "::RZDialog", a newline, a tab, then the description. For example, errorText("getConcept", "x")
// gives "\tgetConcept::RZDialog\n\tx".
std::string errorText(const std::string& method, const std::string& description) {
  return "\t" + method + "::RZDialog\n\t" + description;
}

// Rule ids count across every load of one fixture, so a later topic's rules continue after the
// earlier ones. In the first test, b's only rule is id 2.
ModelRule* rule(rztest::ModelFixture& model, int id) { return model.rules->get(id); }

TEST(ModelBuilder, ModelKindsFollowTheTopicAndTheRuleType) {
  rztest::ModelFixture model;
  model.load("a_enu.top",
             "topic: ~a()\nlanguage: enu\nrecover:\nu:(hi) hello\nsu:(yo) hey\n");
  model.load("b_enu.top", "topic: ~b()\nlanguage: enu\nu:(hi) hello\n");
  // Rule 0 is a's u: after recover:, rule 1 is a's su:, and rule 2 is b's u:. recover: changes the
  // kind of the trigger that follows it, while su: sets SuperTrigger by itself.
  EXPECT_EQ(rule(model, 0)->getModel(), ModelKind::Recover);
  EXPECT_EQ(rule(model, 1)->getModel(), ModelKind::SuperTrigger);
  EXPECT_EQ(rule(model, 2)->getModel(), ModelKind::Standard);
}

TEST(ModelBuilder, StoreTagsOneElementAndRepeatOneGroup) {
  rztest::ModelFixture model;
  // STORE applies only to the next element (a, not b). REPEAT applies only to the next or-group
  // ([c d], not [e]).
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("TRIGGER", "u:"),
             instruction("STORE", "STORE"), instruction("word", "a"), instruction("word", "b"),
             instruction("REPEAT", "REPEAT"), instruction("RULEORBEGIN", "["), instruction("word", "c"),
             instruction("word", "d"), instruction("RULEOREND", "]"), instruction("RULEORBEGIN", "["),
             instruction("word", "e"), instruction("RULEOREND", "]"), instruction("ANSWER", ""),
             instruction("endTopic", "t")});
  // The repeated group is written as !repeat(c |d,1,10), and the group after it stays a plain (e).
  EXPECT_EQ(rule(model, 0)->getGrammar(), "<r0>:a b !repeat(c |d,1,10)(e);\n");
  const std::string automaton = rule(model, 0)->getNfa()->toString(true);
  // 29 is the length of the two expected edges together: 16 for "0 --(a[1])--> 1\n" and 13 for "1
  // --(b)--> 2\n". The [1] on a is the capture mark that b must not get.
  EXPECT_EQ(automaton.substr(0, 29), "0 --(a[1])--> 1\n1 --(b)--> 2\n") << "only the first word is a capture";
  QStringList sentences;
  rule(model, 0)->generateSentences(sentences, -1);
  EXPECT_TRUE(sentences.isEmpty()) << "a repeated rule gives no example sentences";
}

TEST(ModelBuilder, AlternativesThenWordGiveGrammarAndSentences) {
  rztest::ModelFixture model;
  // ACTIVATE and its parameter come after ANSWER, so they sit on the output side. Only [a b] c
  // reaches the grammar.
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("TRIGGER", "u:"),
             instruction("RULEORBEGIN", "["), instruction("word", "a"), instruction("word", "b"),
             instruction("RULEOREND", "]"), instruction("word", "c"), instruction("ANSWER", ""),
             instruction("ACTIVATE"), instruction("PARAMETERBEGIN", "("), instruction("word", "x"),
             instruction("PARAMETEREND", ")"), instruction("endTopic", "t")});
  EXPECT_EQ(rule(model, 0)->getGrammar(), "<r0>:(a |b) c;\n");
  // Each alternative is followed by c, which gives 2 × 1 = 2 sentences.
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 0)), QSet<QString>({"a c", "b c"}));
}

TEST(ModelBuilder, ProposalTextStaysOneToken) {
  rztest::ModelFixture model;
  // The same three-word text comes as one word instruction on both sides. The proposal (rule 0)
  // keeps it as one element, while the trigger (rule 1) splits it into three.
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("PROPOSAL", "proposal:"),
             instruction("word", "how are you"), instruction("TRIGGER", "u:"), instruction("word", "how are you"),
             instruction("ANSWER", ""), instruction("endTopic", "t")});
  QList<QList<DlgElement*>> proposal, trigger;
  rule(model, 0)->getOutputPaths(proposal);
  rule(model, 1)->getInputPaths(trigger);
  ASSERT_EQ(proposal.size(), 1);
  ASSERT_EQ(proposal[0].size(), 1);
  EXPECT_EQ(proposal[0][0]->getText(), "how are you");
  ASSERT_EQ(trigger.size(), 1);
  EXPECT_EQ(trigger[0].size(), 3);
}

TEST(ModelBuilder, TopicWithoutRulesLeavesThePreviousTopicAlone) {
  rztest::ModelFixture model;
  model.load("a_enu.top", "topic: ~a()\nlanguage: enu\nu:(hi) hello\n");
  // b has no rules, so the fixture still holds only rule 0 from a. Its sentence and its single
  // answer path must survive b's load.
  model.load("b_enu.top", "topic: ~b()\nlanguage: enu\n");
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 0)), QSet<QString>({"hi"}));
  QList<QList<DlgElement*>> answer;
  rule(model, 0)->getOutputPaths(answer);
  EXPECT_EQ(answer.size(), 1);
}

// Concepts across topics.

TEST(ModelBuilder, UndefinedConceptBreaksTheTopicUntilItLoadsAgain) {
  rztest::ModelFixture model;
  // a fails on ~missing, which has no definition yet. Its own concept mine then belongs to a
  // broken topic.
  const std::string a = "topic: ~a()\nlanguage: enu\nconcept:(mine) [x y]\nu:(~missing) hello\n";
  EXPECT_EQ(model.tryLoad("a_enu.top", a), errorText("getConcept", "Cannot find concept missing in language enu"));
  EXPECT_EQ(model.builder->getBrokenTopics(), QSet<QString>({"a"}));

  // b defines missing, so b loads. c uses mine, but mine comes from broken a, so getConceptRule
  // refuses it.
  EXPECT_EQ(model.tryLoad("b_enu.top", "topic: ~b()\nlanguage: enu\nconcept:(missing) [m]\nu:(~missing) hi\n"), "");
  EXPECT_EQ(model.tryLoad("c_enu.top", "topic: ~c()\nlanguage: enu\nu:(~mine) hello\n"),
            errorText("getConceptRule", "Cannot use concept mine in language enu defined in topic a which is broken"));

  // Reloading a now finds missing in b's definition. a leaves the broken set, and c can use mine.
  EXPECT_EQ(model.tryLoad("a_enu.top", a), "");
  EXPECT_TRUE(model.builder->getBrokenTopics().isEmpty());
  EXPECT_EQ(model.tryLoad("c_enu.top", "topic: ~c()\nlanguage: enu\nu:(~mine) hello\n"), "");
}

TEST(ModelBuilder, ConceptThatNoRuleDefinesIsDroppedWithAnErrorLine) {
  rztest::ModelFixture model;
  // Asking the element store for ghost before any load makes the name known without any defining
  // rule. The load then logs one error instead of failing with "Cannot find", and the rule's
  // sentences keep only robot.
  model.elements->getConcept("ghost", "enu");
  rztest::LogCapture log;
  model.load("t_enu.top", "topic: ~t()\nlanguage: enu\nu:(~ghost robot) hello\n");
  const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "the concept ghost in enu is undefined");
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 0)), QSet<QString>({"robot"}));
}

TEST(ModelBuilder, AReferenceToARefusedConceptEndsTheLoadAsAnUnknownConceptDoes) {
  struct Case {
    const char* title;
    const char* lexicon;  // concepts loaded first
    const char* name;     // the concept the rule refers to
  };
  // In the second case, r's only definition holds r inside a quoted phrase. In the third case, s
  // refers to itself in the lexicon topic. Both cases then fail exactly as a name never defined
  // does.
  const QList<Case> cases = {
      {"unknown concept", "", "nosuch"},
      {"concept whose only definition reaches itself", "concept:(r) [a \"a ~r\"]\n", "r"},
      {"refused in another topic", "concept:(s) [b ~s]\n", "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    rztest::ModelFixture model;
    model.load("lexicon_enu.top", std::string("topic: ~lexicon()\nlanguage: enu\n") + c.lexicon);
    // The rule count after the lexicon. Everything t adds is measured from here.
    const int first = model.rules->getCount();
    const std::string script = std::string("topic: ~t()\nlanguage: enu\nu:(~") + c.name + " z) ok\nu:(z) other\n";
    EXPECT_EQ(model.tryLoad("t_enu.top", script),
              errorText("getConcept", std::string("Cannot find concept ") + c.name + " in language enu"));
    EXPECT_TRUE(model.builder->getBrokenTopics().contains("t"));
    // Only t's first rule is created. The load stops there, so u:(z) other is never built.
    ASSERT_EQ(model.rules->getCount(), first + 1) << "the load ends at the rule";
    EXPECT_TRUE(rztest::ModelFixture::sentences(rule(model, first)).isEmpty()) << "\"z\" alone is not its sentence";
  }
}

TEST(ModelBuilder, ReferencesMarkTheConceptAndWhatItRefersTo) {
  struct Case {
    const char* title;
    const char* rules;
    bool used;
  };
  // In the lexicon, y is rule 0 and x is rule 1, and x refers to y. Only a reference from a
  // standard trigger's input marks x, and through x it marks y. Answers and Recover triggers leave
  // both unmarked.
  const QList<Case> cases = {
      {"input of a trigger", "u:(~x) hello\n", true},
      {"answer of a trigger", "u:(hello) ~x\n", false},
      {"trigger after recover", "recover:\nu:(~x) hello\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    rztest::ModelFixture model;
    model.load("lexicon_enu.top", "topic: ~lexicon()\nlanguage: enu\nconcept:(y) [b]\nconcept:(x) [a ~y]\n");
    model.load("t_enu.top", std::string("topic: ~t()\nlanguage: enu\n") + c.rules);
    EXPECT_EQ(rule(model, 0)->isUsed(), c.used) << "y";
    EXPECT_EQ(rule(model, 1)->isUsed(), c.used) << "x";
  }
}

TEST(ModelBuilder, EmptyConceptIsNotMarkedUnlessDynamic) {
  rztest::ModelFixture model;
  // The word after CONCEPT is the concept's name, and ANSWER follows at once, so nothing is empty
  // of words except the definition. The ids are nothing 0, slot 1 and the trigger 2.
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("CONCEPT", "concept:"),
             instruction("word", "nothing"), instruction("ANSWER", ""), instruction("CONCEPTDYNAMIC", "slot"),
             instruction("TRIGGER", "u:"), instruction("wordConcept", "nothing"), instruction("wordConcept", "slot"),
             instruction("ANSWER", ""), instruction("endTopic", "t")});
  ASSERT_EQ(model.rules->getCount(), 3);
  EXPECT_FALSE(rule(model, 0)->isUsed());
  EXPECT_TRUE(rule(model, 1)->isUsed());
  EXPECT_EQ(model.rules->getCurrentTree()->getDynamicConcepts(), QSet<QString>({"slot"}));
}

TEST(ModelBuilder, SecondDynamicDefinitionTakesOver) {
  rztest::ModelFixture model;
  // The ids are the first dynamic slot 0, the trigger 1, and the second dynamic slot 2. The
  // concept points at the later definition, and the earlier one is left unused.
  model.load("t_enu.top", "topic: ~t()\nlanguage: enu\ndynamic: slot\nu:(~slot) hi\ndynamic: slot\n");
  EXPECT_FALSE(rule(model, 0)->isUsed());
  EXPECT_EQ(model.elements->getConcept("slot", "enu")->getRuleId(), 2);
  // A dynamic definition's grammar has no <rN>: head. It names the slot in the form !slot<slot>.
  EXPECT_EQ(rule(model, 2)->getGrammar(), "!slot<slot>;\n");
}

TEST(ModelBuilder, StandardDefinitionOfADynamicConceptIsRefused) {
  rztest::ModelFixture model;
  const std::string error = model.tryLoad("t_enu.top", "topic: ~t()\nlanguage: enu\ndynamic: slot\nconcept:(slot) [a]\n");
  // Only the message is searched, because the returned error also carries the method prefix.
  EXPECT_NE(error.find("You are redefining a dynamic concept as a standard concept"), std::string::npos);
  EXPECT_TRUE(model.elements->getConcept("slot", "enu")->isType(ElementKind::Dynamic));
}

TEST(ModelBuilder, ConceptDefinitionsThatReachThemselvesAreRefusedAlone) {
  struct Case {
    const char* title;
    const char* lexicon;
    const char* expected;  // the error line up to " of <path> is refused"
    const char* name;      // the refused concept
    int keptRule;          // its rule id afterwards: the earlier definition, or -1
  };
  const QList<Case> cases = {
      {"directly", "concept:(a) [x ~a]\n",
       "Concept a in language enu refers to itself through concept a: its definition at line 3", "a", -1},
      {"through a redefinition", "concept:(b) [y]\nconcept:(a) [x ~b]\nconcept:(b) [z ~a]\n",
       "Concept b in language enu refers to itself through concept a: its definition at line 5", "b", 0},
      {"through a concept redefined later",
       "concept:(c) [w]\nconcept:(a) [x ~c]\nconcept:(f) [v]\nconcept:(c) [~f]\nconcept:(f) [~a]\n",
       "Concept f in language enu refers to itself through concept a: its definition at line 7", "f", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    rztest::ModelFixture model;
    rztest::LogCapture log;
    model.load("lexicon_enu.top", std::string("topic: ~lexicon()\nlanguage: enu\n") + c.lexicon);
    // A refusal logs exactly one error line. That line ends with the lexicon's full path and " is
    // refused".
    EXPECT_EQ(log.texts(ku::log::Level::Error),
              std::vector<std::string>{std::string(c.expected) + " of " + model.folder.file("lexicon_enu.top") +
                                       " is refused"});
    EXPECT_EQ(model.elements->getConcept(c.name, "enu")->getRuleId(), c.keptRule);
  }
}

TEST(ModelBuilder, ALoopingConceptLeavesTheOtherConceptsOfItsLexicon) {
  rztest::ModelFixture model;
  rztest::LogCapture log;
  // The ids are good 0, loop 1, nice 2, and robot's trigger 3.
  model.load("lexicon_enu.top",
             "topic: ~lexicon()\nlanguage: enu\nconcept:(good) [fine great]\nconcept:(loop) [x ~loop]\n"
             "concept:(nice) [lovely]\n");
  model.load("robot_enu.top", "topic: ~robot()\nlanguage: enu\nu:(~good ~nice) ok\n");
  // good's two words times nice's one word give two sentences. The refused loop does not stop its
  // neighbours from loading.
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 3)), QSet<QString>({"fine lovely", "great lovely"}));
  EXPECT_TRUE(rztest::ModelFixture::sentences(rule(model, 1)).isEmpty()) << "the refused definition lists nothing";
  EXPECT_TRUE(log.contains("Concept loop in language enu refers to itself"));
}

TEST(ModelBuilder, AConceptRedefinedInAnotherTopicOutlivesTheFirstTopic) {
  rztest::ModelFixture model;
  // The ids are a's c 0, a's trigger 1, b's c 2, and b's trigger 3.
  model.load("a_enu.top", "topic: ~a()\nlanguage: enu\nconcept:(c) [x \"y w\"]\nu:(~c) ok\n");
  model.load("b_enu.top", "topic: ~b()\nlanguage: enu\nconcept:(c) [z]\nu:(hi ~c) yes\n");
  model.rules->getTree("enu", "a")->unload();  // switches off the first definition's rule
  ModelRule* definition = rule(model, 2);
  const DfaNode* root = model.elements->getConcept("c", "enu")->getDfa().getRoot();
  // With a unloaded, the concept's automaton root is switched on and off with b's definition rule
  // alone. The loop ends on true, so rule 2 is active for the sentence checks.
  for (bool on : {false, true, false, true}) {
    definition->setActive(on);
    EXPECT_EQ(root->isActive(), on);
  }
  // Both triggers now see only b's word z. a's x and "y w" are gone, even from a's own trigger.
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 1)), QSet<QString>({"z"}));
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 3)), QSet<QString>({"hi z"}));
}

TEST(ModelBuilder, ConceptsSharingAWordListAreNotALoop) {
  rztest::ModelFixture model;
  // z reaches y twice, once directly and once through x, and x names y twice. Reaching a concept
  // twice is not a loop, so z (rule 2) still yields b.
  model.load("lexicon_enu.top",
             "topic: ~lexicon()\nlanguage: enu\nconcept:(y) [b]\nconcept:(x) [~y ~y]\nconcept:(z) [~x ~y]\n");
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 2)), QSet<QString>({"b"}));
}

TEST(ModelBuilder, ConceptsUsingTheLevelBelowSeveralTimesReferToEachConceptOnce) {
  const int depth = 20;
  rztest::ModelFixture model;
  model.load("doubling_enu.top", rztest::doublingScript(depth));
  // The ids are one concept per level from 0 to depth, then one trigger.
  ASSERT_EQ(model.rules->getCount(), depth + 2);
  QList<ModelRule*> below;
  for (int level = 0; level <= depth; ++level) {
    // QList equality checks order, so level n must list exactly levels 0 to n-1 in id order. That
    // means one entry per concept, not one per path, which would double at each level.
    EXPECT_EQ(rule(model, level)->getReferencedConcepts(), below) << "c" << level;
    EXPECT_TRUE(rule(model, level)->isUsed()) << "c" << level;
    below.append(rule(model, level));
  }
  // With depth 20, the trigger is r21 and refers only to the top level r20.
  EXPECT_EQ(rule(model, depth + 1)->getGrammar(), "<r21>:<r20> z;\n");
}

// Function parameters and the reset after a failed load.

TEST(ModelBuilder, ParameterOpensItsOwnAutomatonWithoutGrammarText) {
  rztest::ModelFixture model;
  // The run stops with the parameter still open, so the builder's state inside a parameter can be
  // seen.
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("TRIGGER", "u:"),
             instruction("word", "go"), instruction("ACTIVATE"), instruction("PARAMETERBEGIN", "("),
             instruction("word", "two words")});
  EXPECT_TRUE(model.builder->takesWordsWhole());
  EXPECT_EQ(model.builder->getFunctionDepth(), 1);
  model.run({instruction("PARAMETEREND", ")"), instruction("ANSWER", ""), instruction("endTopic", "t")});
  EXPECT_FALSE(model.builder->takesWordsWhole());
  EXPECT_EQ(model.builder->getFunctionDepth(), 0);
  // Words inside the parameter never reach the grammar text.
  EXPECT_EQ(rule(model, 0)->getGrammar(), "<r0>:go;\n");
}

TEST(ModelBuilder, ArgumentsWithoutAFunctionAreErrors) {
  struct Case {
    const char* title;
    QList<Instruction> instructions;
    const char* expected;
  };
  // Each case's instructions are added after the trigger's ANSWER, so they sit on the output side.
  // A closed parameter and a separator give one message. An argument with no open function, or one
  // given after the function's parameter has closed, gives the other.
  const QList<Case> cases = {
      {"closing bracket without a parameter", {instruction("PARAMETEREND", ")")},
       "\tendParameter::RZDialog\n\tA parameter was closed but none is open"},
      {"separator without a parameter", {instruction("SEPARATOR", ",")},
       "\tendParameter::RZDialog\n\tA parameter was closed but none is open"},
      {"parameter without a function", {instruction("PARAMETERBEGIN", "("), instruction("PARAMETEREND", ")")},
       "\tendParameter::RZDialog\n\tAn argument was given outside of any function call"},
      {"a second close after the function ended",
       {instruction("ACTIVATE"), instruction("PARAMETERBEGIN", "("), instruction("PARAMETEREND", ")"),
        instruction("PARAMETERBEGIN", "("), instruction("PARAMETEREND", ")")},
       "\tendParameter::RZDialog\n\tAn argument was given outside of any function call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    rztest::ModelFixture model;
    QList<Instruction> list{instruction("newTopic", "t"), instruction("LANGUAGE", "enu"), instruction("TRIGGER", "u:"),
                            instruction("ANSWER", "")};
    EXPECT_EQ(model.run(list << c.instructions), c.expected);
  }
  rztest::ModelFixture model;
  // With no topic open at all, the builder throws instead of returning error text.
  EXPECT_THROW(model.builder->addArgument("x"), RZError);
}

TEST(ModelBuilder, ResetDropsWhatAFailedLoadLeftOpen) {
  rztest::ModelFixture model;
  // The load stops inside a STORE on the answer side, and the missing concept leaves one function
  // level open.
  const std::string error =
      model.run({instruction("newTopic", "a"), instruction("LANGUAGE", "enu"), instruction("TRIGGER", "u:"),
                 instruction("word", "hi"), instruction("ANSWER", ""), instruction("STORE", "STORE"),
                 instruction("affectation", "name"), instruction("wordConcept", "missing")});
  EXPECT_EQ(error, errorText("getConcept", "Cannot find concept missing in language enu"));
  EXPECT_EQ(model.builder->getFunctionDepth(), 1);
  EXPECT_TRUE(model.builder->takesWordsWhole());

  // reset clears the open level, the whole-word mode and the answer side. The set of broken topics
  // is kept.
  model.builder->reset();
  EXPECT_EQ(model.builder->getFunctionDepth(), 0);
  EXPECT_FALSE(model.builder->takesWordsWhole());
  EXPECT_TRUE(model.builder->isInputSide());
  EXPECT_EQ(model.builder->getBrokenTopics(), QSet<QString>({"a"}));

  model.load("b_enu.top", "topic: ~b()\nlanguage: enu\nu:(hello robot) hi\n");
  QList<QList<DlgElement*>> failedAnswer;
  // Rule 0 is a's half-built rule, and it gets no answer paths.
  rule(model, 0)->getOutputPaths(failedAnswer);
  EXPECT_TRUE(failedAnswer.isEmpty()) << "the half-built answer is not handed to the failed rule";
  EXPECT_EQ(rztest::ModelFixture::sentences(rule(model, 1)), QSet<QString>({"hello robot"}));
  EXPECT_EQ(rule(model, 1)->getGrammar(), "<r1>:hello robot;\n");
  // 16 is the length of "0 --(hello)--> 1". A STORE left over from a's load would show here as [n]
  // after hello.
  EXPECT_EQ(rule(model, 1)->getNfa()->toString(true).substr(0, 16), "0 --(hello)--> 1") << "no capture left over";
}

TEST(ModelBuilder, ScriptFunctionCallsEachGetTheirOwnElement) {
  rztest::ModelFixture model;
  // The definition of greet is rule 0 and the trigger is rule 1. The two calls each need their own
  // element even though they name the same function.
  model.run({instruction("newTopic", "t"), instruction("LANGUAGE", "enu"),
             Instruction("definedFunction", QStringList({"greet", "who"}), 1, 1), instruction("ANSWER", ""),
             instruction("word", "hello"), instruction("TRIGGER", "u:"), instruction("word", "hi"),
             instruction("ANSWER", ""), instruction("usedFunction", "greet"), instruction("PARAMETERBEGIN", "("),
             instruction("word", "bob"), instruction("PARAMETEREND", ")"), instruction("usedFunction", "greet"),
             instruction("PARAMETERBEGIN", "("), instruction("word", "ann"), instruction("PARAMETEREND", ")"),
             instruction("endTopic", "t")});
  QList<QList<DlgElement*>> answer;
  rule(model, 1)->getOutputPaths(answer);
  ASSERT_EQ(answer.size(), 1);
  ASSERT_EQ(answer[0].size(), 2);
  EXPECT_NE(answer[0][0], answer[0][1]);
  // Calling an unknown function on the same fixture fails in getFunctor.
  EXPECT_EQ(model.run({instruction("usedFunction", "unknown")}), "\tgetFunctor::RZDialog\n\tFunction unknown was not defined");
}

}  // namespace
