// The phonetic walk: words that sound alike match, captures keep the written word, and keys that
// are too short or all "A" are not walked.
#include "matching/MatchFixture.h"

#include "matching/PhoneticMatcher.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

struct Sounds : rztest::MatchFixture {
  Sounds() {
    const QList<QPair<QString, QString>> keys = {{"night", "NT"}, {"knight", "NT"}, {"train", "TRN"},
                                                 {"now", "N"},    {"ah", "AAA"},    {"ab", "AP"}};
    for (const auto& key : keys) pool.word(key.first)->setPhonetic(key.second);
    rule = addRule("_night train");
  }
  int rule;
};

TEST(PhoneticMatcher, WhatAKeyMatches) {
  Sounds model;
  struct Case {
    const char* utterance;
    QList<int> rules;
  };
  const QList<Case> cases = {
      {"night train", {model.rule}},
      {"knight train", {model.rule}},
      {"knight train now", {}},  // phonetic characters left over
      {"ab", {}},                // key of two characters
      {"ah", {}},                // key made only of "A"
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utterance);
    PhoneticMatcher matcher(model.automaton(), model.rules);
    EXPECT_EQ(rztest::MatchFixture::ids(matcher.match(model.sentence(c.utterance))), c.rules);
  }
}

TEST(PhoneticMatcher, CapturesHoldTheWrittenWordAndScoresCountElements) {
  Sounds model;
  PhoneticMatcher matcher(model.automaton(), model.rules);
  const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence("knight train"));
  EXPECT_EQ(result->getVariables().value("1"), "night");
  EXPECT_FLOAT_EQ(result->getScore(), 0.1f / 2.1f);
}

TEST(PhoneticMatcher, KeysAndTheirUse) {
  Sounds model;
  EXPECT_EQ(PhoneticMatcher::phoneticKey(model.sentence("knight train").elements), "NTTRN");
  struct Case {
    const char* key;
    bool usable;
  };
  const Case cases[] = {{"NT", false}, {"AAA", false}, {"AAT", true}, {"NTT", true}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(PhoneticMatcher::isUsableKey(c.key), c.usable) << c.key;
}

}  // namespace
