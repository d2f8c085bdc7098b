// The exact, word-skipping and phonetic matchers against two slow references. A direct walk of
// the pattern: for a few hundred small random patterns (words, or-groups, optional groups,
// concepts and wildcards, the first part captured), every sentence the enumeration lists for the
// rule and random sentences are matched to it exactly when the direct walk reads them (word by
// word, or with words left out), at the score of the reading that passes the most elements. And
// the plain recursive walk of the automaton (ReferenceWalk.h): on those patterns and on thousands
// of random scripts of several rules, every candidate entry, the variables, text, word count,
// flag and context of every rule filed are the recursive walk's.
#include "matching/MatchFixture.h"

#include "core/elements/DlgPunctuation.h"
#include "matching/FastApproximateMatcher.h"
#include "matching/FastMatcher.h"
#include "matching/PhoneticMatcher.h"
#include "matching/RandomPatterns.h"
#include "matching/ReferenceWalk.h"
#include "matching/WalkTurns.h"
#include "platform/Log.h"

#include <QSet>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <random>
#include <tuple>
#include <set>
#include <utility>
#include <vector>

using namespace RZ::Dialog;

namespace {

/// The word-skipping walk over long inputs bounds its paths from the first on, so that the short
/// walks of these tests are bounded as long ones are (some of them switch the bound on later).
const bool boundedFromTheStart = [] {
  FastMatcher::setUnboundedPaths(0);
  return true;
}();

using rztest::Concepts;
using rztest::Part;
using rztest::PatternCount;
using rztest::Patterns;
using rztest::SlotWord;
using rztest::Words;

const int RandomSentences = 20;
const int ListedSentences = 40;

/// One way a part reads the sentence from a position: where it ends, the words it took and the
/// number of pattern elements it passed that count (every element but a wildcard).
struct Reading {
  int end;
  QStringList words;
  int count;
  bool operator<(const Reading& other) const {
    return std::tie(end, words, count) < std::tie(other.end, other.words, other.count);
  }
};
using Readings = std::set<Reading>;

/// The positions from which the next word may be taken.
std::vector<int> nextPositions(int from, int n, bool skipping) {
  std::vector<int> positions;
  for (int at = from; at < n && (skipping || at == from); ++at) positions.push_back(at);
  return positions;
}

/// The readings of the words `said` in turn.
Readings readPhrase(const QStringList& said, const QStringList& words, int from, bool skipping) {
  Readings readings{{from, {}, 0}};
  for (const QString& word : said) {
    Readings next;
    for (const Reading& reading : readings) {
      for (int at : nextPositions(reading.end, words.size(), skipping)) {
        if (words[at] == word) next.insert({at + 1, reading.words + QStringList{word}, reading.count + 1});
      }
    }
    readings.swap(next);
  }
  return readings;
}

/// One or more words, in turn.
Readings readWildcard(const QStringList& words, int from, bool skipping) {
  Readings readings;
  Readings frontier{{from, {}, 0}};
  while (!frontier.empty()) {
    Readings next;
    for (const Reading& reading : frontier) {
      for (int at : nextPositions(reading.end, words.size(), skipping)) next.insert({at + 1, reading.words + QStringList{words[at]}, 0});
    }
    readings.insert(next.begin(), next.end());
    frontier.swap(next);
  }
  return readings;
}

/// The concepts the patterns name: name -> phrases, which may name concepts ("~name").
using ConceptTable = QHash<QString, QStringList>;

/// A phrase of words, concepts ("~name") and open slots ("*"), as a sequence.
Part phrasePart(const QString& phrase) {
  Part sequence{Part::Sequence, QString(), {}};
  for (const QString& token : phrase.split(' ')) {
    if (token == "*") {
      sequence.parts.push_back(Part{Part::Wildcard, QString(), {}});
    } else if (token.startsWith('~')) {
      sequence.parts.push_back(Part{Part::Concept, token.mid(1), {}});
    } else {
      sequence.parts.push_back(Part{Part::Word, token, {}});
    }
  }
  return sequence;
}

Readings read(const Part& part, const QStringList& words, int from, bool skipping, const ConceptTable& concepts) {
  Readings readings;
  switch (part.kind) {
    case Part::Word:
      return readPhrase({part.text}, words, from, skipping);
    case Part::Wildcard:
      return readWildcard(words, from, skipping);
    case Part::Concept:
      for (const QString& phrase : concepts.value(part.text)) {
        const Readings more = read(phrasePart(phrase), words, from, skipping, concepts);
        readings.insert(more.begin(), more.end());
      }
      break;
    case Part::Optional:
      readings.insert({from, {}, 0});
      [[fallthrough]];
    case Part::Alternative:
      for (const Part& child : part.parts) {
        const Readings more = read(child, words, from, skipping, concepts);
        readings.insert(more.begin(), more.end());
      }
      break;
    case Part::Sequence: {
      readings.insert({from, {}, 0});
      for (const Part& child : part.parts) {
        Readings next;
        for (const Reading& reading : readings) {
          for (const Reading& more : read(child, words, reading.end, skipping, concepts))
            next.insert({more.end, reading.words + more.words, reading.count + more.count});
        }
        readings.swap(next);
      }
      break;
    }
  }
  return readings;
}

/// What a walk should file for the sentence: whether the rule is filed, the word count of its
/// best reading, and the captures (the words the first part took) of the readings with that count.
struct Expected {
  int count = -1;  // -1: no reading files the rule
  std::set<QString> captures;
};

/// The exact walk files readings of the whole sentence; the word-skipping walk files every
/// reading that took a word, whatever is left over.
Expected expectedOf(const Part& pattern, const QStringList& words, bool skipping, const ConceptTable& concepts) {
  Expected expected;
  const Part rest{Part::Sequence, QString(), {pattern.parts.begin() + 1, pattern.parts.end()}};
  for (const Reading& head : read(pattern.parts.front(), words, 0, skipping, concepts)) {
    for (const Reading& tail : read(rest, words, head.end, skipping, concepts)) {
      const bool files = skipping ? !(head.words + tail.words).isEmpty() : tail.end == words.size();
      if (!files) continue;
      const int count = head.count + tail.count;
      if (count > expected.count) expected = Expected{count, {}};
      if (count == expected.count) expected.captures.insert(head.words.join(' '));
    }
  }
  return expected;
}

/// The labels of a part's elements: words, "*" and concept names.
QSet<QString> labelsOf(const Part& part) {
  if (part.kind == Part::Word) return {part.text};
  if (part.kind == Part::Wildcard) return {"*"};
  if (part.kind == Part::Concept) return {"~" + part.text};
  QSet<QString> labels;
  for (const Part& child : part.parts) labels += labelsOf(child);
  return labels;
}

/// True when no label of the captured first part occurs in the rest of the pattern. Capture
/// numbers are kept per link label, so where determinisation merges a captured element with an
/// uncaptured one of the same label, the merged link captures for both; only patterns without
/// such merges have one right capture to compare.
bool capturesAreDistinct(const Part& pattern) {
  QSet<QString> rest;
  for (std::size_t i = 1; i < pattern.parts.size(); ++i) rest += labelsOf(pattern.parts[i]);
  return !labelsOf(pattern.parts.front()).intersects(rest);
}

/// Expects the found result to be the reference's: the same candidate entries (priority, score,
/// rules in order), and for every rule listed the same variables, text, word count, flag and
/// context.
void expectSameResult(const boost::shared_ptr<MatchingResult>& found, const boost::shared_ptr<MatchingResult>& expected) {
  ASSERT_EQ(found->getCandidates(), expected->getCandidates());
  QList<Rule*> rules;
  expected->getRules(rules);
  for (Rule* rule : rules) {
    SCOPED_TRACE(rule->getId());
    EXPECT_EQ(found->getRuleVariables(rule), expected->getRuleVariables(rule));
    EXPECT_EQ(found->getRuleText(rule), expected->getRuleText(rule));
    EXPECT_EQ(found->getRuleWordCount(rule), expected->getRuleWordCount(rule));
    EXPECT_EQ(found->isRuleFlagged(rule), expected->isRuleFlagged(rule));
    EXPECT_EQ(found->getRuleContext(rule), expected->getRuleContext(rule));
  }
}

/// The result of the matcher and of the recursive walk of the same kind on the sentence.
template <typename Walk>
void expectReferenceResult(rztest::MatchFixture& model, const TokenizedSentence& sentence) {
  Walk matcher(model.automaton(), model.rules);
  rztest::ReferenceWalk<Walk> reference(model.automaton(), model.rules);
  expectSameResult(matcher.match(sentence), reference.match(sentence));
}

/// The result of the walk on the sentence with every concept walk held, and with the limit of
/// walks held at one, so that every done walk no path goes on with is given up and made again
/// when met again; the limit is set back after.
template <typename Walk>
void expectSameWithWalksGivenUp(rztest::MatchFixture& model, const TokenizedSentence& sentence) {
  const int limit = FastMatcher::getConceptWalkLimit();
  FastMatcher::setConceptWalkLimit(1 << 30);
  Walk holding(model.automaton(), model.rules);
  const boost::shared_ptr<MatchingResult> held = holding.match(sentence);
  FastMatcher::setConceptWalkLimit(1);
  Walk givingUp(model.automaton(), model.rules);
  const boost::shared_ptr<MatchingResult> remade = givingUp.match(sentence);
  FastMatcher::setConceptWalkLimit(limit);
  expectSameResult(remade, held);
}

/// Runs the exact or the word-skipping walk on the sentence and checks it against the readings.
void checkWalk(rztest::MatchFixture& model, const Part& pattern, int rule, const QStringList& words, bool skipping,
               const ConceptTable& concepts) {
  SCOPED_TRACE((words.join(' ') + (skipping ? " (word-skipping)" : " (exact)")).toStdString());
  const Expected expected = expectedOf(pattern, words, skipping, concepts);
  std::unique_ptr<FastMatcher> matcher(skipping ? new FastApproximateMatcher(model.automaton(), model.rules)
                                                 : new FastMatcher(model.automaton(), model.rules));
  const boost::shared_ptr<MatchingResult> result = matcher->match(model.sentence(words.join(' ')));
  ASSERT_EQ(result->getRuleId(), expected.count < 0 ? -1 : rule);
  if (expected.count < 0) return;
  EXPECT_FLOAT_EQ(result->getScore(), 1.0f * 0.1f / (float(expected.count) + 0.1f));
  if (capturesAreDistinct(pattern)) {
    EXPECT_EQ(expected.captures.count(result->getVariables().value("1")), 1u);
  }
  if (skipping) {
    expectReferenceResult<FastApproximateMatcher>(model, model.sentence(words.join(' ')));
  } else {
    expectReferenceResult<FastMatcher>(model, model.sentence(words.join(' ')));
  }
}

/// A model of the concepts and the pattern, its first part captured; both walks on the first
/// `listedSentences` sentences the enumeration lists for the rule (none: the rule is not listed)
/// and on `randomSentences` sentences of one to `longest` of the words, against the direct reading.
void checkPattern(const Part& pattern, const ConceptTable& concepts, const QStringList& vocabulary,
                  int listedSentences, int randomSentences, int longest, Patterns& draws) {
  const QString text = rztest::capturedRuleText(pattern);
  SCOPED_TRACE(text.toStdString());
  rztest::MatchFixture model;
  const int rule = model.addRule(text);
  for (auto it = concepts.constBegin(); it != concepts.constEnd(); ++it) model.defineConcept(it.key(), it.value());
  std::vector<QStringList> sentences;
  const QStringList listed =
      listedSentences > 0 ? rztest::sentencesOf(*model.rules->get(rule)->getNfa(), false) : QStringList();
  for (int i = 0; i < listed.size() && i < listedSentences; ++i) {
    QStringList words = listed[i].split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    words.replaceInStrings(QRegExp("^<\\.\\.\\.>$"), SlotWord);
    ASSERT_GE(expectedOf(pattern, words, false, concepts).count, 0) << "listed but not read: " << listed[i].toStdString();
    sentences.push_back(words);
  }
  for (int i = 0; i < randomSentences; ++i) {
    sentences.push_back(draws.words(vocabulary, draws.draw(1, longest)));
  }
  for (const QStringList& words : sentences) {
    checkWalk(model, pattern, rule, words, false, concepts);
    checkWalk(model, pattern, rule, words, true, concepts);
  }
}

/// Both walks against a direct reading of the pattern. The word-skipping walk's input limits
/// are off, so that any word may be left out.
TEST(ExactMatchDifferential, MatcherAgreesWithADirectWalkOfThePattern) {
  FastMatcher::setShortInputLimit(0);
  FastMatcher::setLongInputLimit(0);
  for (int seed = 0; seed < PatternCount; ++seed) {
    Patterns patterns(seed);
    const Part pattern = patterns.pattern();
    checkPattern(pattern, Concepts, Words, ListedSentences, RandomSentences, 4, patterns);
  }
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

/// Concepts nested four deep, c0 [a b "a b"] and ci [~c(i-1) xi "xi ~c(i-1)"], in rules of a
/// few shapes (before, between and after open slots and words), against the direct reading on
/// random sentences (the enumeration of such rules is long).
TEST(ExactMatchDifferential, NestedConceptsAgreeWithADirectWalk) {
  const int depth = 4;
  ConceptTable nested{{"c0", {"a", "b", "a b"}}};
  QStringList vocabulary{"a", "b", "z"};
  for (int i = 1; i <= depth; ++i) {
    const QString below = QString("~c%1").arg(i - 1);
    const QString word = QString("x%1").arg(i);
    nested.insert(QString("c%1").arg(i), {below, word, word + " " + below});
    vocabulary << word;
  }
  const QStringList shapes{"~c4 ~c4", "* ~c4 ~c4", "~c4 *", "~c4 z ~c4", "~c4 ~c4 ~c4 ~c4", "z ~c4", "~c4 * ~c2"};
  FastMatcher::setShortInputLimit(0);
  FastMatcher::setLongInputLimit(0);
  Patterns draws(35);
  for (const QString& shape : shapes) {
    const Part pattern = phrasePart(shape);
    checkPattern(pattern, nested, vocabulary, 0, 150, 8, draws);
  }
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

/// Captured slots at the start, in the middle and at the end, and a captured concept before a
/// slot, against longer random sentences: the captured texts are the words the reading took.
TEST(ExactMatchDifferential, CapturedStretchesAreTheWordsTheReadingTook) {
  FastMatcher::setShortInputLimit(0);
  FastMatcher::setLongInputLimit(0);
  const Part slot{Part::Wildcard, QString(), {}};
  auto word = [](const char* text) { return Part{Part::Word, text, {}}; };
  const Part patterns[] = {
      {Part::Sequence, QString(), {slot, word("a")}},
      {Part::Sequence, QString(), {Part{Part::Sequence, QString(), {word("a"), slot, word("b")}}, word("c")}},
      {Part::Sequence, QString(), {Part{Part::Sequence, QString(), {word("c"), slot}}, word("b")}},
      {Part::Sequence, QString(), {Part{Part::Sequence, QString(), {word("c"), slot}}}},
      {Part::Sequence, QString(), {Part{Part::Concept, "colour", {}}, slot, Part{Part::Concept, "size", {}}, word("b")}},
  };
  Patterns draw(35);
  for (const Part& pattern : patterns) checkPattern(pattern, Concepts, Words, 0, 40, 14, draw);
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

/// Random scripts of one to three rules and two concepts over a few words that repeat and contain
/// each other (so that long words take longer tokens at a distance, and phonetic keys split in
/// several ways), with open slots, options, choices, quoted sequences, captures and markers.
class ScriptDraws {
public:
  explicit ScriptDraws(unsigned seed) : engine(seed) {}

  int draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }

  QString word() { return vocabulary[draw(0, vocabulary.size() - 1)]; }

  /// One to `longest` tokens of the rule notation; `concepts` names the concepts it may use.
  QString sequence(int longest, int depth, const QStringList& concepts) {
    QStringList tokens;
    for (int i = draw(1, longest); i > 0; --i) tokens << token(depth, concepts);
    return tokens.join(' ');
  }

  /// An utterance of one to `longest` words, now and then a question mark after one.
  QStringList utterance(int longest) {
    QStringList said;
    for (int i = draw(1, longest); i > 0; --i) {
      said << word();
      if (draw(0, 7) == 0) said << "?";
    }
    return said;
  }

private:
  QString token(int depth, const QStringList& concepts) {
    const QString captured = draw(0, 3) == 0 ? "_" : "";
    const int choice = draw(0, depth < 2 ? 13 : 8);
    if (choice <= 3) return captured + word();
    if (choice == 4) return captured + "*";
    if (choice == 5 && !concepts.isEmpty()) return captured + "~" + concepts[draw(0, concepts.size() - 1)];
    if (choice == 6) return draw(0, 1) ? "!priority" : "!exact";
    if (choice <= 8) return word();
    const char* open = choice <= 10 ? "[" : choice <= 12 ? "{" : "(";
    const char* close = choice <= 10 ? "]" : choice <= 12 ? "}" : ")";
    return captured + open + " " + sequence(3, depth + 1, concepts) + " " + close;
  }

  std::mt19937 engine;
  const QStringList vocabulary{"a", "b", "a", "c", "ab", "abcd", "abcde"};
};

/// The sentence of the words; "?" is a punctuation element.
TokenizedSentence punctuatedSentence(rztest::MatchFixture& model, const QStringList& said) {
  TokenizedSentence sentence;
  sentence.text = said.join(' ');
  for (const QString& token : said) {
    sentence.elements.append(token == "?" ? static_cast<DlgElement*>(model.pool.own(new DlgPunctuation(token)))
                                          : model.pool.word(token));
  }
  return sentence;
}

/// Thousands of random scripts and utterances, in the exact, word-skipping and phonetic walks,
/// against the recursive walk, entry for entry; one script in three with a low long-input limit,
/// so that open slots out of branching nodes are refused, and one in five also with a long
/// utterance in the exact walk.
TEST(ExactMatchDifferential, RandomScriptsFileWhatTheRecursiveWalkFiles) {
  const int scripts = 2500;
  const int utterances = 8;
  ku::log::setLevel(ku::log::Level::Error);
  for (int seed = 0; seed < scripts; ++seed) {
    ScriptDraws draws(seed);
    rztest::MatchFixture model;
    QStringList texts;
    for (int i = draws.draw(1, 3); i > 0; --i) texts << draws.sequence(4, 0, {"k1", "k2"});
    for (const QString& text : texts) model.addRule(text);
    QStringList inner, outer;
    for (int i = draws.draw(1, 3); i > 0; --i) inner << draws.sequence(2, 2, {});
    for (int i = draws.draw(1, 3); i > 0; --i) outer << draws.sequence(2, 2, {"k1"});
    model.defineConcept("k1", inner);
    model.defineConcept("k2", outer);
    SCOPED_TRACE((texts.join(" / ") + " with k1 " + inner.join(", ") + ", k2 " + outer.join(", ")).toStdString());
    FastMatcher::setLongInputLimit(seed % 3 == 0 ? 4 : 10);
    for (int u = 0; u < utterances; ++u) {
      const QStringList said = draws.utterance(7);
      SCOPED_TRACE(said.join(' ').toStdString());
      const TokenizedSentence sentence = punctuatedSentence(model, said);
      expectReferenceResult<FastMatcher>(model, sentence);
      expectReferenceResult<FastApproximateMatcher>(model, sentence);
      expectReferenceResult<PhoneticMatcher>(model, sentence);
    }
    if (seed % 5 == 0) {  // a long one, over which open slots are taken on at once (exact walk)
      const QStringList said = draws.utterance(24) + draws.utterance(24);
      SCOPED_TRACE(said.join(' ').toStdString());
      expectReferenceResult<FastMatcher>(model, punctuatedSentence(model, said));
    }
  }
  FastMatcher::setLongInputLimit(10);
}

/// Random scripts as above in the word-skipping walk over utterances of more than 64 elements, over
/// which each path enters concepts itself and is passed over once no rule could file a lower score
/// from it (markers, options, slots and near words in the rules; the words of the utterance's end
/// are what bounds such paths): random words, a long run of a word no rule takes, random words;
/// against the recursive walk, entry for entry. The scripts are walked in fifteen parts, each a test
/// of its own, so that a run split into shards spreads them.
class RandomScriptsOverLongUtterances : public ::testing::TestWithParam<int> {};

TEST_P(RandomScriptsOverLongUtterances, InTheWordSkippingWalkFileWhatTheRecursiveWalkFiles) {
  const int scripts = 10;  // per part
  ku::log::setLevel(ku::log::Level::Error);
  for (int seed = GetParam() * scripts; seed < (GetParam() + 1) * scripts; ++seed) {
    ScriptDraws draws(5000 + seed);
    rztest::MatchFixture model;
    QStringList texts;
    for (int i = draws.draw(1, 3); i > 0; --i) texts << draws.sequence(4, 0, {"k1", "k2"});
    for (const QString& text : texts) model.addRule(text);
    model.defineConcept("k1", {draws.sequence(2, 2, {}), draws.sequence(2, 2, {})});
    model.defineConcept("k2", {draws.sequence(2, 2, {"k1"}), draws.sequence(2, 2, {"k1"})});
    SCOPED_TRACE(texts.join(" / ").toStdString() + " (seed " + std::to_string(seed) + ")");
    for (int u = seed % 2; u < 2; ++u) {
      const QStringList said = draws.utterance(7) + QString("z").repeated(64).split("", Qt::SkipEmptyParts) +
                               draws.utterance(7);
      SCOPED_TRACE(said.join(' ').toStdString());
      expectReferenceResult<FastApproximateMatcher>(model, punctuatedSentence(model, said));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ExactMatchDifferential, RandomScriptsOverLongUtterances, ::testing::Range(0, 15));

/// Many rules ending in an open slot, or going on after one, against long utterances of a few
/// words that repeat (now and then a question mark), in the exact and word-skipping walks: both
/// input limits on, the long one off (so that a slot loops out of a branching node), and the drop
/// limit off on shorter utterances; against the recursive walk, entry for entry. The rules are
/// drawn from shapes in which a word is followed by a "*" into a node where it loops (captured or
/// not, alone or before a word, a concept or another slot), beside rules whose "*" comes first and
/// concepts whose phrases end in one (all of them begin with the same word, so that they share
/// nodes); a shape fills its blanks with words drawn in turn.
TEST(ExactMatchDifferential, ManyRulesEndingInASlotFileWhatTheRecursiveWalkFiles) {
  const int scripts = 300;
  const QStringList shapes{"%1 *", "%1 _*", "%1 _* %2", "%1 * %2", "[%1 %2] *", "%1 * ~k1", "%1 ~k1", "%1 ~k1 %2",
                           "%1 %2 *", "%1 * * %2", "%1 !priority _*", "_* %1", "%1 [* %2]", "~k1 _*", "~k1 %1", "%1 _* [%2]"};
  const QStringList phrases{"%1 *", "*", "%1 _* %2", "%1", "%1 [_*]", "%1 * [%2]"};
  const struct {
    int shortLimit;
    int longLimit;
    int fewest;  // words said, at least
  } limits[] = {{5, 10, 24}, {5, 0, 24}, {0, 10, 6}};
  ku::log::setLevel(ku::log::Level::Error);
  for (int seed = 0; seed < scripts; ++seed) {
    ScriptDraws draws(seed);
    auto fill = [&](QString text) {
      while (text.contains("%")) text = text.arg(draws.word());
      return text;
    };
    rztest::MatchFixture model;
    QStringList texts;
    for (int i = draws.draw(1, 8); i > 0; --i) texts << fill(shapes[draws.draw(0, shapes.size() - 1)]);
    QStringList inner;
    for (int i = draws.draw(1, 3); i > 0; --i) inner << fill(phrases[draws.draw(0, phrases.size() - 1)].arg("a"));
    for (const QString& text : texts) model.addRule(text);
    model.defineConcept("k1", inner);
    SCOPED_TRACE((texts.join(" / ") + " with k1 " + inner.join(", ")).toStdString());
    const auto& limit = limits[seed % 3];
    FastMatcher::setShortInputLimit(limit.shortLimit);
    FastMatcher::setLongInputLimit(limit.longLimit);
    QStringList said;
    while (said.size() < limit.fewest) said += draws.utterance(limit.fewest);
    SCOPED_TRACE(said.join(' ').toStdString());
    const TokenizedSentence sentence = punctuatedSentence(model, said);
    expectReferenceResult<FastMatcher>(model, sentence);
    expectReferenceResult<FastApproximateMatcher>(model, sentence);
  }
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

/// Rules `<head> <captured> wi _*`, one per word wi, sharing the head and the captured part
/// (an open slot, or a concept taking "bim" then any words), one to 300 of them, against the head
/// then 4 to 80 words of which each wi is said once at most: in the exact walk, each rule said is
/// filed with the words between the head and its wi as $1 and those after it as $2, the one
/// reading there is; every walk files what the recursive walk files with the plain store.
TEST(ExactMatchDifferential, RulesSharingACapturedPartCaptureTheWordsOfTheirOwnReading) {
  const struct {
    const char* head;
    const char* captured;
    int fewest;  // words the captured part takes, at least
  } shapes[] = {{"p q", "_*", 1}, {"", "_*", 1}, {"p q", "_~k", 2}, {"", "_~k", 2}};
  ku::log::setLevel(ku::log::Level::Error);
  std::mt19937 engine(51);
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
  for (const auto& shape : shapes) {
    for (const int count : {1, 7, 300}) {
      rztest::MatchFixture model;
      model.defineConcept("k", {"bim *"});
      QHash<QString, int> rules;  // wi -> rule id
      for (int i = 0; i < count; ++i) {
        const QString word = "w" + QString::number(i);
        rules.insert(word, model.addRule(QString(shape.head) + " " + shape.captured + " " + word + " _*"));
      }
      const QStringList head = QString(shape.head).split(' ', Qt::SkipEmptyParts);
      for (int trial = count < 300 ? 6 : 2; trial > 0; --trial) {
        QStringList said = head + QStringList{"bim"};
        for (int n = draw(4, 80); n > 0; --n) {
          const QString word = "w" + QString::number(draw(0, count - 1));
          said << (draw(0, 2) == 0 || said.contains(word) ? (draw(0, 1) ? "bim" : "bam") : word);
        }
        SCOPED_TRACE(QString("%1 %2 wi _*, %3 rules: %4").arg(shape.head, shape.captured).arg(count).arg(said.join(' ')).toStdString());
        const TokenizedSentence sentence = model.sentence(said.join(' '));
        FastMatcher matcher(model.automaton(), model.rules);
        const boost::shared_ptr<MatchingResult> result = matcher.match(sentence);
        QList<Rule*> filed;
        result->getRules(filed);
        QSet<int> filedIds;
        for (Rule* rule : filed) filedIds.insert(rule->getId());
        for (int at = head.size(); at < said.size(); ++at) {
          if (!rules.contains(said[at])) continue;
          const QStringList taken = said.mid(head.size(), at - head.size());
          const QStringList after = said.mid(at + 1);
          const bool reads = taken.size() >= shape.fewest && !after.isEmpty();
          EXPECT_EQ(filedIds.contains(rules[said[at]]), reads) << said[at].toStdString();
          if (!reads) continue;
          for (Rule* rule : filed) {
            if (rule->getId() != rules[said[at]]) continue;
            const QHash<QString, QString> expected{{"1", taken.join(' ')}, {"2", after.join(' ')}};
            EXPECT_EQ(result->getRuleVariables(rule), expected) << said[at].toStdString();
          }
        }
        expectReferenceResult<FastMatcher>(model, sentence);
        expectReferenceResult<FastApproximateMatcher>(model, sentence);
        expectReferenceResult<PhoneticMatcher>(model, sentence);
      }
    }
  }
}

/// Random scripts in which many rules share a captured part (an open slot, a captured concept or
/// group, after words of their own or first) and go on each with a word of a few, now and then
/// with more words, a slot or a concept; two concepts below; utterances of repeated words, in the
/// exact, word-skipping and phonetic walks, against the recursive walk with the plain store of
/// captures, entry for entry.
TEST(ExactMatchDifferential, ManyRulesSharingACapturedPartFileWhatTheRecursiveWalkFiles) {
  const int scripts = 400;
  const QStringList captured{"_*", "_~k1", "_~k2", "* _*", "_[ a * ]", "_{ b } _*", "_* a", "_~k2 *"};
  const QStringList tails{"", "", "_*", "*", "_~k1", "a _*", "{ _c }"};
  ku::log::setLevel(ku::log::Level::Error);
  for (int seed = 0; seed < scripts; ++seed) {
    ScriptDraws draws(7000 + seed);
    rztest::MatchFixture model;
    model.defineConcept("k1", {draws.sequence(2, 2, {}), draws.sequence(2, 2, {})});
    model.defineConcept("k2", {draws.sequence(2, 2, {"k1"}), "b *"});
    const QString head = draws.draw(0, 1) ? draws.sequence(2, 2, {"k1"}) : QString();
    const QString part = captured[draws.draw(0, captured.size() - 1)];
    QStringList texts;
    for (int i = draws.draw(0, 2) == 0 ? draws.draw(1, 3) : draws.draw(8, 60); i > 0; --i) {
      const QString own = draws.draw(0, 5) == 0 ? captured[draws.draw(0, captured.size() - 1)] : part;
      texts << (head + " " + own + " w" + QString::number(draws.draw(0, 6)) + " " +
                tails[draws.draw(0, tails.size() - 1)]).simplified();
    }
    for (const QString& text : texts) model.addRule(text);
    SCOPED_TRACE((texts.mid(0, 6).join(" / ") + " ... (seed " + QString::number(seed) + ")").toStdString());
    for (int u = 0; u < 4; ++u) {
      QStringList said;
      for (int n = draws.draw(2, u == 0 ? 40 : 14); n > 0; --n)
        said << (draws.draw(0, 2) == 0 ? "w" + QString::number(draws.draw(0, 6)) : draws.word());
      SCOPED_TRACE(said.join(' ').toStdString());
      const TokenizedSentence sentence = punctuatedSentence(model, said);
      expectReferenceResult<FastMatcher>(model, sentence);
      expectReferenceResult<FastApproximateMatcher>(model, sentence);
      if (u > 0) expectReferenceResult<PhoneticMatcher>(model, sentence);
    }
  }
}

/// A random lexicon of concepts nested `depth` deep, each level using the one below once or twice
/// in a row, alone or next to its own word, an open slot or a capture, and a rule that uses the
/// deepest concept twice in a row; the level words repeat across levels and utterances. Without
/// the input limits, open slots are left out: the recursive walk would read every word of a long
/// utterance both in the slot and dropped.
class LexiconDraws : public ScriptDraws {
public:
  LexiconDraws(unsigned seed, bool slots) : ScriptDraws(seed), slots(slots) {}

  /// Defines c0 .. c`depth` in the model and answers the rule's text.
  QString define(rztest::MatchFixture& model, int depth) {
    model.defineConcept("c0", {"a", "b", "a b"});
    for (int i = 1; i <= depth; ++i) {
      const QString below = QString("~c%1").arg(i - 1);
      QStringList phrases;
      for (int more = draw(1, 3); more > 0; --more) phrases << pick(levelPhrases).arg(below, level(i));
      model.defineConcept(QString("c%1").arg(i), phrases);
    }
    return rule(depth);
  }

  /// The text of a rule drawn over the concept of that level.
  QString rule(int level) { return pick(rulePatterns).arg(QString("~c%1").arg(level)); }

  /// `length` words: the concepts' words, now and then a word no concept takes.
  QStringList utterance(int length, int depth, int noise) {
    QStringList said;
    while (said.size() < length) said << (draw(0, 99) < noise ? "z" : level(draw(0, depth)));
    return said;
  }

private:
  /// One of the texts, drawn again while it holds an open slot the draws leave out.
  QString pick(const QStringList& texts) {
    QString text;
    do {
      text = texts[draw(0, texts.size() - 1)];
    } while (!slots && text.contains('*'));
    return text;
  }

  /// The word of a level: "a" or "b" for the lowest, else xi, x1 or "a" (shared across levels).
  QString level(int i) {
    if (i == 0) return draw(0, 1) ? "a" : "b";
    const int choice = draw(0, 3);
    return choice <= 1 ? QString("x%1").arg(i) : choice == 2 ? "x1" : "a";
  }

  // %1: the level below, %2: a word of this level; the plain uses of the level below come twice
  const QStringList levelPhrases{"%1",     "%1",     "%1 %1",   "%1 %1",      "%2",     "%2 %1",
                                 "%1 %2",  "%1 * %1", "_%1 %1", "[%1 %2]", "%1 {%2} %1"};
  const QStringList rulePatterns{"%1 %1", "_%1 %1", "%1 _%1 z", "* %1 %1", "%1 %1 *", "%1 _* %1", "%1 !priority %1"};
  bool slots;  // open slots may be drawn
};

/// The word-skipping walk through nested concepts used twice in a row, against the recursive walk,
/// entry for entry: utterances of 6 to 30 words, over which a concept is walked once per entry,
/// and, for one lexicon in three, two of 65 to 72 words, over which each path enters concepts
/// itself; with the input limits on (no word dropped after an open slot, no open slot out of a
/// branching node) and off.
TEST(ExactMatchDifferential, NestedConceptsInTheWordSkippingWalkFileWhatTheRecursiveWalkFiles) {
  const int lexicons = 300;
  ku::log::setLevel(ku::log::Level::Error);
  for (int seed = 0; seed < lexicons; ++seed) {
    const bool limits = seed % 2 == 0;
    LexiconDraws draws(seed, limits);
    rztest::MatchFixture model;
    const QString rule = draws.define(model, draws.draw(1, 3));
    model.addRule(rule);
    SCOPED_TRACE(rule.toStdString() + " (seed " + std::to_string(seed) + ")");
    FastMatcher::setShortInputLimit(limits ? 5 : 0);
    FastMatcher::setLongInputLimit(limits ? 10 : 0);
    for (int u = 0; u < 3; ++u) {
      const QStringList said = draws.utterance(draws.draw(6, 30), 3, 30);
      SCOPED_TRACE(said.join(' ').toStdString());
      expectReferenceResult<FastApproximateMatcher>(model, model.sentence(said.join(' ')));
    }
    for (int u = seed % 3 == 0 ? 2 : 0; u > 0; --u) {
      const QStringList said = draws.utterance(draws.draw(65, 72), 3, 80);
      SCOPED_TRACE(said.join(' ').toStdString());
      expectReferenceResult<FastApproximateMatcher>(model, model.sentence(said.join(' ')));
    }
  }
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

/// Several rules over one lexicon (one to three more over its levels, now and then an inactive
/// one), in the word-skipping walk over utterances of 65 to 80 words, over which each path enters
/// concepts itself and is passed over once no rule could file a lower score from it, against the
/// recursive walk, entry for entry; with the input limits on and off. Then the same over
/// utterances that hold only some of the lexicon's words, repeated: one or two of "a", "b", "x1"
/// and the levels' own words are never said, so that no path follows the links of those words
/// and a reading may take fewer words than the lexicon could. Then with twelve rules more, of a
/// concept and a word said only at the start of the utterance (most of them the concept first), so
/// that many rules could be reached from where a path stands but few from where it has got to;
/// and with those words said only at the end, so that the words a path may still take for one
/// rule are fewer than those left; and with seventy such rules, more than a path was once bounded
/// by. In one lexicon in three the bound is switched on only after a few paths.
/// Each variant is a test of its own, so that a run split into shards spreads them.
class SeveralRulesThroughNestedConcepts : public ::testing::TestWithParam<int> {};

TEST_P(SeveralRulesThroughNestedConcepts, OverLongUtterancesFileWhatTheRecursiveWalkFiles) {
  const QStringList unsaid{"a", "b", "x1", "x2", "x3"};
  const struct {
    unsigned firstSeed;
    int lexicons;
    int longest;   // words said, at most
    bool lacking;  // some of the lexicon's words are never said
    int early;     // rules of a concept and a word said only before the rest, or the word first
    bool late;     // those words said only after the rest instead
  } variants[] = {{1000, 30, 80, false, 0, false}, {1030, 30, 80, false, 0, false}, {3000, 24, 72, true, 0, false},
                  {4000, 24, 72, false, 12, false}, {4100, 24, 72, false, 12, true},
                  {4200, 6, 72, false, 70, false}};
  ku::log::setLevel(ku::log::Level::Error);
  const auto& variant = variants[GetParam()];
  for (int seed = 0; seed < variant.lexicons; ++seed) {
    const bool limits = seed % 2 == 0;
    LexiconDraws draws(variant.firstSeed + unsigned(seed), limits);
    rztest::MatchFixture model;
    const int depth = draws.draw(1, 3);
    QStringList rules{draws.define(model, depth)};
    for (int more = draws.draw(1, 3); more > 0; --more) rules << draws.rule(draws.draw(0, depth));
    QStringList early;
    for (int word = 0; word < variant.early; ++word) {
      early << QString("w%1").arg(word);
      const QString concept = QString("~c%1").arg(draws.draw(0, depth));
      rules << (word % 3 ? concept + " " + early.last() : early.last() + " " + concept);
    }
    for (const QString& rule : rules) model.addRule(rule, RuleType::Trigger, draws.draw(0, 5) > 0);
    QStringList left;
    for (int words = variant.lacking ? 1 + seed % 2 : 0; words > 0; --words) left << unsaid[draws.draw(0, unsaid.size() - 1)];
    SCOPED_TRACE(rules.join(" / ").toStdString() + " without [" + left.join(", ").toStdString() + "] (seed " +
                 std::to_string(variant.firstSeed + unsigned(seed)) + ")");
    FastMatcher::setShortInputLimit(limits ? 5 : 0);
    FastMatcher::setLongInputLimit(limits ? 10 : 0);
    FastMatcher::setUnboundedPaths(seed % 3 == 2 ? 1 + seed % 40 : 0);
    for (int u = 0; u < 2; ++u) {
      QStringList said = draws.utterance(draws.draw(65, variant.longest), depth, 80);
      said = variant.late ? said + early : early + said;
      for (QString& word : said) {
        if (left.contains(word)) word = "z";
      }
      SCOPED_TRACE(said.join(' ').toStdString());
      expectReferenceResult<FastApproximateMatcher>(model, model.sentence(said.join(' ')));
    }
  }
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
  FastMatcher::setUnboundedPaths(0);
}

INSTANTIATE_TEST_SUITE_P(ExactMatchDifferential, SeveralRulesThroughNestedConcepts, ::testing::Range(0, 6));

/// A template of a concept level (phrases separated by "|", %1 the level, %2 the level below)
/// of two or three phrases of one to three tokens, one of them at least using the level below.
QString drawnLevel(Patterns& draws) {
  const QStringList tokens{"%2", "%2", "%2", "_%2", "x%1", "a", "b", "*", "_*", "[ %2 b ]"};
  QStringList phrases;
  for (int phrase = draws.draw(2, 3); phrase > 0; --phrase) {
    QStringList said;
    for (int token = draws.draw(1, 3); token > 0; --token) said << tokens[draws.draw(0, tokens.size() - 1)];
    phrases << said.join(' ');
  }
  if (!phrases.join(' ').contains("%2")) phrases.first() += " %2";
  return phrases.join('|');
}

/// Lexicons of concepts three levels deep, each level built from the one below by a template
/// (over c0 [a b "a b"]): levels that use the one below once, twice in a row (so that a walk of
/// the level has exits at every position of a stretch, in either order, and the same level is
/// entered again from each), with an open slot, an option or a capture between, and drawn ones;
/// in rules of a few shapes, against utterances of up to 24 words (12 with slots or options in
/// the concepts, of which the recursive walk tries every reading) in which "a" repeats, in the
/// exact and phonetic walks, entry for entry; and the exact walk giving up its concept walks
/// against itself holding them.
TEST(ExactMatchDifferential, ConceptsUsedTwiceOverLongUtterancesFileWhatTheRecursiveWalkFiles) {
  QStringList levels{"%2|%2 %2|x%1", "%2|x%1|x%1 %2", "%2 %2|%2 * x%1|a", "_%2 %2|%2 b|{ x%1 } %2",
                     "%2|%2 { z } %2|%2 a", "%2 *|* %2|%2 %2", "x%1 _*|%2 %2"};
  Patterns draws(7);
  for (int drawn = 0; drawn < 30; ++drawn) levels << drawnLevel(draws);
  const QStringList shapes{"~c3 z", "* ~c3 ~c3", "~c3 * ~c3", "_~c3 ~c2 *", "~c3 { z } ~c3 *", "~c3 ~c3 ~c3 { z }"};
  const QStringList vocabulary{"a", "a", "a", "a", "b", "z", "x1", "x2", "?"};
  ku::log::setLevel(ku::log::Level::Error);
  for (const QString& level : levels) {
    for (const QString& shape : shapes) {
      rztest::MatchFixture model;
      model.addRule(shape);
      model.defineConcept("c0", {"a", "b", "a b"});
      for (int i = 1; i <= 3; ++i) {
        const QString phrases = QString(level).replace("%1", QString::number(i)).replace("%2", QString("~c%1").arg(i - 1));
        model.defineConcept(QString("c%1").arg(i), phrases.split('|'));
      }
      SCOPED_TRACE((shape + " with levels " + level).toStdString());
      for (int u = 0; u < 4; ++u) {
        const int length = draws.draw(6, level.contains('*') || level.contains('{') ? 12 : 24);
        QStringList said = draws.words(vocabulary, length);
        if (u % 2 == 0) said = QString("a ").repeated(length - 1).split(' ', Qt::SkipEmptyParts) << said.last();
        SCOPED_TRACE(said.join(' ').toStdString());
        const TokenizedSentence sentence = punctuatedSentence(model, said);
        expectReferenceResult<FastMatcher>(model, sentence);
        expectReferenceResult<PhoneticMatcher>(model, sentence);
        expectSameWithWalksGivenUp<FastMatcher>(model, sentence);
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace

namespace {

/// For each lexicon of three levels (k1, k2, k3; phrases split at "|") and each rule shape, a model
/// of the rule and the concepts, handed to `check` under a trace of both.
template <typename Check>
void forEachLexicon(const std::vector<QStringList>& lexicons, const QStringList& shapes, Check check) {
  for (const QStringList& lexicon : lexicons) {
    for (const QString& shape : shapes) {
      rztest::MatchFixture model;
      model.addRule(shape);
      for (int level = 0; level < 3; ++level)
        model.defineConcept(QString("k%1").arg(level + 1), lexicon[level].split('|'));
      SCOPED_TRACE((shape + " with " + lexicon.join(" / ")).toStdString());
      check(model);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

/// Concepts three deep whose phrases begin in each way a walk may take its first step: a word, a
/// word near a longer token, an inner concept, an option or a choice that may take nothing, an
/// open slot, a marker, a capture (and two lexicons whose open slots a path entering the outer
/// concept walks itself, one of them between words); the rules enter the outer concept at every
/// position, right after itself, and at the start only. Random utterances of these words and a question mark (up to 10
/// elements, and one of 40 in the exact walk, over which open slots are taken on at once), in the
/// exact, word-skipping and phonetic walks, against the recursive walk, entry for entry.
TEST(ExactMatchDifferential, ConceptsBeginningInEveryWayFileWhatTheRecursiveWalkFiles) {
  const std::vector<QStringList> lexicons{
      {"a|ab c", "~k1 b|c", "~k2|abcd ~k2"},
      {"abcd", "~k1|[ a b ] c", "~k2 ~k2"},
      {"{ a } b", "~k1 c", "~k2|ab"},
      {"* a", "~k1", "c ~k2"},
      {"a", "!priority ~k1|_b", "~k2"},
      {"a|b", "{ ~k1 } c", "~k2 abcde"},
      {"( a ) *", "~k1 ~k1", "[ ~k2 b ]"},
      {"_a b", "_~k1|!exact c", "{ ~k2 }"},
      {"{ a }", "~k1 b|c", "~k2"},
      {"[ { a } b ]", "~k1 c", "~k2|~k1"},
      {"a _* b|c * a", "~k1|b ~k1", "~k2|~k1 c"},
      {"_* a", "~k1 * ~k1", "~k2"},
  };
  const QStringList shapes{"* ~k3 ~k3", "* ~k3 *", "~k3 * ~k3"};
  const QStringList vocabulary{"a", "a", "b", "c", "ab", "abcd", "abcde", "z", "?"};
  Patterns draws(11);
  ku::log::setLevel(ku::log::Level::Error);
  forEachLexicon(lexicons, shapes, [&](rztest::MatchFixture& model) {
    for (int u = 0; u < 12 && !HasFatalFailure(); ++u) {
      const QStringList said = draws.words(vocabulary, u == 0 ? 40 : draws.draw(1, 10));
      SCOPED_TRACE(said.join(' ').toStdString());
      const TokenizedSentence sentence = punctuatedSentence(model, said);
      expectReferenceResult<FastMatcher>(model, sentence);
      if (u == 0) continue;
      expectReferenceResult<FastApproximateMatcher>(model, sentence);
      expectReferenceResult<PhoneticMatcher>(model, sentence);
    }
  });
}

/// Lexicons of a concept that may take any number of words (an open slot before, between or
/// after its words) below one to four levels, each drawn from templates that use the level below
/// once, twice or many times in a row (one level per lexicon, up to 24 times: more stacks of
/// concepts than a path of the root's automaton enters itself over a short input), around a slot,
/// an option or a word; and rules that enter the top levels at every position, after a word, or
/// at the start, captured or not.
class StretchingDraws : public ScriptDraws {
public:
  using ScriptDraws::ScriptDraws;

  /// Defines c1 .. cD and the rules in the model and answers the rules' texts.
  QStringList define(rztest::MatchFixture& model) {
    model.defineConcept("c1", pick(bottoms).split('|'));
    const int depth = draw(1, 4);
    bool many = false;  // a level uses the one below many times
    for (int i = 2; i <= depth + 1; ++i) {
      QString level = pick(levels);
      if (level.contains("%K")) {
        QStringList uses;
        for (int k = many ? 2 : draw(2, 24); k > 0; --k) uses << "%2";
        level.replace("%K", uses.join(' '));
        many = true;
      }
      level.replace("%1", QString::number(i)).replace("%2", QString("~c%1").arg(i - 1));
      model.defineConcept(QString("c%1").arg(i), level.split('|'));
    }
    QStringList rules;
    for (int more = draw(1, 3); more > 0; --more)
      rules << QString(pick(shapes))
                   .replace("%1", QString("~c%1").arg(draw(depth, depth + 1)))
                   .replace("%2", QString("~c%1").arg(draw(1, depth + 1)));
    for (const QString& rule : rules) model.addRule(rule);
    return rules;
  }

  /// `length` words of the lexicons, "a" most often.
  QStringList utterance(int length) {
    QStringList said;
    while (said.size() < length) said << pick(vocabulary);
    return said;
  }

private:
  const QString& pick(const QStringList& texts) { return texts[draw(0, texts.size() - 1)]; }

  // phrases split at "|"; %1 the level, %2 the level below, %K many uses of it in a row
  const QStringList bottoms{"a _* b", "a * b", "_* a", "a _* b|c", "a b|a _* c", "b * a|a", "a { c } _* b", "a _*|b"};
  const QStringList levels{"%2|%2 %2", "%2|%K", "%K|c", "%2|%2 * %2", "%2|x%1 %2", "_%2 %2|b", "%2 { c } %2", "%2 _* %2|%2"};
  const QStringList shapes{"* _%1", "* %1", "_%1 *", "* %1 * c", "%1 * %2", "* %1 %2", "a %1 *", "* _%1 c"};
  const QStringList vocabulary{"a", "a", "a", "b", "b", "c", "x2", "x3"};
};

/// Walks `count` scripts of StretchingDraws from the seed `first` on, each in a model of its own,
/// until a fatal failure.
void forEachStretchingScript(int first, int count,
                             const std::function<void(StretchingDraws&, rztest::MatchFixture&)>& walk) {
  ku::log::setLevel(ku::log::Level::Error);
  for (int seed = first; seed < first + count && !::testing::Test::HasFatalFailure(); ++seed) {
    StretchingDraws draws{unsigned(seed)};
    rztest::MatchFixture model;
    const QStringList rules = draws.define(model);
    SCOPED_TRACE(rules.join(" / ").toStdString() + " (seed " + std::to_string(seed) + ")");
    walk(draws, model);
  }
}

/// The result of `walk` with the way that joins in turns shedding whenever it holds more than twice
/// the chosen way's memory (no floor); the floor is set back after.
boost::shared_ptr<MatchingResult> walkedShedding(const std::function<boost::shared_ptr<MatchingResult>()>& walk) {
  const std::size_t floor = WalkTurns::getFreeBytes();
  WalkTurns::setFreeBytes(0);
  boost::shared_ptr<MatchingResult> result = walk();
  WalkTurns::setFreeBytes(floor);
  return result;
}

/// The result of the walk on the sentence with paths of the root's automaton entering concepts
/// that may take any number of words themselves however many stacks stand below them, entering
/// none of them so, and with both ways in turns past `steps` steps alone per input element (0:
/// from the first such concept met), against the result with the threshold between the two ways
/// alone; the settings are set back after.
template <typename Walk>
void expectSameEnteredEitherWay(rztest::MatchFixture& model, const TokenizedSentence& sentence, int steps = 0) {
  const int limit = FastMatcher::getDirectStackLimit();
  const int alone = FastMatcher::getStepsAlone();
  auto walked = [&](int stacks, int steps) {
    FastMatcher::setDirectStackLimit(stacks);
    FastMatcher::setStepsAlone(steps);
    return Walk(model.automaton(), model.rules).match(sentence);
  };
  const boost::shared_ptr<MatchingResult> chosen = walked(limit, -1);
  {
    SCOPED_TRACE("every one entered directly");
    expectSameResult(walked(1 << 20, -1), chosen);
  }
  {
    SCOPED_TRACE("every one walked per entry");
    expectSameResult(walked(0, -1), chosen);
  }
  {
    SCOPED_TRACE("in turns");
    expectSameResult(walked(limit, steps), chosen);
  }
  {
    SCOPED_TRACE("in turns, the other way giving up its concept walks whenever it holds more");
    expectSameResult(walkedShedding([&] { return walked(limit, steps); }), chosen);
  }
  FastMatcher::setDirectStackLimit(limit);
  FastMatcher::setStepsAlone(alone);
}

/// Concepts that take any number of words below levels that use them many times (StretchingDraws):
/// on utterances of up to 9 words, in the exact and phonetic walks, against the recursive walk,
/// entry for entry, with every such concept entered by the paths themselves and with none; on
/// utterances of 17 to 120 words that repeat their few words, in the exact and phonetic walks
/// (and the word-skipping walk up to 64 words), the result with the walk's own choice between the
/// two ways is the result with either way throughout.
TEST(ExactMatchDifferential, ConceptsTakingAnyNumberOfWordsFileTheSameEnteredEitherWay) {
  const int limit = FastMatcher::getDirectStackLimit();
  forEachStretchingScript(9000, 160, [&](StretchingDraws& draws, rztest::MatchFixture& model) {
    for (int u = 0; u < 3; ++u) {
      const TokenizedSentence sentence = punctuatedSentence(model, draws.utterance(draws.draw(1, 9)));
      SCOPED_TRACE(sentence.text.toStdString());
      for (int stacks : {0, 1 << 20}) {
        FastMatcher::setDirectStackLimit(stacks);
        expectReferenceResult<FastMatcher>(model, sentence);
        expectReferenceResult<PhoneticMatcher>(model, sentence);
      }
      FastMatcher::setDirectStackLimit(limit);
    }
    for (int u = 0; u < 2; ++u) {  // the word-skipping walk over the short one only: over long ones
      const bool skipping = u == 0;  // it enters every concept with each path
      const TokenizedSentence sentence = punctuatedSentence(model, draws.utterance(skipping ? draws.draw(17, 64) : draws.draw(65, 120)));
      SCOPED_TRACE(sentence.text.toStdString());
      expectSameEnteredEitherWay<FastMatcher>(model, sentence);
      expectSameEnteredEitherWay<PhoneticMatcher>(model, sentence);
      if (skipping) expectSameEnteredEitherWay<FastApproximateMatcher>(model, sentence);
    }
  });
}

/// Concepts that take any number of words below levels that use them many times (StretchingDraws),
/// in parts of many lexicons each: on utterances of 17 to 72 words that repeat their few words,
/// the exact and phonetic walks file the same entering every such concept directly only, walking
/// every one per entry only, and walking both ways in turns from the first such concept met.
class StretchingScriptsInTurns : public ::testing::TestWithParam<int> {};

TEST_P(StretchingScriptsInTurns, FileTheSameEnteredEitherWayOrBoth) {
  const int lexicons = 32;
  forEachStretchingScript(30000 + GetParam() * lexicons, lexicons, [&](StretchingDraws& draws, rztest::MatchFixture& model) {
    for (int u = 0; u < 3; ++u) {
      const TokenizedSentence sentence = punctuatedSentence(model, draws.utterance(draws.draw(17, 72)));
      SCOPED_TRACE(sentence.text.toStdString());
      expectSameEnteredEitherWay<FastMatcher>(model, sentence);
      expectSameEnteredEitherWay<PhoneticMatcher>(model, sentence);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(ExactMatchDifferential, StretchingScriptsInTurns, ::testing::Range(0, 16));

/// The word-skipping walk's result on the sentence with concepts walked once per entry only, with
/// each path entering them itself only, and with both ways in turns past `steps` steps alone per
/// input element (0: from the first concept entered), against each other, entry for entry; the
/// settings are set back after.
void expectSameWalkedEachWay(rztest::MatchFixture& model, const TokenizedSentence& sentence, int steps = 0) {
  const int alone = FastMatcher::getStepsAlone();
  auto walked = [&](FastMatcher::SkippingWalk walk) {
    FastMatcher::setSkippingWalk(walk);
    return FastApproximateMatcher(model.automaton(), model.rules).match(sentence);
  };
  const boost::shared_ptr<MatchingResult> perEntry = walked(FastMatcher::SkippingWalk::PerEntry);
  {
    SCOPED_TRACE("by path");
    expectSameResult(walked(FastMatcher::SkippingWalk::ByPath), perEntry);
  }
  FastMatcher::setStepsAlone(steps);
  {
    SCOPED_TRACE("in turns");
    expectSameResult(walked(FastMatcher::SkippingWalk::InTurns), perEntry);
  }
  {
    SCOPED_TRACE("in turns, the other way giving up its concept walks whenever it holds more");
    expectSameResult(walkedShedding([&] { return walked(FastMatcher::SkippingWalk::InTurns); }), perEntry);
  }
  FastMatcher::setStepsAlone(alone);
  FastMatcher::setSkippingWalk(FastMatcher::SkippingWalk::InTurns);
}

/// The word-skipping walk files the same whichever way it walks concepts, on either side of the
/// input length that chooses the way it begins with, in parts of many lexicons each: nested
/// lexicons (LexiconDraws, with several rules over their levels) and concepts that take any number
/// of words (StretchingDraws), on utterances of 20 to 64 words and of 65 to 90, with the input
/// limits on and off.
class SkippingScriptsInTurns : public ::testing::TestWithParam<int> {};

TEST_P(SkippingScriptsInTurns, FileTheSameWalkingConceptsEitherWayOrBoth) {
  const int lexicons = 40;
  ku::log::setLevel(ku::log::Level::Error);
  for (int seed = GetParam() * lexicons; seed < (GetParam() + 1) * lexicons && !HasFatalFailure(); ++seed) {
    const bool limits = seed % 2 == 0;
    FastMatcher::setShortInputLimit(limits ? 5 : 0);
    FastMatcher::setLongInputLimit(limits ? 10 : 0);
    rztest::MatchFixture nested;
    LexiconDraws lexicon(7000 + unsigned(seed), limits);
    const int depth = lexicon.draw(1, 3);
    QStringList rules{lexicon.define(nested, depth)};
    for (int more = lexicon.draw(0, 2); more > 0; --more) rules << lexicon.rule(lexicon.draw(0, depth));
    for (const QString& rule : rules) nested.addRule(rule);
    rztest::MatchFixture stretching;
    StretchingDraws stretches(7500 + unsigned(seed));
    const QStringList stretchingRules = stretches.define(stretching);
    SCOPED_TRACE(rules.join(" / ").toStdString() + " and " + stretchingRules.join(" / ").toStdString() + " (seed " +
                 std::to_string(seed) + ")");
    for (const int longest : {64, 90}) {
      const QStringList said = lexicon.utterance(lexicon.draw(longest - 44, longest), depth, 40);
      SCOPED_TRACE(said.join(' ').toStdString());
      expectSameWalkedEachWay(nested, nested.sentence(said.join(' ')));
      const TokenizedSentence sentence = punctuatedSentence(stretching, stretches.utterance(stretches.draw(longest - 44, longest)));
      SCOPED_TRACE(sentence.text.toStdString());
      expectSameWalkedEachWay(stretching, sentence);
    }
  }
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

INSTANTIATE_TEST_SUITE_P(ExactMatchDifferential, SkippingScriptsInTurns, ::testing::Range(0, 6));

/// Scripts larger than their walks: concepts that take any number of words (StretchingDraws) among
/// up to 400 rules `u:(fi gi)` that no utterance reaches, so that the automata a walk may visit
/// hold from a few dozen links to some 850, on both sides of the size past which the word-skipping
/// walk's steps alone grow with it. The other way joins once one or two steps per input element
/// are walked alone (times the size, in the word-skipping walk): at every point of a short walk,
/// and after its size was measured. The exact, phonetic and word-skipping walks in turns file the
/// same as each way alone, on utterances of 17 to 72 words that repeat their few words.
class LargerScriptsInTurns : public ::testing::TestWithParam<int> {};

TEST_P(LargerScriptsInTurns, FileTheSameAsEitherWayAlone) {
  const int lexicons = 40;
  forEachStretchingScript(50000 + GetParam() * lexicons, lexicons, [&](StretchingDraws& draws, rztest::MatchFixture& model) {
    for (int i = draws.draw(0, 400); i > 0; --i) model.addRule(QString("f%1 g%1").arg(i));
    for (int steps : {1, 2}) {
      const TokenizedSentence sentence = punctuatedSentence(model, draws.utterance(draws.draw(17, 72)));
      SCOPED_TRACE(sentence.text.toStdString() + " (" + std::to_string(steps) + " steps alone)");
      expectSameEnteredEitherWay<FastMatcher>(model, sentence, steps);
      expectSameEnteredEitherWay<PhoneticMatcher>(model, sentence, steps);
      expectSameWalkedEachWay(model, sentence, steps);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(ExactMatchDifferential, LargerScriptsInTurns, ::testing::Range(0, 16));

/// Concept walks given up and made again give what they gave the first time, in the exact,
/// word-skipping and phonetic walks, entry for entry: over concepts that enter each other before
/// any word (the recursive walk would never come back from them; the exact walk gives a path
/// nothing from a walk of the same entry under way, so that what a walk made inside that one gives
/// depends on where it was made), and over nested concepts, on utterances of up to 40 words that
/// repeat theirs.
TEST(ExactMatchDifferential, ConceptWalksGivenUpAndMadeAgainGiveWhatTheyGave) {
  const std::vector<QStringList> lexicons{
      {"~k2 x|y", "~k1 z|w", "~k1 ~k2|~k2"},
      {"~k1 x|y", "~k1|w ~k1", "~k2 ~k1|~k3 z|x"},
      {"~k3 y|x", "~k1 w|z", "~k2|y ~k1"},
      {"a|b|a b", "~k1|x|x ~k1", "~k2|~k2 ~k2|w"},
  };
  const QStringList shapes{"* ~k3 ~k3", "* ~k1 * ~k2", "~k3 * ~k3 *", "* ~k2 w"};
  const QStringList vocabulary{"x", "y", "z", "w", "a", "b", "x", "?"};
  Patterns draws(13);
  ku::log::setLevel(ku::log::Level::Error);
  forEachLexicon(lexicons, shapes, [&](rztest::MatchFixture& model) {
    for (int u = 0; u < 8 && !HasFatalFailure(); ++u) {
      const QStringList said = draws.words(vocabulary, draws.draw(6, 40));
      SCOPED_TRACE(said.join(' ').toStdString());
      const TokenizedSentence sentence = punctuatedSentence(model, said);
      expectSameWithWalksGivenUp<FastMatcher>(model, sentence);
      expectSameWithWalksGivenUp<FastApproximateMatcher>(model, sentence);
      expectSameWithWalksGivenUp<PhoneticMatcher>(model, sentence);
    }
  });
}

}  // namespace
