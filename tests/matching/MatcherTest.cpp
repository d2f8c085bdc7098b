// The matcher base: path scores, alignment texts, capture joins and what a finished path files.
#include "matching/MatchFixture.h"

#include "core/automata/DfaEdge.h"
#include "core/automata/DfaNode.h"
#include "matching/ApproximateMatcher.h"
#include "matching/FastApproximateMatcher.h"
#include "matching/FastMatcher.h"
#include "matching/Matcher.h"
#include "matching/PhoneticMatcher.h"
#include "matching/ReferenceWalk.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace RZ::Dialog;

namespace {

/// The base's shared operations, with a match that finds nothing.
class BareMatcher : public Matcher {
public:
  explicit BareMatcher(const boost::shared_ptr<RuleManager>& rules) : Matcher(DFA(), rules) {}
  boost::shared_ptr<MatchingResult> match(const TokenizedSentence&) override {
    return boost::shared_ptr<MatchingResult>(new MatchingResult());
  }
};

TEST(MatchPath, ScoreIsCostPlusTwoOverCount) {
  struct Case {
    float cost;
    int count;
    float score;
  };
  const Case cases[] = {{-1.0f, 0, 1.0f}, {-1.0f, 2, 0.1f / 2.1f}, {0.0f, 1, 0.2f / 1.1f}};
  for (const Case& c : cases) {
    MatchPath path;
    path.cost = c.cost;
    path.count = c.count;
    EXPECT_FLOAT_EQ(path.score(), c.score) << c.cost << " " << c.count;
  }
}

TEST(AlignmentStep, PrintedForms) {
  rztest::ElementPool pool;
  struct Case {
    AlignmentStep step;
    const char* text;
  };
  const Case cases[] = {
      {AlignmentStep(AlignmentOp::Match, pool.word("hello"), "hello", 0.0f), "MATCH hello, hello (0.0)"},
      {AlignmentStep(AlignmentOp::Del, nullptr, "please", 1.0f), "DEL please (1.0)"},
      {AlignmentStep(AlignmentOp::Ins, pool.word("robot"), "", 1.0f), "INS robot (1.0)"},
      {AlignmentStep(AlignmentOp::Sub, pool.word("cat"), "dog", 0.5f), "SUB dog, cat (0.5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step.toString(), c.text);
}

TEST(Matcher, AlignmentTextShowsARunOfSlotsOnce) {
  rztest::MatchFixture model;
  BareMatcher matcher(model.rules);
  MatchPath path;
  path.steps.push(AlignmentStep(AlignmentOp::Match, model.pool.word("say"), "say", 0.0f));
  path.steps.push(AlignmentStep(AlignmentOp::Match, model.pool.wildcard(), "big", 0.0f));
  path.steps.push(AlignmentStep(AlignmentOp::Match, model.pool.wildcard(), "dog", 0.0f));
  EXPECT_EQ(matcher.alignmentText(path), "say * [MATCH say, say (0.0); MATCH big, * (0.0)]");
}

TEST(Matcher, CapturesJoinPerLanguageAndCloseUpMarks) {
  rztest::MatchFixture model;
  const DfaEdge edge(model.pool.word("x"), VariableHash{{7, 1}});
  struct Case {
    QStringList words;
    bool noSpace;
    const char* joined;
  };
  const Case cases[] = {
      {{"a", "b"}, false, "a b"},
      {{"a", "b"}, true, "ab"},
      {{"l", "'", "homme"}, false, "l'homme"},
      {{"peut", "-", "être"}, false, "peut-être"},
      {{"10", ":", "30"}, false, "10:30"},
  };
  for (const Case& c : cases) {
    BareMatcher matcher(model.rules);
    matcher.setNoSpaceLanguage(c.noSpace);
    MatchPath path;
    for (const QString& word : c.words) matcher.recordCaptures(path, edge, word, true);
    EXPECT_EQ(matcher.collectVariables(path, 7).value("1"), c.joined);
  }
}

TEST(Matcher, ConceptCapturesTakeTheTagsOfTheLinkThatEnteredTheConcept) {
  rztest::MatchFixture model;
  BareMatcher matcher(model.rules);
  DfaNode back;
  MatchPath path;
  path.enterConcept(&back, &back, DfaEdge(model.pool.concept("colour"), VariableHash{{3, 2}}));
  matcher.recordCaptures(path, DfaEdge(model.pool.word("dark"), VariableHash{{9, 1}}), "dark", true);
  matcher.recordCaptures(path, DfaEdge(model.pool.word("red")), "red", true);
  EXPECT_EQ(matcher.capturedVariables(path).value(3).value("2"), "dark red");
  EXPECT_FALSE(matcher.capturedVariables(path).contains(9));
  path.leaveConcept();
  matcher.recordCaptures(path, DfaEdge(model.pool.word("car"), VariableHash{{3, 1}}), "car", true);
  EXPECT_EQ(matcher.capturedVariables(path).value(3).value("1"), "car");
}

/// Random paths of pieces stored for links shared by one to 300 rules (a capture number each, or
/// 0: not stored), pieces of one rule, assignments (concept names among them) and finished
/// concepts: what each rule collects is what the plain store holds for it, whether its pieces'
/// tables are larger or smaller than the set of rules it collects for.
TEST(Matcher, RulesSharingCapturePiecesCollectWhatThePlainStoreHolds) {
  rztest::MatchFixture model;
  BareMatcher matcher(model.rules);
  std::mt19937 engine(51);
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
  const QStringList values{"a", "b", "", "dark red"};
  for (const int rules : {1, 3, 300}) {
    for (int trial = 0; trial < (rules < 300 ? 40 : 10); ++trial) {
      const int concepts = draw(0, 12);  // ids rules .. rules + concepts - 1
      const int ids = rules + concepts;
      MatchPath path;
      for (int piece = draw(1, 14); piece > 0; --piece) {
        const QString value = values[draw(0, values.size() - 1)];
        const bool append = draw(0, 3) > 0;
        VariableHash tags;
        switch (draw(0, 3)) {
          case 0:
            for (int id = 0; id < ids; ++id) {
              if (draw(0, 3) > 0) tags.insert(id, std::int8_t(draw(0, 3)));
            }
            break;
          case 1:
            tags.insert(draw(0, ids - 1), std::int8_t(draw(1, 3)));
            break;
          default: {
            const QString name = draw(0, 1) ? "v" : "Dialog/ConceptName";
            path.captures.push({VariableHash(), draw(0, ids - 1), name, value, append});
            continue;
          }
        }
        path.captures.push({tags, 0, QString(), value, append});
      }
      for (int finished = concepts > 0 ? draw(0, 4) : 0; finished > 0; --finished)
        path.finishedConcepts.push(draw(rules, ids - 1));
      for (int id = 0; id < ids; ++id) {
        SCOPED_TRACE(std::to_string(rules) + " rules, trial " + std::to_string(trial) + ", rule " + std::to_string(id));
        EXPECT_EQ(matcher.collectVariables(path, id), rztest::plainVariables(matcher, path, id));
      }
    }
  }
}

TEST(Matcher, FinishedPathsFileOnlyAcceptedActiveNonConceptRules) {
  rztest::MatchFixture model;
  const int active = model.addRule("hello");
  const int inactive = model.addRule("hello", RuleType::Trigger, false);
  const int conceptRule = model.defineConcept("greeting", {"hello"});
  BareMatcher matcher(model.rules);
  DfaNode terminal(QList<int>{active, inactive, conceptRule, -1});
  DfaNode inner;
  struct Case {
    const char* what;
    bool exact;
    bool inConcept;
    QList<int> filed;
  };
  const QList<Case> cases = {
      {"plain path", false, false, {active}},
      {"through an exact marker, non-exact matcher", true, false, {}},
      {"still inside a concept", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MatchPath path;
    path.exact = c.exact;
    if (c.inConcept) path.enterConcept(&inner, &terminal, DfaEdge());
    boost::shared_ptr<MatchingResult> result(new MatchingResult());
    matcher.addResult(result, &terminal, path, 0.5f);
    EXPECT_EQ(rztest::MatchFixture::ids(result), c.filed);
  }
  boost::shared_ptr<MatchingResult> none(new MatchingResult());
  DfaNode notTerminal;
  matcher.addResult(none, &notTerminal, MatchPath(), 0.5f);
  EXPECT_TRUE(none->isEmpty());
}

}  // namespace

namespace {

/// The matchers that walk the model's automaton: exact, word-skipping, edit distance (any
/// distance), phonetic.
std::vector<std::unique_ptr<Matcher>> walkingMatchers(rztest::MatchFixture& model) {
  std::vector<std::unique_ptr<Matcher>> matchers;
  matchers.emplace_back(new FastMatcher(model.automaton(), model.rules));
  matchers.emplace_back(new FastApproximateMatcher(model.automaton(), model.rules));
  matchers.emplace_back(new ApproximateMatcher(model.automaton(), model.rules, 0.0f));
  matchers.emplace_back(new PhoneticMatcher(model.automaton(), model.rules));
  return matchers;
}

TEST(Matchers, RecordsWithTheUsersWordsGoToPersonalDataCategories) {
  rztest::MatchFixture model;
  model.addRule("hello robot");
  const TokenizedSentence sentence = model.sentence("hello robot");
  for (const std::unique_ptr<Matcher>& matcher : walkingMatchers(model)) {
    rztest::LogCapture log;
    ASSERT_FALSE(matcher->match(sentence)->isEmpty());
    int withWords = 0;
    for (const ku::log::Record& record : log.records()) {
      if (record.text.find("hello") == std::string::npos) continue;
      ++withWords;
      const std::string suffix = ".personalData";
      EXPECT_EQ(record.category.substr(record.category.size() - std::min(record.category.size(), suffix.size())), suffix)
          << record.category;
    }
    EXPECT_GT(withWords, 0);
  }
}

/// The rules "say * please" and "say please", with phonetic forms for every word; when `label` is
/// given, every node gets a link back to itself labelled with the element `label` makes.
void sayPlease(rztest::MatchFixture& model, const std::function<DlgElement*(rztest::MatchFixture&)>& label) {
  const QList<QPair<QString, QString>> keys = {{"say", "S"}, {"please", "PLS"}, {"x", "KS"}, {"mute", ""}};
  for (const auto& key : keys) model.pool.word(key.first)->setPhonetic(key.second);
  model.addRule("say * please");
  model.addRule("say please");
  if (!label) return;
  DlgElement* element = label(model);
  for (DfaNode* node : model.automaton().getSortedNodes()) node->addLink(element, node);
}

/// An element to label links with, made in the model's pool; whether it may take a word of the
/// utterances below.
struct LoopLabel {
  const char* what;
  std::function<DlgElement*(rztest::MatchFixture&)> make;
  bool takesWords;
};

/// An automaton built in memory may hold what no model file may: a link back to its own node whose
/// element may take nothing (a marker, a property, a word without phonetic form in the phonetic
/// walk, a concept that may take nothing). No walk follows it round without taking a word: every
/// matcher answers, and the exact, word-skipping and phonetic ones, when the element takes none of
/// the words, as if the links were not there.
TEST(Matchers, ALinkBackToItsNodeThatTakesNothingIsNotFollowedRound) {
  const LoopLabel labels[] = {
      {"exact marker", [](rztest::MatchFixture& model) { return model.pool.marker(true); }, false},
      {"priority marker", [](rztest::MatchFixture& model) { return model.pool.marker(false); }, false},
      {"property", [](rztest::MatchFixture& model) { return model.pool.property(PropertyMode::First); }, false},
      {"word without phonetic form", [](rztest::MatchFixture& model) { return model.pool.word("mute"); }, false},
      {"concept of a marker",
       [](rztest::MatchFixture& model) { return model.pool.defineConcept("marked", {"!exact"}); }, false},
      {"concept that may be left out",
       [](rztest::MatchFixture& model) { return model.pool.defineConcept("optional", {"{ hello }"}); }, false},
      {"concept of a marker or any word",
       [](rztest::MatchFixture& model) { return model.pool.defineConcept("loose", {"!exact", "*"}); }, true},
  };
  rztest::MatchFixture plain;
  sayPlease(plain, nullptr);
  for (const LoopLabel& label : labels) {
    SCOPED_TRACE(label.what);
    rztest::MatchFixture model;
    sayPlease(model, label.make);
    const std::vector<std::unique_ptr<Matcher>> matchers = walkingMatchers(model);
    const std::vector<std::unique_ptr<Matcher>> expected = walkingMatchers(plain);
    for (const QString utterance : {"say x please", "say please", "say x x please"}) {
      SCOPED_TRACE(utterance.toStdString());
      for (std::size_t i = 0; i < matchers.size(); ++i) {
        const boost::shared_ptr<MatchingResult> result = matchers[i]->match(model.sentence(utterance));
        // The edit distance aligns words with the labels of the links.
        if (label.takesWords || dynamic_cast<ApproximateMatcher*>(matchers[i].get())) continue;
        EXPECT_EQ(rztest::MatchFixture::ids(result), rztest::MatchFixture::ids(expected[i]->match(plain.sentence(utterance))))
            << "matcher " << i;
      }
    }
  }
}

/// A matcher that looks links up and one that tries every link file the same rules with the same
/// captures for each utterance.
template <class Indexed, class Plain>
void expectSameResults(rztest::MatchFixture& model, const QStringList& utterances) {
  for (const QString& utterance : utterances) {
    SCOPED_TRACE(utterance.toStdString());
    Indexed indexed(model.automaton(), model.rules);
    Plain plain(model.automaton(), model.rules);
    const boost::shared_ptr<MatchingResult> fast = indexed.match(model.sentence(utterance));
    const boost::shared_ptr<MatchingResult> slow = plain.match(model.sentence(utterance));
    EXPECT_EQ(rztest::MatchFixture::ids(fast), rztest::MatchFixture::ids(slow));
    EXPECT_EQ(fast->getVariables(), slow->getVariables());
  }
}

/// The exact matcher trying every link in turn.
class EveryLinkMatcher : public FastMatcher {
public:
  using FastMatcher::FastMatcher;

protected:
  bool usesWordLinkIndex() const override { return false; }
};

TEST(Matchers, LookingUpWordLinksFindsWhatTryingEveryLinkFinds) {
  rztest::MatchFixture model;
  const QStringList firsts{"hello", "robot", "a", "big", "Paris", "dog", "house", "car", "tree", "sun"};
  for (const QString& first : firsts) {
    model.addRule(first + " there");
    model.addRule("_" + first + " * now");
  }
  model.addRule("~colour there");
  model.defineConcept("colour", {"red", "blue"});
  const QStringList utterances{"hello there",  "hellos there", "xhello there",  "HELLO there", "hell there",
                               "helloo there", "a there",      "A there",       "ab there",    "paris x now",
                               "sun there",    "red there",    "robots y now",  "there",       "cars there"};
  expectSameResults<FastMatcher, EveryLinkMatcher>(model, utterances);
}

/// The phonetic matcher trying every link in turn.
class EveryLinkPhoneticMatcher : public PhoneticMatcher {
public:
  using PhoneticMatcher::PhoneticMatcher;

protected:
  void xCandidateLinks(const DfaNode* node, const MatchPath&, const QList<DlgElement*>&, QVector<int>& links) override {
    links.resize(node->getLinkCount());
    std::iota(links.begin(), links.end(), 0);
  }
};

TEST(Matchers, LookingUpPhoneticLinksFindsWhatTryingEveryLinkFinds) {
  rztest::MatchFixture model;
  const QList<QPair<QString, QString>> keys = {{"night", "NT"}, {"knight", "NT"}, {"nit", "N"},  {"note", "NTT"},
                                               {"train", "TRN"}, {"tray", "TR"},   {"t", "T"},    {"mute", ""},
                                               {"and", "ANT"},   {"ant", "ANT"},   {"now", "N"},  {"red", "RT"}};
  for (const auto& key : keys) {
    model.pool.word(key.first)->setPhonetic(key.second);
    model.addRule(key.first + " now");
    model.addRule("_" + key.first + " * train");
  }
  model.addRule("~colour now");
  model.defineConcept("colour", {"red", "night train"});
  const QStringList utterances{"night now",  "knight now",   "note now", "nit now",       "tray now",
                               "train now",  "t now",        "mute now", "and now",       "red now",
                               "night train now", "note train", "t t now", "ant and now", "now now now"};
  expectSameResults<PhoneticMatcher, EveryLinkPhoneticMatcher>(model, utterances);
}

/// `count` entries of a concept, "<prefix>0" on, each word with a phonetic form of its own.
QStringList conceptEntries(rztest::MatchFixture& model, const QString& prefix, int count) {
  QStringList entries;
  for (int i = 0; i < count; ++i) {
    entries << prefix + QString::number(i);
    model.pool.word(entries.last())->setPhonetic(prefix.toUpper() + QString::number(i) + "X");
  }
  return entries;
}

/// The rules each walking matcher (exact, word-skipping, phonetic) files for the utterance.
/// The rules that the exact, word-skipping and phonetic walks (or their recursive references)
/// list for the utterance, entry for entry.
template <template <typename> class As>
QList<QList<int>> walkingResults(rztest::MatchFixture& model, const QString& utterance) {
  As<FastMatcher> exact(model.automaton(), model.rules);
  As<FastApproximateMatcher> skipping(model.automaton(), model.rules);
  As<PhoneticMatcher> phonetic(model.automaton(), model.rules);
  const TokenizedSentence sentence = model.sentence(utterance);
  return {rztest::MatchFixture::ids(exact.match(sentence)), rztest::MatchFixture::ids(skipping.match(sentence)),
          rztest::MatchFixture::ids(phonetic.match(sentence))};
}

template <typename Walk>
using Itself = Walk;

/// What the matchers list for the utterance.
QList<QList<int>> walkingResults(rztest::MatchFixture& model, const QString& utterance) {
  return walkingResults<Itself>(model, utterance);
}

TEST(Matchers, ABigConceptMatchesMatchAfterMatchWhileRulesAndConceptsChange) {
  rztest::MatchFixture model;
  model.pool.word("and")->setPhonetic("ANT");
  model.defineConcept("big", conceptEntries(model, "ent", 300));
  const int rule = model.addRule("_~big and _~big");
  // "ent1" takes "ent17" one letter short before "ent17" takes it whole, so the walks that read
  // words list the rule under both scores.
  const QList<QList<int>> found = walkingResults<rztest::ReferenceWalk>(model, "ent5 and ent17");
  ASSERT_EQ(found, (QList<QList<int>>{{rule, rule}, {rule, rule}, {rule}}));
  const QList<QList<int>> none{{}, {}, {}};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(walkingResults(model, "ent5 and ent17"), found);
    EXPECT_EQ(walkingResults(model, "ent5 and dax"), none);
  }
  PhoneticMatcher phonetic(model.automaton(), model.rules);
  const boost::shared_ptr<MatchingResult> result = phonetic.match(model.sentence("ent299 and ent1"));
  EXPECT_EQ(result->getVariables().value("1"), "ent299");
  EXPECT_EQ(result->getVariables().value("2"), "ent1");
  model.rules->get(rule)->setActive(false);
  EXPECT_EQ(walkingResults(model, "ent5 and ent17"), none);
  model.rules->get(rule)->setActive(true);
  EXPECT_EQ(walkingResults(model, "ent5 and ent17"), found);
  // The concept gets a new automaton: its words are those of the new one only.
  model.defineConcept("big", conceptEntries(model, "new", 20));
  EXPECT_EQ(walkingResults(model, "new5 and new17"), found);
  EXPECT_EQ(walkingResults(model, "ent5 and ent17"), none);
}

}  // namespace
