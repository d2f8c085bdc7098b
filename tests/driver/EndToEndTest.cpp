// The built tool run on fixture folders: the sentence files it writes (compared as per-rule sets
// of lines, since the enumeration shuffles), the files it reports and skips, the Japanese limit,
// the usage text, and output folders that are missing or cannot be made.
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
  int status;
  QString log;  // standard error
};

/// Runs the tool in `folder` with the arguments.
ToolRun runTool(const QString& folder, const QStringList& arguments) {
  QProcess tool;
  tool.setWorkingDirectory(folder);
  tool.start(DIALOG_SLM, arguments);
  EXPECT_TRUE(tool.waitForFinished(60000));
  return ToolRun{tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

QString lastLogLine(const ToolRun& run) { return run.log.trimmed().split('\n').last(); }

/// The file's lines grouped by the rule description that opens them, rules in file order.
using RuleLines = QList<QPair<QString, QSet<QString>>>;
RuleLines readRuleLines(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.endsWith('\n'));
  RuleLines rules;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    const int end = line.indexOf(") ");
    const QString rule = line.left(end + 1);
    if (rules.isEmpty() || rules.last().first != rule) rules.append(qMakePair(rule, QSet<QString>()));
    rules.last().second.insert(line.mid(end + 2));
  }
  return rules;
}

int lineCount(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll().count('\n');
}

QString fixtures() { return QStringLiteral(RZ_TEST_DIR "/topics"); }

TEST(EndToEnd, WritesOneSentenceFilePerTopic) {
  rztest::TempDir dir;
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/", fixtures()});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(lastLogLine(run).endsWith("10 sentences generated")) << run.log.toStdString();
  const QString out = QString::fromStdString(dir.file("out/enu/"));
  const RuleLines lexicon = {
      {"(concept greeting model:standard app: topic:lexicon lang:enu line:3)", {"hello", "hi", "good morning"}}};
  EXPECT_EQ(readRuleLines(out + "lexicon_enu.slm"), lexicon);
  const RuleLines robot = {
      {"(u model:standard app: topic:robot lang:enu line:3)", {"hello robot", "hi robot", "good morning robot"}},
      {"(u model:standard app: topic:robot lang:enu line:4)", {"my name is <...>"}},
      {"(u model:standard app: topic:robot lang:enu line:5)", {"hello dear robot", "hello robot"}},
      {"(u1 model:standard app: topic:robot lang:enu line:8)", {"yes"}}};
  EXPECT_EQ(readRuleLines(out + "robot_enu.slm"), robot);
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
}

TEST(EndToEnd, BadFilesAreReportedAndSkipped) {
  rztest::TempDir dir;
  dir.write("in/lexicon_enu.top", "topic: ~lexicon()\nlanguage: enu\nconcept:(greeting) [hello hi]\n");
  dir.write("in/a_enu.top", "topic: ~a()\nlanguage: enu\nu:(~greeting) yes\n");
  dir.write("in/syntax_enu.top", "topic: ~syntax()\nlanguage: enu\nu:(open ok\n");
  dir.write("in/undefined_enu.top", "topic: ~undefined()\nlanguage: enu\nu:(~nowhere robot) yes\n");
  dir.write("in/hostile_enu.top", "topic: ~../../evil()\nlanguage: enu\nu:(evil) yes\n");
  dir.write("in/redirect_enu.top", "multilanguage: a enu:a\n");
  dir.write("in/z_enu.top", "topic: ~z()\nlanguage: enu\nu:(bye) bye\n");
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/", "in"});
  EXPECT_EQ(run.status, 0);
  const QString out = QString::fromStdString(dir.file("out/enu/"));
  EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
            QStringList({"a_enu.slm", "lexicon_enu.slm", "z_enu.slm"}));
  EXPECT_EQ(lineCount(out + "a_enu.slm"), 2);  // not rewritten by the redirection file
  EXPECT_TRUE(lastLogLine(run).endsWith("5 sentences generated")) << run.log.toStdString();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("evil_enu.slm"))));
  for (const char* reported : {"syntax_enu.top: unexpected", "undefined_enu.top", "../../evil", "hostile_enu.top"})
    EXPECT_TRUE(run.log.contains(reported)) << reported << "\n" << run.log.toStdString();
  EXPECT_EQ(run.log.count("[error]"), 3) << run.log.toStdString();
}

/// A topic of the language whose trigger has 3600 sentences and whose concept has 60.
QByteArray squareScript(const QString& language) {
  QString words;
  for (int i = 0; i < 60; ++i) words += QString(" w%1").arg(i);
  return QString("topic: ~square()\nlanguage: %1\nconcept:(w) [%2]\nu:(~w ~w) ok\n").arg(language, words).toUtf8();
}

TEST(EndToEnd, JapaneseCapsEveryRuleAt2000Lines) {
  rztest::TempDir dir;
  const struct {
    const char* language;
    int lines;
  } cases[] = {{"jpj", 2000 + 60}, {"enu", 3600 + 60}, {"JPJ", 3600 + 60}};
  for (const auto& c : cases) {
    const QString language = c.language;
    dir.write(("in/square_" + language + ".top").toStdString(), squareScript(language).toStdString());
    const ToolRun run = runTool(QString::fromStdString(dir.path()), {language, "out/", "in"});
    EXPECT_EQ(lineCount(QString::fromStdString(dir.file("out/")) + language + "/square_" + language + ".slm"),
              c.lines)
        << c.language << "\n" << run.log.toStdString();
  }
}

TEST(EndToEnd, NoRootWritesNothing) {
  rztest::TempDir dir;
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(lastLogLine(run).endsWith("0 sentences generated"));
  EXPECT_FALSE(QDir(QString::fromStdString(dir.file("out"))).exists());
}

TEST(EndToEnd, FewerThanTwoArgumentsPrintUsage) {
  rztest::TempDir dir;
  for (const QStringList& arguments : {QStringList(), QStringList({"enu"})}) {
    const ToolRun run = runTool(QString::fromStdString(dir.path()), arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.log.startsWith("usage: ")) << run.log.toStdString();
  }
}

TEST(EndToEnd, MissingOutputFolderIsCreated) {
  rztest::TempDir dir;
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "deep/er/", fixtures()});
  EXPECT_EQ(lineCount(QString::fromStdString(dir.file("deep/er/enu/robot_enu.slm"))), 7);
}

TEST(EndToEnd, UnwritableSentenceFileIsAnError) {
  rztest::TempDir dir;
  dir.write("blocked", "a file where the output folder should go");
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "blocked/", fixtures()});
  EXPECT_TRUE(run.log.contains("blocked/enu/robot_enu.slm")) << run.log.toStdString();
  EXPECT_FALSE(run.log.contains("saved to"));
  EXPECT_TRUE(lastLogLine(run).endsWith(" 0 sentences generated")) << run.log.toStdString();
}

}  // namespace
