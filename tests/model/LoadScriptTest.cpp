// Scripts parsed and loaded end to end: the rules, their descriptions and the sentences they give.
#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "model/ModelFixture.h"

using namespace RZ::Dialog;

namespace {

// One concept whose choice holds two single words and a quoted phrase; it becomes rule 0 because
// this topic is loaded first.
const char* const lexicon =
    "topic: ~lexicon()\n"
    "language: enu\n"
    "concept:(greeting) [hello hi \"good morning\"]\n";

// The robot rules get ids 1 to 6 in script order, after the lexicon's single rule; the indented u1
// line is the sub-rule of the proposal.
const char* const robot =
    "topic: ~robot()\n"
    "language: enu\n"
    "u:(~greeting robot) hello human\n"
    "u:(my name is *) nice to meet you\n"
    "u:(hello {dear} robot) hi\n"
    "u:(e:Dialog/Start) welcome\n"
    "proposal: do you like robots\n"
    "    u1:(yes) great\n";

// What each rule should give: its type, its toString text and the sentences its input side lists.
struct Expected {
  RuleType type;
  const char* description;
  QSet<QString> sentences;
};

TEST(LoadScript, LexiconAndTopicGiveTheirRulesAndSentences) {
  rztest::ModelFixture model;
  model.load("lexicon_enu.top", lexicon);
  model.load("robot_enu.top", robot);

  // Ordered by rule id: "line:" counts within each rule's own file, a wildcard lists as "<...>",
  // an optional word gives the sentence with it and the one without, and the event rule lists no
  // sentence.
  const QList<Expected> expected = {
      {RuleType::Concept, "concept greeting model:standard app: topic:lexicon lang:enu line:3",
       {"hello", "hi", "good morning"}},
      {RuleType::Trigger, "u model:standard app: topic:robot lang:enu line:3",
       {"hello robot", "hi robot", "good morning robot"}},
      {RuleType::Trigger, "u model:standard app: topic:robot lang:enu line:4", {"my name is <...>"}},
      {RuleType::Trigger, "u model:standard app: topic:robot lang:enu line:5", {"hello dear robot", "hello robot"}},
      {RuleType::Trigger, "u model:standard app: topic:robot lang:enu line:6", {}},
      {RuleType::Proposal, "proposal model:standard app: topic:robot lang:enu line:7", {}},
      {RuleType::SubRule, "u1 model:standard app: topic:robot lang:enu line:8", {"yes"}},
  };
  ASSERT_EQ(model.rules->getCount(), expected.size());
  for (int id = 0; id < expected.size(); ++id) {
    const ModelRule* rule = model.rules->get(id);
    SCOPED_TRACE(expected[id].description);
    EXPECT_EQ(rule->getType(), expected[id].type);
    EXPECT_EQ(rule->toString(), expected[id].description);
    // Proposals are left out of the sentence check; only their type and description are compared.
    if (rule->getType() != RuleType::Proposal) {
      EXPECT_EQ(rztest::ModelFixture::sentences(rule), expected[id].sentences);
    }
  }
  // After both loads, the tokenizer is expected back in Run mode.
  EXPECT_EQ(model.tokenizer->getMode(), TokenizerMode::Run);
}

TEST(LoadScript, GrammarLinesOfTheRules) {
  rztest::ModelFixture model;
  model.load("lexicon_enu.top", lexicon);
  model.load("robot_enu.top", robot);
  // Grammar text: the concept's choices separated by bars with the phrase in parentheses, a
  // concept reference as the id of its rule, and an optional word in square brackets.
  EXPECT_EQ(model.rules->get(0)->getGrammar(), "<r0>:(hello |hi |(good morning));\n");
  EXPECT_EQ(model.rules->get(1)->getGrammar(), "<r1>:<r0> robot;\n");
  EXPECT_EQ(model.rules->get(3)->getGrammar(), "<r3>:hello[dear] robot;\n");
}

/// Every sequence of 1 to `most` words over the alphabet, words joined by blanks.
QSet<QString> repetitions(const QStringList& alphabet, int most) {
  // level starts with one empty prefix and holds the sequences of the current length; for the
  // alphabet a, b and most 2 it gives a, b, then a a, a b, b a, b b, six sentences in all.
  QSet<QString> all;
  QStringList level{QString()};
  for (int length = 1; length <= most; ++length) {
    QStringList next;
    for (const QString& prefix : level)
      for (const QString& word : alphabet) next << (prefix.isEmpty() ? word : prefix + " " + word);
    for (const QString& sentence : next) all.insert(sentence);
    level = next;
  }
  return all;
}

/// True when the rule's input automaton accepts the words (given as one blank-separated text).
bool accepts(const ModelRule& rule, const QString& sentence) {
  // The automaton is built anew from the rule's NFA on every call and destroyed before returning,
  // so no call keeps what another built.
  DFA automaton = DfaBuilder().build(rule.getNfa()->getStart());
  const DfaNode* node = automaton.getRoot();
  for (const QString& word : sentence.split(' ', Qt::SkipEmptyParts)) {
    const DfaNode* next = nullptr;
    // Links without an element are skipped; when several links carry the word, the last one found
    // is followed.
    for (const DfaLink& link : node->getLinks())
      if (link.getElement() && link.getElement()->getText() == word) next = link.getTarget();
    node = next;
    // A word with no link rejects at once; an empty sentence stays on the root, so it is accepted
    // only when the root itself is terminal.
    if (!node) break;
  }
  const bool accepted = node && node->isTerminal();
  automaton.destroy();
  return accepted;
}

TEST(LoadScript, ARepeatedGroupInsideAChoiceIsOneAlternative) {
  rztest::ModelFixture model;
  // Concept r is a choice between a repeated group of a and b and the word d; the robot topic's
  // two rules then get ids 1 and 2.
  model.load("lexicon_enu.top", "topic: ~lexicon()\nlanguage: enu\nconcept:(r) [^repeat[a b] d]\n");
  model.load("robot_enu.top", "topic: ~robot()\nlanguage: enu\nu:(z ~r y) ok\nu:(z {^repeat[a b]} y) fine\n");
  QSet<QString> expected{"z d y"};
  // Between z and y go all 2046 sequences of 1 to 10 words over a and b, beside the choice d.
  for (const QString& words : repetitions({"a", "b"}, 10)) expected.insert("z " + words + " y");
  EXPECT_EQ(rztest::ModelFixture::sentences(model.rules->get(1)), expected);
  EXPECT_TRUE(rztest::ModelFixture::sentences(model.rules->get(2)).isEmpty()) << "a repeated rule lists nothing";
  expected.remove("z d y");
  // Rule 2 has no d, and its group is optional, so z y with nothing between must also pass.
  expected.insert("z y");
  for (const QString& sentence : expected) EXPECT_TRUE(accepts(*model.rules->get(2), sentence)) << sentence.toStdString();
  // Eleven repetitions are refused, so a repeated group takes at most ten.
  EXPECT_FALSE(accepts(*model.rules->get(2), "z " + QString("a ").repeated(11) + "y"));
}

TEST(LoadScript, NestedRepeatsRepeatAtBothLevels) {
  rztest::ModelFixture model;
  model.load("robot_enu.top", "topic: ~robot()\nlanguage: enu\nu:(^repeat[a ^repeat[b c]]) ok\n");
  const ModelRule& rule = *model.rules->get(0);
  struct Case {
    QString sentence;
    bool accepted;
  };
  // The outer group repeats up to ten times and the inner one up to ten times in each, so 100 b's
  // pass as ten times ten while 101 do not; ten a's pass and eleven do not.
  const QList<Case> cases = {
      {"a", true},
      {"b c b", true},
      {"a b a c", true},
      {QString("a ").repeated(10).trimmed(), true},
      {QString("a ").repeated(11).trimmed(), false},
      {QString("b ").repeated(11).trimmed(), true},  // the inner group twice over
      {QString("b ").repeated(100).trimmed(), true},
      {QString("b ").repeated(101).trimmed(), false},
      {"", false},
      {"d", false},
  };
  for (const Case& c : cases) EXPECT_EQ(accepts(rule, c.sentence), c.accepted) << c.sentence.toStdString();
}

}  // namespace

