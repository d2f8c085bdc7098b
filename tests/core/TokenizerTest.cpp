// The tokenizer over a real element manager: splitting, normalisation, modes, character
// languages, frequencies, and the word kinds the manager gives to tokens.
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgNumber.h"
#include "core/elements/DlgPunctuation.h"
#include "core/elements/Tokenizer.h"
#include "support/LogCapture.h"

#include <QRegExp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

class TokenizerTest : public ::testing::Test {
protected:
  // The element manager is built without services. The tokenizer shares it and takes its elements
  // from it.
  TokenizerTest()
      : manager(boost::make_shared<DlgElementManager>(nullptr, nullptr, ku::AnyObject(), ku::AnyObject())),
        tokenizer(manager) {}

  /// The texts of the tokens, joined by "|".
  QString tokens(const QString& text, const QString& language = "frf") {
    QStringList texts;
    for (DlgElement* element : tokenizer.tokenize(text, language).elements) texts << element->getText();
    return texts.join('|');
  }

  boost::shared_ptr<DlgElementManager> manager;
  Tokenizer tokenizer;
};

TEST_F(TokenizerTest, SplitsAtWordBoundaries) {
  // Each case pairs a text with its expected tokens. "3.5" alone stays one token, but inside a
  // sentence it splits at the point. Blanks at the ends are dropped, the apostrophe becomes its
  // own token, and the underscore counts as a word character. "<...>" markers are dropped around
  // text but kept when they are the whole text. Full-width digits come out as "120", and a blank
  // text gives no tokens.
  const QList<QPair<QString, QString>> cases = {
      {"Bonjour, toi", "Bonjour|,|toi"},
      {"3.5", "3.5"},
      {"3.5 euros", "3|.|5|euros"},
      {"  où est l'été ?  ", "où|est|l|'|été|?"},
      {"snake_case mot", "snake_case|mot"},
      {"<...>bonjour<...>", "bonjour"},
      {"<...>", "<...>"},
      {"\uFF11\uFF12\uFF10", "120"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens(c.first), c.second) << c.first.toStdString();
}

// Splitting walks the text itself; it must cut exactly where the word-boundary expression does,
// for every UTF-16 code unit, next to words, blanks and other characters alike.
TEST(TokenizerSplitTest, CutsWhereTheWordBoundaryExpressionCuts) {
  // Each of the 65536 code units goes into a text that puts it after a word character, before and
  // after blanks, doubled, and next to "_1". ASSERT stops at the first unit where split differs
  // from the QRegExp split.
  const QRegExp boundary(QStringLiteral("\\b"));
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    const QString c = QChar(ushort(unit));
    const QString text = "a" + c + " " + c + c + "_1 " + c;
    QStringList pieces;
    Tokenizer::split(text, "enu", pieces);
    ASSERT_EQ(pieces, text.split(boundary)) << "code unit " << unit;
  }
}

TEST_F(TokenizerTest, NormalisesText) {
  // normalize trims blanks and removes the markers around "a b", but keeps a text that is only a
  // marker and keeps the marker in "<...> x". It also turns full-width digits into ASCII.
  EXPECT_EQ(Tokenizer::normalize("  <...>a b<...> "), "a b");
  EXPECT_EQ(Tokenizer::normalize("<...>"), "<...>");
  EXPECT_EQ(Tokenizer::normalize("<...> x"), "<...> x");
  EXPECT_EQ(Tokenizer::normalize("\uFF10\uFF19"), "09");
  // tokenize keeps the normalised text in its text field, and a blank input gives an empty text.
  const TokenizedSentence sentence = tokenizer.tokenize(" <...>salut<...> ", "frf");
  EXPECT_EQ(sentence.text, "salut");
  EXPECT_TRUE(tokenizer.tokenize("  ", "frf").text.isEmpty());
}

TEST_F(TokenizerTest, SingleTokenModeKeepsTheWholeText) {
  // Single-token mode makes the whole text one token, and setRunMode brings splitting back.
  tokenizer.setSingleTokenMode();
  EXPECT_EQ(tokens("bonjour toi"), "bonjour toi");
  tokenizer.setRunMode();
  EXPECT_EQ(tokens("bonjour toi"), "bonjour|toi");
}

TEST_F(TokenizerTest, CharacterLanguageSplitsCharactersAndKeepsNumbers) {
  Tokenizer::addCharacterLanguage("jpj");
  // In a character language, every character is its own token, but digit runs and a signed decimal
  // such as "-3.5" stay whole.
  EXPECT_EQ(tokens("りんご12個と-3.5", "jpj"), "り|ん|ご|12|個|と|-3.5");
  // The registration is static. Removing it returns true the first time and false once it is gone.
  EXPECT_TRUE(Tokenizer::removeCharacterLanguage("jpj"));
  EXPECT_FALSE(Tokenizer::removeCharacterLanguage("jpj"));
}

// A text of word characters alone is one token as it stands, except in a character language.
TEST_F(TokenizerTest, OneWordStaysWholeOutsideCharacterLanguages) {
  EXPECT_EQ(tokens("été_2"), "été_2");
  Tokenizer::addCharacterLanguage("jpj");
  EXPECT_EQ(tokens("りんご", "jpj"), "り|ん|ご");
  // A character language splits even Latin letters, but it keeps "12" together.
  EXPECT_EQ(tokens("abc12", "jpj"), "a|b|c|12");
  Tokenizer::removeCharacterLanguage("jpj");
}

