// The translation template of loaded scripts: entries per context and text, references and
// comments per giving rule, sub-rules quoting their parent's answer, PO escaping, and gettext's
// own checker over every template written here.
#include "matching/PotBuilder.h"
#include "model/ModelFixture.h"
#include "support/RealReader.h"

#include <QFile>

using namespace RZ::Dialog;

namespace {

/// The template of the fixture's trees of the language, and a check of it by msgfmt.
QString templateOf(rztest::ModelFixture& model, const QString& language = "enu") {
  // The template is written and checked only when it is not empty, because a model with nothing to
  // export answers "" with no header. msgfmtCheck must answer "" for the template to pass, and on
  // failure the whole template is printed. Each call overwrites the same check.pot in the
  // fixture's folder.
  const QString text = PotBuilder().generatePot(model.rules->getTrees(language));
  if (!text.isEmpty()) {
    const std::string path = model.folder.write("check.pot", text.toStdString());
    EXPECT_EQ(rztest::msgfmtCheck(path), "") << text.toStdString();
  }
  return text;
}

/// The template without its header entry.
std::string entriesOf(const QString& text) {
  // The header entry ends at the first blank line, so the entries begin two characters after it.
  // For example, "h\n\nx" gives start 1 and entries "x". Text with no blank line gives "".
  const int start = text.indexOf("\n\n");
  return start < 0 ? std::string() : text.mid(start + 2).toStdString();
}

TEST(PotBuilder, EntriesOfTriggersSubRulesAndAnswers) {
  rztest::ModelFixture model;
  model.load("greetings_enu.top",
             "topic: ~greetings()\n"
             "language: enu\n"
             "u:(hello) hi there\n"
             "    u1:(fine) good\n"
             "u:([hello hi]) hi there\n"
             "u: ^private (secret) no\n"
             "proposal: do you like robots\n");
  // Rules are numbered 0, 1 and 2 in script order, skipping the ^private rule and the proposal.
  // "hello", given by rules 0 and 2, is one entry citing both. A u1 trigger's context quotes its
  // parent's answer. The entries run in order of context, then text.
  const std::string expected =
      "#: greetings:0 greetings:2\n"
      "#, 0=rule:u model:standard, 2=rule:u model:standard\n"
      "msgctxt \"[HUMAN] \"\n"
      "msgid \"hello\"\nmsgstr \"\"\n\n"
      "#: greetings:2\n"
      "#, 2=rule:u model:standard\n"
      "msgctxt \"[HUMAN] \"\n"
      "msgid \"hi\"\nmsgstr \"\"\n\n"
      "#: greetings:1\n"
      "#, 1=rule:u1 model:standard father:0\n"
      "msgctxt \"[HUMAN] Answer to: hi there\"\n"
      "msgid \"fine\"\nmsgstr \"\"\n\n"
      "#: greetings:1\n"
      "#, 1=rule:u1 model:standard father:0\n"
      "msgctxt \"[ROBOT]\"\n"
      "msgid \"good\"\nmsgstr \"\"\n\n"
      "#: greetings:0 greetings:2\n"
      "#, 0=rule:u model:standard, 2=rule:u model:standard\n"
      "msgctxt \"[ROBOT]\"\n"
      "msgid \"hi there\"\nmsgstr \"\"\n\n";
  const QString text = templateOf(model);
  // The header is the fuzzy entry with an empty msgid that declares UTF-8.
  EXPECT_TRUE(text.startsWith("#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n"));
  EXPECT_TRUE(text.contains("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"));
  EXPECT_EQ(entriesOf(text), expected);
}

TEST(PotBuilder, QuotesBackslashesAndLineBreaksAreEscaped) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"say \"hi\"", "say \\\"hi\\\""},
      {"a\\b", "a\\\\b"},
      {"one\ntwo\r\n", "one\\ntwo\\r\\n"},
      {"tab\there", "tab\\there"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  // Quotes, backslashes, line feeds, carriage returns and tabs are escaped. The UTF-8 "é" passes
  // through unchanged.
  for (const auto& c : cases) EXPECT_EQ(PotBuilder::escape(QString::fromUtf8(c.text)).toStdString(), c.escaped);
}

TEST(PotBuilder, ScriptTextsThatNeedEscapesGiveAValidTemplate) {
  rztest::ModelFixture model;
  model.load("quotes_enu.top",
             "topic: ~quotes()\n"
             "language: enu\n"
             "u:(quote) she said \\\"yes\\\" %macro C:\\dir\n\tnext line%macro\n"
             "    u1:(really) it is \\\"so\\\"\n");
  const QString text = templateOf(model);
  // The %macro tags drop out and the quotes stand as separate words. The real line break and tab
  // become \n and \t, and the backslash of C:\dir is doubled. The same escaped answer appears in
  // the sub-rule's "Answer to:" context.
  EXPECT_NE(entriesOf(text).find("msgctxt \"[ROBOT]\"\nmsgid \"she said \\\" yes \\\" C:\\\\dir\\n\\tnext line\"\n"),
            std::string::npos)
      << text.toStdString();
  EXPECT_NE(entriesOf(text).find("msgctxt \"[HUMAN] Answer to: she said \\\" yes \\\" C:\\\\dir\\n\\tnext line\"\n"),
            std::string::npos);
}

TEST(PotBuilder, NothingToExportGivesNoText) {
  rztest::ModelFixture model;
  model.load("none_enu.top",
             "topic: ~none()\n"
             "language: enu\n"
             "u: ^private (secret) no\n"
             "proposal: do you like robots\n");
  // A private rule and a proposal export nothing, so not even a header comes back.
  EXPECT_EQ(templateOf(model), "");
}

TEST(PotBuilder, ALaterTreeOfTheSameTopicReplacesTheEarlier) {
  rztest::ModelFixture model;
  model.load("t_enu.top", "topic: ~t()\nlanguage: enu\nu:(hello) hi\n");
  model.load("t_frf.top", "topic: ~t()\nlanguage: frf\nu:(bonjour) salut\n");
  // Both trees belong to topic ~t, so the frf tree, coming later in the list, replaces the enu one
  // in the template.
  const QString text = PotBuilder().generatePot(model.rules->getTrees("enu") + model.rules->getTrees("frf"));
  EXPECT_TRUE(text.contains("bonjour"));
  EXPECT_FALSE(text.contains("hello"));
}

}  // namespace