// One trigger calling a function, followed by two case rules indented under it, which get ids 1
// and 2.
TEST(LoadScript, ACaseRuleUnderACallCarriesItsPattern) {
  rztest::ModelFixture model;
  model.load("battery_enu.top",
             "topic: ~battery()\n"
             "language: enu\n"
             "u:(battery) ^call(Battery.charge())\n"
             "    c1:(_*) it is $1\n"
             "    c2: unknown\n");
  ASSERT_EQ(model.rules->getCount(), 3);
  const ModelRule* withPattern = model.rules->get(1);
  EXPECT_EQ(withPattern->getType(), RuleType::Case);
  // The case rules describe themselves with model:call, unlike the rules of the earlier tests,
  // which show model:standard.
  EXPECT_EQ(withPattern->toString().toStdString(), "c1 model:call app: topic:battery lang:enu line:4");
  // The capturing wildcard lists as "<...>", the same as a plain wildcard.
  EXPECT_EQ(rztest::ModelFixture::sentences(withPattern), QSet<QString>{"<...>"});
  const ModelRule* withoutPattern = model.rules->get(2);
  EXPECT_EQ(withoutPattern->getType(), RuleType::Case);
  EXPECT_EQ(withoutPattern->toString().toStdString(), "c2 model:call app: topic:battery lang:enu line:5");
  // c2 has no pattern, so its rule lists no sentence.
  EXPECT_TRUE(rztest::ModelFixture::sentences(withoutPattern).isEmpty());
}

/// A negated word builds nothing, so a choice of negated words alone is a choice of nothing: its
/// rule takes no sentence, and what follows the choice, which no path reaches, is freed with the
/// rule (the sanitizer build tells), while the rules beside it keep theirs.
TEST(LoadScript, AChoiceOfNegatedWordsAloneTakesNothing) {
  rztest::ModelFixture model;
  model.load("robot_enu.top", "topic: ~robot()\nlanguage: enu\nu:([!r] h) a\nu:(a [!r] h [!s] c) b\n"
                              "u:({!r} h) c\nu:(a [!r b] h) d\n");
  // Rules 0 and 1 hold a choice of negated words alone and take nothing; the optional one in rule
  // 2 leaves h; in rule 3 the choice keeps b, which gives "a b h".
  const QList<QSet<QString>> expected{{}, {}, {"h"}, {"a b h"}};
  ASSERT_EQ(model.rules->getCount(), expected.size());
  for (int id = 0; id < expected.size(); ++id)
    EXPECT_EQ(rztest::ModelFixture::sentences(model.rules->get(id)), expected[id]) << "rule " << id;
}
