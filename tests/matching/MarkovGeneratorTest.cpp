// The Markov sentence generator: learning, sentences of an exact length, the pruning by arc
// consistency, the narrowing by the word before, and the membership stamps shared by the
// problems of one generator.
#include "matching/MarkovCsp.h"
#include "matching/MarkovGenerator.h"
#include "matching/MarkovNode.h"
#include "support/LogCapture.h"
#include "value/RZError.h"

#include <QSet>
#include <QtGlobal>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

/// Seeds the process-wide generator the draws come from.
void seed(uint value) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  qsrand(value);
  QT_WARNING_POP
}

MarkovGenerator learned(const QStringList& sentences) {
  MarkovGenerator generator;
  for (const QString& sentence : sentences) generator.learn(sentence.split(' '));
  return generator;
}

QString sentence(MarkovGenerator& generator, int length) {
  QStringList words;
  generator.generate(words, length);
  return words.join(' ');
}

/// Every distinct sentence of the length over many draws.
QSet<QString> sentences(MarkovGenerator& generator, int length, int draws = 200) {
  QSet<QString> seen;
  for (int i = 0; i < draws; ++i) seen.insert(sentence(generator, length));
  return seen;
}

TEST(MarkovGenerator, SentencesOfAnExactLength) {
  seed(7);
  struct Case {
    QStringList learned;
    int length;
    QSet<QString> expected;
  };
  const QList<Case> cases = {
      {{"hello robot"}, 2, {"hello robot"}},
      {{"hello robot"}, 3, {"hello robot"}},  // the third position holds the end, which is dropped
      {{"good morning robot", "good evening"}, 2, {"good evening"}},  // morning cannot end in time
      {{"a b c", "x b d"}, 3, {"a b c", "x b d"}},  // b after a is followed by c only
      {{""}, 1, {""}},  // learned as an empty sentence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.learned.join(" / ").toStdString() + " at " + std::to_string(c.length));
    MarkovGenerator generator = learned(c.learned);
    EXPECT_EQ(sentences(generator, c.length), c.expected);
  }
}

TEST(MarkovGenerator, OnlyAnEmptySentenceLearnedGivesEmptySentencesOfEveryLength) {
  MarkovGenerator generator;
  generator.learn(QStringList());
  for (int length = 1; length <= 4; ++length) EXPECT_EQ(sentence(generator, length), "") << length;
}

TEST(MarkovGenerator, NoSentenceFitsTheLength) {
  for (const QStringList& corpus : {QStringList{"hello robot"}, QStringList()}) {
    MarkovGenerator generator = learned(corpus);
    QStringList words;
    try {
      generator.generate(words, 1);
      ADD_FAILURE() << "no error for " << corpus.join(" / ").toStdString();
    } catch (const RZError& error) {
      EXPECT_NE(std::string(error.what()).find("There are no solutions for this problem"), std::string::npos);
    }
  }
}

TEST(MarkovGenerator, ALengthIsPreparedOnce) {
  MarkovGenerator generator = learned({"hello robot"});
  EXPECT_EQ(sentence(generator, 2), "hello robot");
  generator.learn({"hi"});
  EXPECT_EQ(sentence(generator, 2), "hello robot");  // kept from the first request
  EXPECT_EQ(sentences(generator, 1), QSet<QString>{"hi"});
}

TEST(MarkovGenerator, CopiesKeepTheirOwnProblems) {
  MarkovGenerator original = learned({"hello robot"});
  MarkovGenerator copy = original;
  copy.learn({"hi"});
  EXPECT_EQ(sentence(copy, 1), "hi");
  EXPECT_THROW(sentence(original, 1), RZError);
  original = original;
  EXPECT_EQ(sentence(original, 2), "hello robot");
}

TEST(MarkovGenerator, DumpListsNodesAndContexts) {
  MarkovGenerator generator = learned({"a b"});
  EXPECT_EQ(generator.dump().toStdString(),
            "</s> -> [</s>: 1]\n"
            "        </s></s> -> []\n"  // the last end is seen after an end, followed by nothing
            "        b</s> -> [</s>: 1]\n"
            "<s> -> [a: 1]\n"
            "a -> [b: 1]\n"
            "  <s>a -> [b: 1]\n"
            "b -> [</s>: 1]\n"
            "  ab -> [</s>: 1]\n");
}

