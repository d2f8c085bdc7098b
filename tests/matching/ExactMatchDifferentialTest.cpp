// The exact matcher against a direct walk of the pattern: for a few hundred small random patterns
// (words, or-groups, optional groups, concepts and wildcards, the first part captured), every
// sentence the enumeration lists for the rule is matched to it with a capture that some reading
// of the pattern gives, and random sentences are matched exactly when the direct walk reads them.
#include "matching/MatchFixture.h"

#include "matching/FastMatcher.h"
#include "matching/RandomPatterns.h"

#include <QSet>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace RZ::Dialog;

namespace {

using rztest::Concepts;
using rztest::Part;
using rztest::PatternCount;
using rztest::Patterns;
using rztest::SlotWord;
using rztest::Words;

const int RandomSentences = 20;
const int ListedSentences = 40;

/// The readings of a part from a position: where each ends and the words it took.
using Readings = std::set<std::pair<int, QStringList>>;

Readings read(const Part& part, const QStringList& words, int from) {
  Readings readings;
  const int n = words.size();
  switch (part.kind) {
    case Part::Word:
      if (from < n && words[from] == part.text) readings.insert({from + 1, {part.text}});
      break;
    case Part::Wildcard:
      for (int end = from + 1; end <= n; ++end) readings.insert({end, words.mid(from, end - from)});
      break;
    case Part::Concept:
      for (const QString& phrase : Concepts.value(part.text)) {
        const QStringList said = phrase.split(' ');
        if (words.mid(from, said.size()) == said) readings.insert({from + said.size(), said});
      }
      break;
    case Part::Optional:
      readings.insert({from, {}});
      [[fallthrough]];
    case Part::Alternative:
      for (const Part& child : part.parts) {
        const Readings more = read(child, words, from);
        readings.insert(more.begin(), more.end());
      }
      break;
    case Part::Sequence: {
      readings.insert({from, {}});
      for (const Part& child : part.parts) {
        Readings next;
        for (const auto& reading : readings) {
          for (const auto& more : read(child, words, reading.first)) next.insert({more.first, reading.second + more.second});
        }
        readings.swap(next);
      }
      break;
    }
  }
  return readings;
}

/// The captures of every reading of the whole sentence: the words the first part took.
std::set<QString> capturesOf(const Part& pattern, const QStringList& words) {
  std::set<QString> captures;
  for (const auto& head : read(pattern.parts.front(), words, 0)) {
    Part rest{Part::Sequence, QString(), {pattern.parts.begin() + 1, pattern.parts.end()}};
    for (const auto& tail : read(rest, words, head.first)) {
      if (tail.first == words.size()) captures.insert(head.second.join(' '));
    }
  }
  return captures;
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

TEST(ExactMatchDifferential, MatcherAgreesWithADirectWalkOfThePattern) {
  for (int seed = 0; seed < PatternCount; ++seed) {
    Patterns patterns(seed);
    const Part pattern = patterns.pattern();
    const QString text = rztest::capturedRuleText(pattern);
    SCOPED_TRACE(text.toStdString());
    rztest::MatchFixture model;
    for (auto it = Concepts.constBegin(); it != Concepts.constEnd(); ++it) model.defineConcept(it.key(), it.value());
    const int rule = model.addRule(text);
    const bool distinct = capturesAreDistinct(pattern);

    auto check = [&](const QStringList& words) {
      SCOPED_TRACE(words.join(' ').toStdString());
      const std::set<QString> captures = capturesOf(pattern, words);
      FastMatcher matcher(model.automaton(), model.rules);
      const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence(words.join(' ')));
      ASSERT_EQ(result->getRuleId(), captures.empty() ? -1 : rule);
      if (!captures.empty() && distinct) {
        EXPECT_EQ(captures.count(result->getVariables().value("1")), 1u);
      }
    };

    const QStringList listed = rztest::sentencesOf(*model.rules->get(rule)->getNfa(), false);
    for (int i = 0; i < listed.size() && i < ListedSentences; ++i) {
      QStringList words = listed[i].split(' ', Qt::SkipEmptyParts);
      if (words.isEmpty()) continue;
      words.replaceInStrings(QRegExp("^<\\.\\.\\.>$"), SlotWord);
      ASSERT_FALSE(capturesOf(pattern, words).empty()) << "listed but not read: " << listed[i].toStdString();
      check(words);
    }
    for (int i = 0; i < RandomSentences; ++i) {
      QStringList words;
      for (int length = patterns.draw(1, 4); length > 0; --length) words << Words[patterns.draw(0, Words.size() - 1)];
      check(words);
    }
  }
}

}  // namespace