// The elements appended for a caller are those of tokenize, in every mode and kind of language,
// and count as often.
TEST_F(TokenizerTest, AppendedElementsAreTheTokenizedOnes) {
  Tokenizer::addCharacterLanguage("jpj");
  const QStringList texts = {"Bonjour, toi", "3.5 euros", "  où est l'été ?  ", "<...>bonjour<...>", "<...>",
                             "\uFF11\uFF12", "   ", "", "mot", "<...> x <...>", "りんご12個"};
  for (const TokenizerMode mode : {TokenizerMode::Word, TokenizerMode::SingleToken}) {
    for (const QString& language : {QString("frf"), QString("jpj")}) {
      for (const QString& text : texts) {
        // The mode is set again for every text because the loops change it.
        mode == TokenizerMode::Word ? tokenizer.setWordMode() : tokenizer.setSingleTokenMode();
        const QList<DlgElement*> expected = tokenizer.tokenize(text, language).elements;
        TokenElements appended;
        tokenizer.appendElements(text, language, appended);
        EXPECT_EQ(QList<DlgElement*>(appended.begin(), appended.end()), expected)
            << text.toStdString() << " in " << language.toStdString();
      }
    }
  }
  // "toi" was counted once by tokenize and once by appendElements in word mode for frf, so
  // appending counts just like tokenizing.
  EXPECT_EQ(manager->getFrequency("toi", "frf"), 2);  // a token of its own in word mode only
  Tokenizer::removeCharacterLanguage("jpj");
}

TEST_F(TokenizerTest, TokensShareElementsAndCountFrequencies) {
  const TokenizedSentence first = tokenizer.tokenize("chat chat", "frf");
  ASSERT_EQ(first.size(), 2);
  // Two equal tokens share a single element.
  EXPECT_EQ(first.elements[0], first.elements[1]);
  tokenizer.tokenize("Chat, chat", "frf");
  // Frequencies are kept per exact text and per language. Trace: 2 from the first sentence plus 1
  // from the second gives 3 for "chat", while "Chat" has 1 and enu has 0.
  EXPECT_EQ(manager->getFrequency("chat", "frf"), 3);
  EXPECT_EQ(manager->getFrequency("Chat", "frf"), 1);
  EXPECT_EQ(manager->getFrequency("chat", "enu"), 0);
}

TEST_F(TokenizerTest, TokensBecomeNumbersPunctuationOrWords) {
  // The manager gives "12" a number, "," and "?" punctuation, and "toi" a word.
  const TokenizedSentence sentence = tokenizer.tokenize("12 , toi ?", "frf");
  ASSERT_EQ(sentence.size(), 4);
  EXPECT_NE(dynamic_cast<DlgNumber*>(sentence.elements[0]), nullptr);
  EXPECT_TRUE(sentence.elements[1]->isType(ElementKind::Punctuation));
  EXPECT_FALSE(sentence.elements[1]->isType(ElementKind::Word));
  EXPECT_TRUE(sentence.elements[2]->isType(ElementKind::Word));
  EXPECT_NE(dynamic_cast<DlgPunctuation*>(sentence.elements[3]), nullptr);
  // The "<...>" marker is held as an ordinary word.
  EXPECT_TRUE(manager->getWord("<...>", "frf")->isType(ElementKind::Word));
}

TEST(TokenizerWithoutManagerTest, KeepsTheTextAndGivesNoElements) {
  rztest::LogCapture log;
  // A tokenizer without a manager keeps the normalised text, makes no elements and logs the text.
  Tokenizer tokenizer;
  const TokenizedSentence sentence = tokenizer.tokenize("bonjour toi", "frf");
  EXPECT_EQ(sentence.text, "bonjour toi");
  EXPECT_TRUE(sentence.isEmpty());
  EXPECT_TRUE(log.contains("No element manager to tokenize: bonjour toi"));
}

TEST(WordKindsTest, NumbersAndPunctuationFollowTheirOwnRules) {
  DlgNumber twelve("12");
  // A number matches only its exact text, so "12.0" does not match "12".
  EXPECT_TRUE(twelve.match("12"));
  EXPECT_FALSE(twelve.match("12.0"));
  DlgWord input("12");
  QList<DlgElement*> remaining{&input};
  QString capture;
  EXPECT_TRUE(twelve.consume(remaining, capture, nullptr));
  EXPECT_EQ(capture, "12");

  DlgPunctuation comma(","), apostrophe("'");
  // A comma matches the empty string but not ",", and its surface form is empty. The apostrophe
  // keeps its surface form.
  EXPECT_TRUE(comma.match(""));
  EXPECT_FALSE(comma.match(","));
  EXPECT_EQ(comma.getSurfaceForm(), "");
  EXPECT_EQ(apostrophe.getSurfaceForm(), "'");
  remaining = {&input};
  capture = "kept";
  // A comma consumes nothing. It returns true and leaves both the remaining list and the capture
  // as they were.
  EXPECT_TRUE(comma.consume(remaining, capture, nullptr));
  EXPECT_EQ(remaining.size(), 1);
  EXPECT_EQ(capture, "kept");
  EXPECT_EQ(toCode(comma.instantiate().getType()), 1);
  EXPECT_EQ(comma.getInsertWeight(), 1.0);
}

}  // namespace
