// Determinisation, the DFA's walks and printed forms, registration with rules, and the fixed
// order in which several rules are joined.
#include "AutomataFixture.h"
#include "support/LogCapture.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaDisplayer.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/DfaLinkTable.h"
#include "core/automata/DfaNode.h"
#include "core/automata/DfaVisitor.h"
#include "core/automata/OwnedDfa.h"
#include "core/automata/OwnedNfa.h"
#include "core/elements/DlgNumber.h"
#include "core/elements/DlgOpen.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <future>
#include <stdexcept>

using namespace RZ::Dialog;
using rztest::ElementPool;

namespace {

class Counter : public DfaVisitor {
public:
  // Each visited node is appended in visit order, so the list's size counts the visits and its
  // last entry is the node reached last.
  void visit(DfaNode* node) override { visits.append(node); }
  QList<DfaNode*> visits;
};

/// Two rules "a b" and "a c" of one topic, in a rule manager.
struct TwoRules {
  // Each rule's id is passed as the NFA's rule id, so the terminals of the joined automaton carry
  // 0 and 1, the ids these two rules get.
  TwoRules() : manager(boost::make_shared<RuleManager>()) {
    manager->newTopic("enu", "greetings");
    for (const char* pattern : {"a b", "a c"}) {
      ModelRule* rule = manager->createRule(0, 0, RuleType::Trigger, 0, ModelKind::Standard);
      rule->setNfa(rztest::buildPattern(pool, pattern, rule->getId()));
      rules.append(rule);
    }
  }
  ElementPool pool;
  boost::shared_ptr<RuleManager> manager;
  QList<ModelRule*> rules;
};

TEST(DfaTest, TwoRulesShareTheirPrefix) {
  TwoRules fixture;
  DfaBuilder builder(fixture.manager);
  DFA automaton = rztest::buildRules(builder, fixture.rules);
  // The common "a" becomes one link to node 1, where the automaton branches to a separate end node
  // per rule.
  EXPECT_EQ(automaton.display(), "0 --(a)--> 1\n1 --(b)--> 2\n1 --(c)--> 3\n");
  const QList<DfaNode*> nodes = automaton.getSortedNodes();
  ASSERT_EQ(nodes.size(), 4);
  // The sorted order puts the root last, after the nodes it leads to.
  EXPECT_EQ(nodes.last(), automaton.getRoot());
  // Root, then link 0 ("a"), then link 0 ("b") reaches the end of "a b", which ends rule 0 only;
  // link 1 ("c") ends rule 1.
  EXPECT_EQ(automaton.getRoot()->getLink(0).getTarget()->getLink(0).getTarget()->getTerminals(), QList<int>{0});
  EXPECT_EQ(automaton.getRoot()->getLink(0).getTarget()->getLink(1).getTarget()->getTerminals(), QList<int>{1});
  // Both rules pass the first two nodes: switching one rule on marks them, and the other's end.
  EXPECT_FALSE(automaton.isActive());
  fixture.rules[0]->setActive(true);
  // Nodes 0, 1 and 2 carry rule 0 and are bracketed; node 3 ends only rule 1 and stays plain.
  EXPECT_EQ(automaton.display(), "[0] --(a)--> [1]\n[1] --(b)--> [2]\n[1] --(c)--> 3\n");
  fixture.rules[1]->setActive(true);
  fixture.rules[0]->setActive(false);
  // With rule 1 on and rule 0 off, the automaton is active through the nodes rule 1 reaches.
  EXPECT_TRUE(automaton.isActive());
  automaton.destroy();
}

TEST(DfaTest, DefaultBudgetsPastTheLargestCountAsTheLargest) {
  // Members are kept in proportion to the states: past the largest budget their count would wrap
  // to a handful, and every automaton would be given up.
  const struct {
    std::size_t asked, taken;
  } cases[] = {{1, 1},
               {DfaBuilder::MaxStateBudget, DfaBuilder::MaxStateBudget},
               {DfaBuilder::MaxStateBudget + 1, DfaBuilder::MaxStateBudget},
               {std::size_t(-1), DfaBuilder::MaxStateBudget}};
  for (const auto& c : cases) {
    DfaBuilder::setDefaultBudget(c.asked);
    DfaBuilder builder;
    EXPECT_EQ(DfaBuilder::getDefaultBudget(), c.taken) << c.asked;
    EXPECT_EQ(builder.getStateBudget(), c.taken) << c.asked;
    // The member budget is the state budget times the ratio of the default budgets, so capping the
    // states caps the members with them.
    EXPECT_EQ(builder.getMemberBudget(), c.taken * (DfaBuilder::MemberBudget / DfaBuilder::StateBudget)) << c.asked;
  }
  // The default budget is shared by every builder made afterwards, so it is put back for the other
  // tests.
  DfaBuilder::setDefaultBudget(DfaBuilder::StateBudget);
}

TEST(DfaTest, AutomatonPastTheBudgetIsGivenUp) {
  // "[a b]" n times after "{[a b]}" and "a": about 2^n states, each subset about 7n members.
  TwoRules fixture;
  QString pattern;
  // Six optional or-groups, one "a", then six required or-groups: the number of reachable subsets
  // roughly doubles with each group.
  for (int i = 0; i < 6; ++i) pattern += "{ [ a b ] } ";
  pattern += "a";
  for (int i = 0; i < 6; ++i) pattern += " [ a b ]";
  ModelRule* rule = fixture.manager->createRule(0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  rule->setNfa(rztest::buildPattern(fixture.pool, pattern, rule->getId()));
  struct Budget {
    std::size_t states, members;
    bool refused;
  };
  for (const Budget& budget : {Budget{DfaBuilder::StateBudget, DfaBuilder::MemberBudget, false},
                               Budget{20, DfaBuilder::MemberBudget, true}, Budget{1000, 200, true}}) {
    DfaBuilder builder(fixture.manager);
    builder.setBudget(budget.states, budget.members);
    DFA automaton = builder.build(rule->getNfa()->getStart());
    EXPECT_EQ(builder.isOverBudget(), budget.refused);
    EXPECT_EQ(automaton.getRoot() == nullptr, budget.refused);
    // A refused automaton leaves nothing registered with the rule: switching it on touches no node.
    rule->setActive(true);
    EXPECT_EQ(automaton.isActive(), !budget.refused);
    rule->setActive(false);
    // The rule's links to nodes of this build are dropped before the automaton is destroyed, so
    // the next case starts with none.
    rule->clearDfaNodes();
    automaton.destroy();
  }
}

/// The automaton's links and, node by node, the rules it ends.
std::string describe(const DFA& automaton) {
  std::string text = automaton.display();
  for (const DfaNode* node : automaton.getSortedNodes()) {
    // A "|" starts each node's entry in sorted order; "e f" gives "|0 ||", its end node ending
    // rule 0 first and the other two nodes empty.
    text += "|";
    for (int id : node->getTerminals()) text += std::to_string(id) + " ";
  }
  return text;
}

TEST(DfaTest, OneBuilderServesAutomataOneAfterAnother) {
  // One builder, as a sentence file keeps it, makes each automaton as a fresh builder does: after
  // small and large ones (whose storage it gives back), after a refusal, and with the nodes of
  // the automata before taken back, or freed, in between.
  ElementPool pool;
  pool.defineConcept("colour", {"red", "dark [ red blue ] { green }"});
  QString manyOptions;
  // 150 optional words taken from 40 texts, so the same word repeats and many optional paths lead
  // to equal subsets.
  for (int i = 0; i < 150; ++i) manyOptions += QString(" { w%1 }").arg(i % 40);
  QString doubling;
  for (int i = 0; i < 6; ++i) doubling += "{ [ a b ] } ";
  doubling += "a";
  for (int i = 0; i < 6; ++i) doubling += " [ a b ]";
  const QStringList patterns{"a b",        "_* hello",         "[ a ( a b ) ( a b c ) ] { b } c",
                             manyOptions,  "{ a } { a } a",    doubling,
                             "~colour * [ red blue ]", manyOptions + " end", "a"};
  DfaBuilder shared;
  for (int i = 0; i < patterns.size(); ++i) {
    SCOPED_TRACE(patterns.at(i).left(60).toStdString());
    const OwnedNfa pattern(rztest::buildPattern(pool, patterns.at(i), i));
    // A new builder per pattern gives the reference each shared-builder result is compared with.
    const OwnedDfa fresh(DfaBuilder().build(pattern->getStart()));
    // The doubling pattern passes a budget of 20 states: refused, then built again within it.
    if (patterns.at(i) == doubling) {
      shared.setBudget(20, DfaBuilder::MemberBudget);
      // The refused build yields no root, and the next build with the default budget must not be
      // affected by it.
      EXPECT_EQ(shared.build(pattern->getStart()).getRoot(), nullptr);
      EXPECT_TRUE(shared.isOverBudget());
      shared.setBudget(DfaBuilder::StateBudget, DfaBuilder::MemberBudget);
    }
    DFA automaton = shared.build(pattern->getStart());
    EXPECT_FALSE(shared.isOverBudget());
    EXPECT_EQ(describe(automaton), describe(fresh.get()));
    // Patterns 2, 5 and 8 are destroyed outright and the others handed back to the builder; both
    // paths must leave the automaton without a root.
    if (i % 3 == 2) automaton.destroy();
    else shared.recycle(automaton);
    EXPECT_EQ(automaton.getRoot(), nullptr);
  }
  // An automaton made before the last one is taken back too (by a walk over it).
  const OwnedNfa first(rztest::buildPattern(pool, "a [ b c ] d"));
  const OwnedNfa second(rztest::buildPattern(pool, "e f"));
  DFA older = shared.build(first->getStart());
  const std::string olderText = describe(older);
  DFA newer = shared.build(second->getStart());
  // The older automaton is handed back while a newer one is still alive; the newer one's links and
  // terminals must stay as they were.
  shared.recycle(older);
  EXPECT_EQ(describe(newer), "0 --(e)--> 1\n1 --(f)--> 2\n|0 ||");
  shared.recycle(newer);
  DFA again = shared.build(first->getStart());
  // Rebuilding after both were handed back must give the older automaton's text again.
  EXPECT_EQ(describe(again), olderText);
  shared.recycle(again);
}

TEST(DfaTest, RuleFilterKeepsTheRulesAsked) {
  TwoRules fixture;
  DfaBuilder builder;
  DFA automaton = rztest::buildRules(builder, fixture.rules);
  DfaInstantiator instantiator(automaton, false);
  // Only rule id 1 is kept, so the one sentence is "a c" and "a b" of rule 0 is skipped.
  instantiator.setRuleFilter({1});
  QString sentence;
  ASSERT_TRUE(instantiator.nextSentence(sentence));
  EXPECT_EQ(sentence, "a c");
  EXPECT_FALSE(instantiator.nextSentence(sentence));
  automaton.destroy();
}

TEST(DfaTest, RuleOrderIsFixed) {
  TwoRules fixture;
  QList<ModelRule*> reversed = fixture.rules;
  std::reverse(reversed.begin(), reversed.end());
  DfaBuilder builder;
  DFA forward = rztest::buildRules(builder, fixture.rules);
  DFA backward = rztest::buildRules(builder, reversed);
  // The reversed list is sorted back to the same order, so rule 0's "b" stays the first link after
  // "a".
  EXPECT_EQ(backward.display(), forward.display());
  EXPECT_EQ(backward.getRoot()->getLink(0).getTarget()->getLink(0).getElement()->getText(), "b");
  forward.destroy();
  backward.destroy();
}

TEST(DfaTest, OwnedAutomataAreFreedOnEveryWayOut) {
  // The sanitizer build reports any node left behind.
  ElementPool pool;
  const OwnedNfa pattern(rztest::buildPattern(pool, "a b"));
  // The thrown exception leaves the block early; the owned automaton must still free its nodes as
  // the stack unwinds.
  EXPECT_THROW(
      {
        const OwnedDfa automaton(DfaBuilder().build(pattern->getStart()));
        throw std::runtime_error("left early");
      },
      std::runtime_error);
  OwnedDfa kept(DfaBuilder().build(pattern->getStart()));
  // Releasing hands the nodes over to a plain DFA and leaves the owner empty, so only the handed
  // copy is destroyed.
  DFA handed = kept.release();
  EXPECT_EQ(kept.get().getRoot(), nullptr);
  EXPECT_EQ(handed.display(), "0 --(a)--> 1\n1 --(b)--> 2\n");
  handed.destroy();
}

TEST(DfaTest, TwoBuildsOverSharedNodesRunAtOnce) {
  // Two threads determinise the same automata at once, a concept's and a pattern's: the closure
  // marks nothing in the nodes they share, so each gets the automaton a lone build gives.
  ElementPool pool;
  DlgConcept* colour = pool.defineConcept("colour", {"red", "dark [ red blue ] { green }", "{ pale } blue"});
  const OwnedNfa pattern(rztest::buildPattern(pool, "{ [ a b ~colour ] } * [ c { d } ] { { e } } _* f"));
  // The pattern uses ~colour, so both start nodes lead into the nodes of the concept's NFA.
  const QList<NfaNode*> starts{colour->getNfa()->getStart(), pattern->getStart()};
  QList<std::string> expected;
  // Each expected text comes from a single build on one thread.
  for (NfaNode* start : starts) expected.append(OwnedDfa(DfaBuilder().build(start)).get().display());
  auto buildMany = [&] {
    bool same = true;
    for (int i = 0; i < 2000; ++i) {
      // Builds alternate between the two starts; even i uses the concept, odd i the pattern.
      const OwnedDfa automaton(DfaBuilder().build(starts.at(i % 2)));
      same = same && automaton.get().display() == expected.at(i % 2);
    }
    return same;
  };
  // std::launch::async runs the other copy on its own thread while this thread runs the same loop.
  std::future<bool> other = std::async(std::launch::async, buildMany);
  EXPECT_TRUE(buildMany());
  EXPECT_TRUE(other.get());
}

TEST(DfaTest, EmptyStartGivesEmptyAutomaton) {
  DFA automaton = DfaBuilder().build(nullptr);
  EXPECT_EQ(automaton.getRoot(), nullptr);
  EXPECT_EQ(automaton.display(), "");
  EXPECT_EQ(automaton.toJson(), "");
  EXPECT_TRUE(automaton.getLexicon().isEmpty());
  rztest::LogCapture log;
  EXPECT_EQ(automaton.toDot("model"), "");
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            (std::vector<std::string>{"Cannot generate a BNF from an empy model", "Try to load a top file, first"}));
  automaton.destroy();
}

TEST(DfaTest, CapturedWildcardLoopsOnItself) {
  ElementPool pool;
  NFA* pattern = rztest::buildPattern(pool, "_* hello", 5);
  DFA automaton = DfaBuilder().build(pattern->getStart());
  // The captured wildcard leads to node 1, whose "*" link loops back to node 1 before "hello" ends
  // the pattern.
  EXPECT_EQ(automaton.display(), "0 --(*)--> 1\n1 --(*)--> 1\n1 --(hello)--> 2\n");
  DfaNode* afterWildcard = automaton.getRoot()->getLink(0).getTarget();
  EXPECT_TRUE(automaton.getRoot()->getLink(0).getEdge().isCapturingWildcard());
  // The loop edge keeps the variables of rule 5, while the "hello" edge after it is not a
  // capturing wildcard.
  EXPECT_EQ(afterWildcard->getLink(0).getEdge().getVariables(), (VariableHash{{5, 1}}));
  EXPECT_FALSE(afterWildcard->getLink(1).getEdge().isCapturingWildcard());
  // A self-loop does not make either walk visit a node twice.
  Counter breadth, depth;
  automaton.visitBreadthFirst(breadth);
  automaton.visitDepthFirst(depth);
  EXPECT_EQ(breadth.visits.size(), 3);
  EXPECT_EQ(depth.visits.size(), 3);
  // The depth-first walk reaches the root last, as the sorted node list does.
  EXPECT_EQ(depth.visits.last(), automaton.getRoot());
  automaton.destroy();
  rztest::destroyNfa(pattern);
}

TEST(DfaTest, SameWordTextDifferentElementsGiveTwoLinks) {
  DlgWord first("a"), second("a");
  NFA one(&first, 0), two(&second, 0);
  // The two words have the same text but are distinct elements, so determinising keeps a link for
  // each.
  NFA* both = NFA::alternative({&one, &two}, 0);
  both->addTerminal();
  DFA automaton = DfaBuilder().build(both->getStart());
  // Both links lead to the same end node 1.
  EXPECT_EQ(automaton.display(), "0 --(a)--> 1\n0 --(a)--> 1\n");
  automaton.destroy();
  rztest::destroyNfa(both);
}

TEST(DfaTest, LinkTableFilesTheWordsOfItsNodeUntilTheLinksChange) {
  DlgWord hello("Hello"), there("there"), hullo("hullo");
  DlgNumber twelve("12");
  DlgOpen slot("*");
  hello.setPhonetic("HL");
  hullo.setPhonetic("HL");
  there.setPhonetic("0R");
  DfaNode* root = new DfaNode();
  DfaNode* end = new DfaNode({3});
  // Link indexes follow the order of adding: hello 0, slot 1, twelve 2, hullo 3.
  root->addLink(&hello, end);
  root->addLink(&slot, end);
  root->addLink(&twelve, end);
  root->addLink(&hullo, end);
  DFA automaton(root);
  // The copy refers to the same root node, so it must not be destroyed in addition to the
  // automaton.
  const DFA copy = automaton;
  const DfaLinkTable& table = root->getLinkTable();
  EXPECT_EQ(&copy.getRoot()->getLinkTable(), &table);  // built once, whichever copy asks
  EXPECT_EQ(table.wordLinks("hello"), QVector<int>{0});
  EXPECT_EQ(table.wordLinks("12"), QVector<int>{2});
  EXPECT_TRUE(table.wordLinks("Hello").isEmpty());  // texts are filed case-folded
  // Hello and hullo share the sound form "HL", so both of their indexes are filed under it.
  EXPECT_EQ(table.soundLinks("HL"), (QVector<int>{0, 3}));
  EXPECT_EQ(table.soundLinks("12"), QVector<int>{2});  // a word is its own form until given one
  // The sound forms "HL" and "12" both have length 2, so one length is listed.
  EXPECT_EQ(table.soundLengths(), QVector<int>{2});
  // The wildcard has no word text and is filed among the other links.
  EXPECT_EQ(table.otherLinks(), QVector<int>{1});
  // Every change of the links gives a table of the new links.
  root->addLink(&there, end);
  EXPECT_EQ(root->getLinkTable().wordLinks("there"), QVector<int>{4});
  // Turning link 0 into the wildcard takes "hello" off the word list and adds index 0 to the other
  // links.
  root->setLink(0, &slot, end);
  EXPECT_TRUE(root->getLinkTable().wordLinks("hello").isEmpty());
  EXPECT_EQ(root->getLinkTable().otherLinks(), (QVector<int>{0, 1}));
  // Emptying the node's links leaves the table without any sound forms.
  root->reset({});
  EXPECT_TRUE(root->getLinkTable().soundLengths().isEmpty());
  automaton.destroy();
  delete end;  // no longer reached from the root
}

TEST(DfaTest, LinkTableAskedByTwoThreadsAtOnceIsOne) {
  ElementPool pool;
  DfaNode* root = new DfaNode();
  DfaNode* end = new DfaNode({1});
  // 2000 distinct words make building the table take long enough for the two requests to overlap.
  for (int i = 0; i < 2000; ++i) root->addLink(pool.word("w" + QString::number(i)), end);
  DFA automaton(root);
  auto ask = [root] { return &root->getLinkTable(); };
  std::future<const DfaLinkTable*> first = std::async(std::launch::async, ask);
  std::future<const DfaLinkTable*> second = std::async(std::launch::async, ask);
  const DfaLinkTable* table = first.get();
  // Both threads must get the address of the same table.
  EXPECT_EQ(second.get(), table);
  EXPECT_EQ(table->wordLinks("w1999"), QVector<int>{1999});
  automaton.destroy();
}

TEST(DfaTest, PrintedForms) {
  DlgWord hello("hello");
  DfaNode* root = new DfaNode();
  DfaNode* end = new DfaNode({12});
  root->addLink(&hello, end, VariableHash{{12, 1}});
  // Marking the end node active is what brackets it as [1] in the display.
  end->updateActive(true);
  DFA automaton(root);
  EXPECT_EQ(automaton.display(), "0 --(hello)--> [1]\n");
  // A displayer built with true prints each edge's variables after its element, as in "hello
  // [12,1]".
  DfaDisplayer withVariables(true);
  automaton.visitBreadthFirst(withVariables);
  EXPECT_EQ(withVariables.getText(), "0 --(hello [12,1])--> [1]\n");
  EXPECT_EQ(automaton.toJson(),
            "{\n    \"nodes\": [\n        {\n            \"name\": \"0\",\n            \"group\": \"1\"\n"
            "        },\n        {\n            \"name\": \"1\",\n            \"group\": \"1\"\n        }\n"
            "    ],\n    \"links\": [\n        {\n            \"source\": \"0\",\n            \"target\": \"1\",\n"
            "            \"value\": \"4\"\n        }\n    ]\n}\n");
  const std::string dot = automaton.toDot("model");
  // rfind from position 0 finds the header only at the start, so this checks that the text begins
  // with it.
  EXPECT_EQ(dot.rfind("digraph model {\n", 0), 0u);
  EXPECT_NE(dot.find("n0 -> n1 [label=\"hello\"];\n"), std::string::npos);
  EXPECT_EQ(dot.substr(dot.size() - 2), "}\n");
  EXPECT_EQ(automaton.getLexicon(), QSet<QString>{"hello"});
  // An empty hash leaves the edge's variables as they were; a non-empty one replaces them, as the
  // next check shows.
  automaton.propagateVariables(VariableHash());
  EXPECT_EQ(root->getLink(0).getEdge().getVariables(), (VariableHash{{12, 1}}));
  automaton.propagateVariables(VariableHash{{3, 2}});
  EXPECT_EQ(root->getLink(0).getEdge().getVariables(), (VariableHash{{3, 2}}));
  // Setting a link without variables gives an edge with an empty hash.
  root->setLink(0, &hello, end);
  EXPECT_TRUE(root->getLink(0).getEdge().getVariables().isEmpty());
  automaton.destroy();
  EXPECT_EQ(automaton.getRoot(), nullptr);
}

TEST(DfaTest, EdgeEquality) {
  DlgWord word("w");
  const DfaEdge plain(&word), captured(&word, VariableHash{{1, 2}});
  // Equality is one-way: it holds when every variable of the receiving edge is in the other edge,
  // so the empty edge equals the captured one but not the reverse.
  EXPECT_TRUE(plain.equals(captured));
  EXPECT_FALSE(captured.equals(plain));
  // Extra variables in the other edge do not break equality.
  EXPECT_TRUE(captured.equals(DfaEdge(&word, VariableHash{{1, 2}, {4, 1}})));
}

TEST(DfaTest, LexiconEntersEachConceptOnce) {
  ElementPool pool;
  // Concept a refers to b, which is defined after it and refers back to a.
  pool.defineConcept("a", {"one ~b"});
  pool.defineConcept("b", {"two ~a", "three"});
  // The lexicon follows ~b and its ~a back to a without looping, and holds each word once.
  EXPECT_EQ(pool.concept("a")->getDfa().getLexicon(), (QSet<QString>{"one", "two", "three"}));
}

}  // namespace
