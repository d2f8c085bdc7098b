// The wiki-text scanner and grammar: the records each kind of markup yields, the errors that end
// a run, and the run's independence from earlier runs and from standard output.
#include "support/LogCapture.h"
#include "wiki/WKGrammar.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

/// The records of a run, one "NAME" or "word:value" per record, joined by blanks.
std::string records(WKGrammar& grammar) {
  // Each record becomes "word:value" for a word and its bare name otherwise, so no records yield
  // "". For example, "[[Paris|la capitale]]" gives "REDIRECTOPEN word:Paris PIPE word:la
  // word:capitale REDIRECTCLOSE".
  QStringList parts;
  for (const Instruction& record : *grammar.getInstructions())
    parts << (record.getName() == "word" ? "word:" + record.getValue(0) : record.getName());
  return parts.join(' ').toStdString();
}

// The expected records are checked even when the parse fails, because a failed run keeps whatever
// it recorded before the error.
struct Case {
  const char* text;
  bool parses;
  const char* records;
};

/// Parses each case's text with a fresh grammar and compares the answer and the records.
template <std::size_t N>
void expectRecords(const Case (&cases)[N]) {
  // A fresh grammar per case keeps one case's records and errors out of the next. SCOPED_TRACE
  // tags any failure with the case's text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WKGrammar grammar;
    EXPECT_EQ(grammar.parse(QString::fromUtf8(c.text)), c.parses);
    EXPECT_EQ(records(grammar), c.records);
  }
}

TEST(WikiGrammar, RecordsOfEachKindOfMarkup) {
  // Ref contents, bare and bracketed links, comments and HTML tags leave no records. "1.5" splits
  // into 1, ., 5 while "234,5" stays whole. "Jr." keeps its dot but "U.S.A." yields its final dot
  // as its own word.
  const Case cases[] = {
      {"Zaviru Vazu est n\xC3\xA9.", true, "word:Zaviru word:Vazu word:est word:n\xC3\xA9 word:."},
      {"{{Infobox Personnalit\xC3\xA9 | nom = Zaviru Vazu }}", true,
       "INFOBOXOPEN word:Infobox word:Personnalit\xC3\xA9 PIPE word:nom EQUAL word:Zaviru word:Vazu INFOBOXCLOSE"},
      {"[[Paris|la capitale]]", true, "REDIRECTOPEN word:Paris PIPE word:la word:capitale REDIRECTCLOSE"},
      {"texte<ref>{{cite|a}}</ref> suite", true, "word:texte word:suite"},
      {"a<ref name=x/>b", true, "word:a word:b"},
      {"voir http://exemple/chemin/page.html et plus", true, "word:voir"},
      {"[http://exemple.org Site officiel]", true, ""},
      {"[voir ceci]", true, "word:voir word:ceci"},
      {"un (deux) trois", true, "word:un word:deux word:trois"},
      {"U.S.A. et Jr. et O.N.U.", true, "word:U.S.A word:. word:et word:Jr. word:et word:O.N.U word:."},
      {"1.5 234,5 l'\xC3\x89tat", true, "word:1 word:. word:5 word:234,5 word:l'\xC3\x89tat"},
      {"''Paris'' ''' gras ''' ''x '''''", true, "word:''Paris'' word:gras word:''x word:'''''"},
      {"== Titre == === Sous === ==== Fin ====", true, "word:Titre word:Sous word:Fin"},
      {"a <!-- cach\xC3\xA9\n encore --> b", true, "word:a word:b"},
      {"{{x <!-- a-b --> y}}", true, "INFOBOXOPEN word:x word:-- word:a-b word:-- word:y INFOBOXCLOSE"},
      {"x <span class=y>dans</span> z", true, "word:x word:dans word:z"},
      {"x <b>gras> z", false, "word:x word:gras"},
      {"{{a|<b>c</b>}}", true, "INFOBOXOPEN word:a PIPE word:b word:c word:b INFOBOXCLOSE"},
      {"a = b<br/>c<br />d<small>e", true, "word:a word:b word:c word:d word:e"},
      {"\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80> a \xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80> b", true, "word:a word:b"},
      {"{{date|26|f\xC3\xA9vrier|1802}}", true,
       "INFOBOXOPEN word:date PIPE word:26 PIPE word:f\xC3\xA9vrier PIPE word:1802 INFOBOXCLOSE"},
      {"[[a|{{b}}]]", true, "REDIRECTOPEN word:a PIPE INFOBOXOPEN word:b INFOBOXCLOSE REDIRECTCLOSE"},
      {"", true, ""},
  };
  expectRecords(cases);
}