// Problems of many lengths, asked in turn, mark the same shared nodes. A stale mark must never
// let a word outside a position's domain in: every sentence is then a learned chain that ends in
// time, and no walk runs into a dead end.
TEST(MarkovGenerator, ManyLengthsInTurnNeverRunIntoADeadEnd) {
  seed(11);
  const QStringList corpus = {"the robot is here", "the robot walks", "a robot is a friend",
                              "is it here", "here it is now then", "walks", "the friend walks here now"};
  MarkovGenerator generator = learned(corpus);
  QSet<QPair<QString, QString>> pairs;  // every learned (word, next word)
  for (const QString& s : corpus) {
    const QStringList words = QStringList() << "<s>" << s.split(' ') << "</s>";
    for (int i = 0; i + 1 < words.size(); ++i) pairs.insert({words[i], words[i + 1]});
  }
  rztest::LogCapture log;
  for (int round = 0; round < 300; ++round) {
    const int length = 1 + (round * 7) % 6;
    QStringList words;
    generator.generate(words, length);
    ASSERT_FALSE(words.isEmpty()) << "length " << length;
    ASSERT_LE(words.size(), length);
    const QStringList chain = QStringList() << "<s>" << words << "</s>";
    for (int i = 0; i + 1 < chain.size(); ++i)
      ASSERT_TRUE(pairs.contains({chain[i], chain[i + 1]})) << chain.join(' ').toStdString();
  }
  EXPECT_FALSE(log.contains("Cannot finish"));
}

// A word that cannot end in time at a position must stay out of it even when an earlier problem
// (another length) left on it a mark equal to a stamp this problem hands out later: here "b",
// marked while a sentence of three words was made, must never follow "a" in a sentence of two.
TEST(MarkovGenerator, MarksOfAnotherLengthNeverAdmitAWord) {
  seed(5);
  MarkovGenerator generator = learned({"a b c d", "z a x"});
  rztest::LogCapture log;
  EXPECT_FALSE(sentence(generator, 3).isEmpty());
  EXPECT_EQ(sentences(generator, 2, 50), QSet<QString>{"a x"});
  EXPECT_FALSE(log.contains("Cannot finish"));
}

TEST(MarkovNode, Text) {
  boost::shared_ptr<MarkovNode> b(new MarkovNode("b"));
  const boost::shared_ptr<MarkovNode> c(new MarkovNode("c"));
  const boost::shared_ptr<MarkovNode> d(new MarkovNode("d"));
  b->addSuccessor(d);
  b->addSuccessor(c);
  b->addSuccessor(c);
  EXPECT_EQ(b->toString("").toStdString(), "b -> [c: 2, d: 1]");
  EXPECT_EQ(b->getSuccessors().size(), 2);
  EXPECT_EQ(b->context("a", false), boost::shared_ptr<MarkovNode>());
  const boost::shared_ptr<MarkovNode> made = b->context("a", true);
  EXPECT_EQ(made->getWord(), "a");
  EXPECT_EQ(b->context("a", false), made);
}

TEST(MarkovNode, WeightedPickFollowsTheCounts) {
  seed(3);
  boost::shared_ptr<MarkovNode> node(new MarkovNode("x"));
  const boost::shared_ptr<MarkovNode> often(new MarkovNode("often"));
  const boost::shared_ptr<MarkovNode> rare(new MarkovNode("rare"));
  const boost::shared_ptr<MarkovNode> never(new MarkovNode("never"));
  for (int i = 0; i < 9; ++i) node->addSuccessor(often);
  node->addSuccessor(rare);
  QHash<QString, int> picks;
  for (int i = 0; i < 2000; ++i) ++picks[node->pickWeighted({"often", "never", "rare"})];
  EXPECT_EQ(picks.value("never"), 0);
  EXPECT_GT(picks.value("rare"), 100);
  EXPECT_GT(picks.value("often"), 8 * picks.value("rare") / 2);
}

TEST(MarkovCsp, WeightedWalkGivesLearnedSentences) {
  MarkovGenerator generator = learned({"a b c", "x b d"});
  EXPECT_EQ(sentences(generator, 3), (QSet<QString>{"a b c", "x b d"}));
  // The problem of a length lists its domains after arc consistency.
  boost::shared_ptr<MarkovNode> s(new MarkovNode("<s>"));
  boost::shared_ptr<MarkovNode> w(new MarkovNode("w"));
  boost::shared_ptr<MarkovNode> e(new MarkovNode("</s>"));
  s->addSuccessor(w);
  w->addSuccessor(e);
  MarkovCsp problem({{s}, {s, w, e}, {e}}, 2, {{"<s>", s}, {"w", w}, {"</s>", e}},
                    boost::shared_ptr<qint64>(new qint64(0)));
  problem.setWeighted(true);
  EXPECT_EQ(problem.generate({}), (QStringList{"<s>", "w", "</s>"}));
  EXPECT_EQ(problem.toString().toStdString(), "V0 = [<s>]\nV1 = [w]\nV2 = [</s>]\n");
}

}  // namespace
