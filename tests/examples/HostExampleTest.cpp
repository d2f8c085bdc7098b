// The README's host program run on its topic script: the dialog it holds, utterance by answer,
// shows the whole sequence of a host (parse, load, switch the triggers on, compile, match, answer,
// carry out the assignments, the scope of sub-rules and a proposal); a script that does not parse
// stops it with the error and status 1. The code the README's "Using the library" gives is the
// program's own, line for line, so that what a newcomer copies from it compiles.
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct HostRun {
  int status;
  QString out;  // standard output
  QString log;  // standard error
};

/// Runs the host program on the script, with a per-user data folder of its own.
HostRun runHost(const QString& script) {
  rztest::TempDir user;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("KU_USER_DATA_PATH", QString::fromStdString(user.path()));
  QProcess host;
  host.setProcessEnvironment(environment);
  host.start(DIALOG_HOST, {script});
  EXPECT_TRUE(host.waitForFinished(60000));
  return HostRun{host.exitCode(), QString::fromUtf8(host.readAllStandardOutput()),
                 QString::fromUtf8(host.readAllStandardError())};
}

TEST(HostExample, HoldsTheDialogOfItsTopic) {
  const HostRun run = runHost(RZ_SOURCE_DIR "/examples/host/colours_enu.top");
  EXPECT_EQ(run.status, 0) << run.log.toStdString();
  const QStringList dialog = {
      "user:  hello",
      "robot: hello human what is your favourite colour",
      // The captured colour is assigned by the host, and read back by a later answer.
      "user:  my favourite colour is blue",
      "robot: I like blue too",
      "user:  what is my favourite colour",
      "robot: your favourite colour is blue",
      // A sub-rule answers only once its parent brought it into scope.
      "user:  yes",
      "robot: (no rule matches)",
      "user:  do you like robots",
      "robot: of course do you",
      "user:  yes",
      "robot: great",
      // The proposal the host says opens its own sub-rules.
      "robot: shall I guess your favourite colour",
      "user:  yes",
      "robot: it is blue",
  };
  EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts), dialog) << run.out.toStdString();
}

TEST(HostExample, AScriptThatDoesNotParseStopsIt) {
  rztest::TempDir folder;
  const std::string script = folder.write("broken_enu.top", "topic: ~broken()\nlanguage: enu\nu:(hello\n");
  const HostRun run = runHost(QString::fromStdString(script));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_TRUE(run.log.contains(QString::fromStdString(script) + ":")) << run.log.toStdString();
}

/// The file's lines, each without the blanks around it.
QStringList trimmedLines(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  for (QString& line : lines) line = line.trimmed();
  return lines;
}

/// The C++ blocks of the README's section, each as its trimmed lines.
QList<QStringList> codeBlocksOfSection(const QStringList& readme, const QString& heading) {
  QList<QStringList> blocks;
  bool inSection = false;
  bool inBlock = false;
  for (const QString& line : readme) {
    if (line.startsWith("## ")) inSection = line == heading;
    if (!inSection) continue;
    if (inBlock && line == "```") inBlock = false;
    else if (inBlock) blocks.last().append(line);
    else if (line == "```cpp") {
      inBlock = true;
      blocks.append(QStringList());
    }
  }
  return blocks;
}

/// True when the lines appear one after the other somewhere in `text`.
bool containsRun(const QStringList& text, const QStringList& lines) {
  for (int start = 0; start + lines.size() <= text.size(); ++start)
    if (text.mid(start, lines.size()) == lines) return true;
  return false;
}

TEST(HostExample, TheReadmesCodeIsTheProgramsOwn) {
  const QStringList program = trimmedLines(RZ_SOURCE_DIR "/examples/host/main.cpp");
  const QList<QStringList> blocks = codeBlocksOfSection(trimmedLines(RZ_SOURCE_DIR "/README.md"), "## Using the library");
  EXPECT_GE(blocks.size(), 3);  // the includes, the preparation and the dialog's turn
  for (const QStringList& block : blocks)
    EXPECT_TRUE(containsRun(program, block)) << "not in examples/host/main.cpp:\n" << block.join('\n').toStdString();
}

}  // namespace
