// The grammar text of one rule as words and groups arrive, and the whole-grammar file of a list of
// rule trees.
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/RuleTree.h"
#include "matching/BnfBuilder.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

struct LineCase {
  const char* title;
  std::function<void(BnfBuilder&)> feed;
  const char* expected;
};

const QList<LineCase> lineCases = {
    {"groups without words give nothing",
     [](BnfBuilder& b) {
       b.openGroup(BnfGroup::Alternatives, false);
       b.closeGroup(BnfGroup::Alternatives);
     },
     ""},
    {"apostrophe joins its neighbours",
     [](BnfBuilder& b) {
       b.addWord("l");
       b.addWord("'");
       b.addWord("homme");
     },
     "l'homme"},
    {"alternatives",
     [](BnfBuilder& b) {
       b.openGroup(BnfGroup::Alternatives, false);
       for (const char* w : {"a", "b", "c"}) b.addWord(w);
       b.closeGroup(BnfGroup::Alternatives);
     },
     "(a |b |c)"},
    {"a group after a word is not separated, a word after a group is",
     [](BnfBuilder& b) {
       // A group opened right after a word gets no blank before it ("hello("), while a word after
       // a closed group does (") world"); compare the plain words of the last case, joined as "a
       // b".
       b.addWord("hello");
       b.openGroup(BnfGroup::Alternatives, false);
       b.addWord("a");
       b.addWord("b");
       b.closeGroup(BnfGroup::Alternatives);
       b.addWord("world");
     },
     "hello(a |b) world"},
    {"empty optional group takes back its separator but not the blank",
     [](BnfBuilder& b) {
       b.openGroup(BnfGroup::Alternatives, false);
       b.addWord("a");
       b.addWord("b");
       b.openGroup(BnfGroup::Optional, false);
       b.closeGroup(BnfGroup::Optional);
       b.closeGroup(BnfGroup::Alternatives);
     },
     "(a |b )"},
    {"repeated alternatives",
     [](BnfBuilder& b) {
       b.addWord("hello");
       b.openGroup(BnfGroup::Alternatives, true);
       b.addWord("a");
       b.addWord("b");
       b.closeGroup(BnfGroup::Alternatives);
     },
     "hello !repeat(a |b,1,10)"},
    {"repeated optional group",
     [](BnfBuilder& b) {
       b.openGroup(BnfGroup::Optional, true);
       b.addWord("a");
       b.closeGroup(BnfGroup::Optional);
     },
     " !repeat([a],1,10)"},
    {"a repeated group without words writes nothing",
     [](BnfBuilder& b) {
       b.addWord("hello");
       for (BnfGroup type : {BnfGroup::Sequence, BnfGroup::Alternatives, BnfGroup::Optional, BnfGroup::TopLevel}) {
         b.openGroup(type, true);
         b.closeGroup(type);
       }
       b.addWord("world");
     },
     "hello world"},
    {"a repeated group holding only empty groups writes nothing",
     [](BnfBuilder& b) {
       b.openGroup(BnfGroup::Sequence, true);
       b.openGroup(BnfGroup::Optional, true);
       b.openGroup(BnfGroup::Alternatives, false);
       b.closeGroup(BnfGroup::Alternatives);
       b.closeGroup(BnfGroup::Optional);
       b.closeGroup(BnfGroup::Sequence);
       b.addWord("hello");
     },
     "hello"},
    {"an empty repeated alternative takes back its separator as an empty group does",
     [](BnfBuilder& b) {
       b.openGroup(BnfGroup::Alternatives, false);
       b.addWord("a");
       b.openGroup(BnfGroup::Sequence, true);
       b.closeGroup(BnfGroup::Sequence);
       b.addWord("b");
       b.closeGroup(BnfGroup::Alternatives);
     },
     "(a  |b)"},
    {"empty words are skipped",
     [](BnfBuilder& b) {
       b.addWord("a");
       b.addWord("");
       b.addWord("b");
     },
     "a b"},
};

TEST(BnfBuilder, GrammarLines) {
  for (const LineCase& c : lineCases) {
    // All cases share one test and a fresh builder each, so the trace names the failing row and no
    // state carries over from one case to the next.
    SCOPED_TRACE(c.title);
    BnfBuilder builder;
    c.feed(builder);
    EXPECT_EQ(builder.getBNF().toStdString(), c.expected);
  }
}