TEST(WikiGrammar, SyntaxErrorsKeepTheRecordsBeforeThem) {
  // Each case stops at the first token the grammar rejects. "[[a }} b" keeps REDIRECTOPEN and
  // word:a, and an infobox that is never closed fails only at the end, keeping all its records.
  const Case cases[] = {
      {"a / b", false, "word:a"},
      {"https:/x", false, "word:https:"},
      {"a | b", false, "word:a"},
      {"a ]] b", false, "word:a"},
      {"a }} b", false, "word:a"},
      {"a > b", false, "word:a"},
      {"a </ref>", false, "word:a"},
      {"[[a }} b", false, "REDIRECTOPEN word:a"},
      {"{{a \\ b}}", false, "INFOBOXOPEN word:a"},
      {"{{Infobox a | b = c", false, "INFOBOXOPEN word:Infobox word:a PIPE word:b EQUAL word:c"},
      {"x <ref>== y</ref>", false, "word:x"},
      {"x <ref>never closed", false, "word:x"},
  };
  expectRecords(cases);
}

TEST(WikiGrammar, ErrorNamesTheTokenAndItsPositionInTheText) {
  WKGrammar grammar;
  ASSERT_FALSE(grammar.parse("first line\nab / c"));
  const ParserErrorCollector errors = grammar.getErrors();
  EXPECT_EQ(errors.getMessage().toStdString(), "Error / line 2 character 15 syntax error");
  EXPECT_EQ(errors.getToken().toStdString(), "/");
  EXPECT_EQ(errors.getColumn(), 15);
  EXPECT_EQ(errors.getLine(), 2);

  // A second text is read from its own start, not from where the first one ended.
  ASSERT_FALSE(grammar.parse("x /"));
  EXPECT_EQ(grammar.getErrors().getMessage().toStdString(), "Error / line 1 character 3 syntax error");
}

TEST(WikiGrammar, DeepNestingExhaustsTheStackAsAnError) {
  WKGrammar grammar;
  // 20000 nested "[ " openings overflow the parser's stack. This is reported as an ordinary
  // failure ending in "memory exhausted", with no records kept.
  EXPECT_FALSE(grammar.parse(QString("[ ").repeated(20000)));
  EXPECT_TRUE(grammar.getErrors().getMessage().endsWith(" memory exhausted"));
  EXPECT_TRUE(grammar.getInstructions()->isEmpty());
}

TEST(WikiGrammar, UnplacedBytesAreDroppedWithAnEscapedDebugRecordOnly) {
  rztest::LogCapture log;
  WKGrammar grammar;
  // Stdout is captured to show that dropped bytes are never echoed there.
  testing::internal::CaptureStdout();
  // The parentheses, the carriage return, the four UTF-8 bytes of one emoji and "!" are each
  // dropped. That gives eight Verbose records in the Dialog.personalData category, in text order,
  // each naming the byte as a \x escape.
  EXPECT_TRUE(grammar.parse(QString::fromUtf8("un (deux)\r trois \xF0\x9F\x98\x80!")));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(records(grammar), "word:un word:deux word:trois");
  std::vector<std::string> dropped;
  for (const ku::log::Record& record : log.records()) {
    EXPECT_EQ(record.category, "Dialog.personalData");
    EXPECT_EQ(record.level, ku::log::Level::Verbose);
    dropped.push_back(record.text);
  }
  const std::vector<std::string> expected = {"Dropped byte \\x28", "Dropped byte \\x29", "Dropped byte \\x0D",
                                             "Dropped byte \\xF0", "Dropped byte \\x9F", "Dropped byte \\x98",
                                             "Dropped byte \\x80", "Dropped byte \\x21"};
  EXPECT_EQ(dropped, expected);
}

TEST(WikiGrammar, TextEndsAtItsFirstNulCharacter) {
  WKGrammar grammar;
  QString text = "avant";
  // The NUL ends the text. The " / apres" after it would be a syntax error, yet the run succeeds
  // with only word:avant.
  text += QChar(0);
  text += " / apres";
  EXPECT_TRUE(grammar.parse(text));
  EXPECT_EQ(records(grammar), "word:avant");
}

TEST(WikiGrammar, ScannerMemoryFailureFailsTheRunInsteadOfEndingTheProcess) {
  // Every budget too small for the scanner's own records fails the run, wherever the scanner
  // runs out: setting itself up, its buffer stack or its buffer record.
  WKGrammar grammar;
  // The budget grows one byte at a time from 1. Every budget below the first one that works must
  // fail with "out of dynamic memory", and that first working budget must exceed 64.
  std::size_t limit = 1;
  for (; limit < 4096; ++limit) {
    grammar.setScannerMemoryLimit(limit);
    if (grammar.parse("a b c")) break;
    ASSERT_NE(grammar.getErrors().getMessage().indexOf("out of dynamic memory"), -1) << limit;
  }
  EXPECT_GT(limit, 64u);
  EXPECT_EQ(records(grammar), "word:a word:b word:c");
  // With the limit set to 0 the same grammar parses the text fully again, so the earlier failed
  // runs leave nothing behind.
  grammar.setScannerMemoryLimit(0);
  EXPECT_TRUE(grammar.parse("a b c"));
  EXPECT_EQ(records(grammar), "word:a word:b word:c");
}

}  // namespace