TEST(BnfBuilder, CloseAnswersTheTypeOfTheStack) {
  BnfBuilder builder;
  builder.openGroup(BnfGroup::Optional, false);
  // closeGroup answers the type of the group on top of the stack, Optional here, not the Sequence
  // it was asked to close.
  EXPECT_EQ(builder.closeGroup(BnfGroup::Sequence), BnfGroup::Optional);
}

// Every output of generateBNF begins with this header, the grammar name "g" written in quotes and
// the start rule named.
const char* const header = "#BNF+EMV1.1; \n!grammar \"g\";\n!start <start>;\n";

TEST(BnfBuilder, NoTreesGiveTheHeaderAndAVoidStart) {
  // With no trees there are no declarations and the start rule falls back to <VOID>.
  EXPECT_EQ(BnfBuilder::generateBNF("g", {}).toStdString(), std::string(header) + "<start>:<VOID>;\n");
}

// The language code names two files; anything but three lowercase letters reads neither.
TEST(BnfBuilder, PronunciationFilesOnlyForPlainLanguageCodes) {
  // The two variables point the data path at the temporary directory and the user path at its
  // "user" folder, so only the files written below can be read.
  rztest::TempDir data;
  rztest::ScopedEnv paths("KU_DATA_PATHS", data.path());
  rztest::ScopedEnv user("KU_USER_DATA_PATH", data.path() + "/user");
  // Of these files only the lowercase data file and the user phonetic file match a name built from
  // "enu"; the uppercase file, the directory and the file outside dialog/ are there to be missed.
  data.write("dialog/pronunciations_enu.bnf", "!pronounce enu;\n");
  data.write("dialog/pronunciations_ENU.bnf", "!pronounce ENU;\n");
  data.write("dialog/pronunciations_a/placeholder", "");
  data.write("outside.bnf", "!pronounce outside;\n");
  data.write("user/dialog/phonetic_enu.bnf", "!pronounce user;\n");
  const struct {
    const char* language;
    const char* pronunciations;
  } cases[] = {
      {"enu", "!pronounce enu;\n!pronounce user;\n"},
      {"ENU", ""},
      {"en", ""},
      {"a/../../outside", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    RuleManager rules;
    // The topic's language is what names the pronunciation files.
    rules.newTopic(c.language, "t");
    const std::string text = BnfBuilder::generateBNF("g", {rules.getCurrentTree()}).toStdString();
    EXPECT_EQ(text, std::string(header) + c.pronunciations + "<start>:<VOID>;\n");
  }
}

/// Two topics with triggers, a private rule, sub-rules and a concept.
class GrammarFile : public ::testing::Test {
protected:
  // Rules get numbers in creation order, r0 to r6: the concept r0, trigger r1, sub-rules r2 and
  // r3, private r4, the proposal r5 with empty grammar, and the second topic's trigger r6.
  void SetUp() override {
    rules.newTopic("enu", "one");
    concept = addRule(RuleType::Concept, 0, "(hi |hello)");
    // Only a concept marked used gets its own line; UnusedConceptsAndEmptyLinesAreLeftOut unmarks
    // it to show it vanish.
    concept->markUsed();
    addRule(RuleType::Trigger, 0, "<r0> robot");
    // Level-1 sub-rules are gathered under "<one sub r1>" and each is written wrapped as
    // "<...>yes<...>".
    addRule(RuleType::SubRule, 1, "yes");
    addRule(RuleType::SubRule, 1, "no");
    addRule(RuleType::Private, 0, "secret");
    addRule(RuleType::Proposal, 0, "");
    // The topic's own pronunciation line follows the default file's lines in the output.
    rules.getCurrentTree()->addPronunciation("tomato", "tomahto");
    rules.newTopic("enu", "two");
    addRule(RuleType::Trigger, 0, "bye");
  }

  ModelRule* addRule(RuleType type, int level, const QString& grammar) {
    // Each rule goes into the topic made by the latest newTopic call, so "bye" lands in topic
    // "two".
    ModelRule* rule = rules.createRule(1, 1, type, level, ModelKind::Standard);
    rule->setGrammar(grammar);
    return rule;
  }

  RuleManager rules;
  ModelRule* concept = nullptr;
};

TEST_F(GrammarFile, JoinsDeclarationsStartRuleGroupsAndLines) {
  rztest::TempDir data;
  rztest::ScopedEnv paths("KU_DATA_PATHS", data.path());
  rztest::ScopedEnv user("KU_USER_DATA_PATH", data.path() + "/user");
  data.write("dialog/pronunciations_enu.bnf", "!pronounce default;\n");
  const QString text = BnfBuilder::generateBNF("g", {rules.getTree("enu", "one"), rules.getTree("enu", "two")});
  // Expected order: header, pronunciations, one activatable per group in tree order, the start
  // alternatives, the group rules from the last tree back to the first, then the rule lines; r5
  // has no line because its grammar is empty.
  const std::string expected = std::string(header) +
                               "!pronounce default;\n"
                               "!pronounce tomato PRONAS \"tomahto\";\n"
                               "!activatable<one trig>;\n"
                               "!activatable<one priv>;\n"
                               "!activatable<one sub r1>;\n"
                               "!activatable<two trig>;\n"
                               "<start>:<one trig>|<one priv>|<one sub>|<two trig>;\n"
                               "<two trig>:<r6>;\n"
                               "<one sub>:<one sub r1>;\n"
                               "<one sub r1>:<r2>|<r3>;\n"
                               "<one priv>:<r4>;\n"
                               "<one trig>:<r1>;\n"
                               "<r0>:(hi |hello);\n"
                               "<r1>:<r0> robot;\n"
                               "<r4>:secret;\n"
                               "<r2>:<...>yes<...>;\n"
                               "<r3>:<...>no<...>;\n"
                               "<r6>:bye;\n";
  EXPECT_EQ(text.toStdString(), expected);
}

TEST_F(GrammarFile, UnusedConceptsAndEmptyLinesAreLeftOut) {
  rztest::TempDir data;
  rztest::ScopedEnv paths("KU_DATA_PATHS", data.path());
  rztest::ScopedEnv user("KU_USER_DATA_PATH", data.path() + "/user");
  // With the concept unmarked, tree one no longer writes "<r0>:"; the check below looks only for
  // that text.
  concept->unmarkUsed();
  const QString text = BnfBuilder::generateBNF("g", {rules.getTree("enu", "two")});
  EXPECT_EQ(text.toStdString(), std::string(header) + "!activatable<two trig>;\n<start>:<two trig>;\n"
                                                      "<two trig>:<r6>;\n<r6>:bye;\n");
  // Only the absence of the concept's line is checked here, not the rest of tree one's text.
  EXPECT_EQ(BnfBuilder::generateBNF("g", {rules.getTree("enu", "one")}).toStdString().find("<r0>:"), std::string::npos);
}

TEST(BnfBuilder, DynamicConceptsGiveSlotsAndTheirGroup) {
  rztest::TempDir data;
  rztest::ScopedEnv paths("KU_DATA_PATHS", data.path());
  rztest::ScopedEnv user("KU_USER_DATA_PATH", data.path() + "/user");
  RuleManager rules;
  rules.newTopic("enu", "t");
  ModelRule* slot = rules.createRule(1, 1, RuleType::DynamicConcept, 0, ModelKind::Standard);
  // The slot declaration comes out lowercase ("<fruit>") while the rule text keeps "<Fruit>" as
  // written.
  slot->setDynamicConcept("Fruit");
  ModelRule* user1 = rules.createRule(1, 2, RuleType::Trigger, 0, ModelKind::Standard);
  user1->setGrammar("eat <Fruit>");
  // Registering the trigger under the concept puts r1 in both groups, "<t trig>" and "<t dyn>",
  // but writes its line once.
  rules.getCurrentTree()->addDynamicConceptRule(user1, "Fruit");
  const std::string text = BnfBuilder::generateBNF("g", {rules.getCurrentTree()}).toStdString();
  EXPECT_EQ(text, std::string(header) +
                      "!slot<fruit>;\n!activatable<t trig>;\n!activatable<t dyn>;\n"
                      "<start>:<t trig>|<t dyn>;\n<t dyn>:<r1>;\n<t trig>:<r1>;\n<r1>:eat <Fruit>;\n");
}

}  // namespace
