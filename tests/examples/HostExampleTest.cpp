// The README's host program run on its topic script: the dialog it holds, utterance by answer,
// shows the whole sequence of a host (parse, load, switch the triggers on, compile, match, read
// the captures, answer, carry out the assignments, the scope of sub-rules and a proposal, read a
// variable back); a script that does not parse, names a missing include file or fails to load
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
      "topic: colours",
      "user:  hello",
      "robot: hello human what is your favourite colour",
      // The captured colour is assigned by the host, and read back by a later answer.
      "user:  my favourite colour is blue",
      "       (captured 1: blue)",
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
      "memory: fav is blue",
  };
  EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts), dialog) << run.out.toStdString();
}

// Each failure before the dialog stops the host with the error, which names the script and, where
// there is one, the line. A missing include file still lets the parse answer true: its error
// record (at the include's line) is what tells it.
TEST(HostExample, AScriptThatFailsStopsIt) {
  struct Case {
    const char* name;
    const char* script;
    const char* error;  // what the error line holds after the script's path
  };
  const Case cases[] = {
      {"does not parse", "topic: ~broken()\nlanguage: enu\nu:(hello)) hi\nu:(bye) ok\n", ":3: unexpected"},
      {"missing include", "topic: ~partial()\nlanguage: enu\ninclude: nowhere.top\nu:(hello) hi\n",
       ":3: File nowhere.top incorrect"},
      {"unknown concept", "topic: ~unknown()\nlanguage: enu\nu:(hello) hi\nu:(I like ~nothing) me too\n",
       ":4: getConcept::RZDialog Cannot find concept nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rztest::TempDir folder;
    const std::string script = folder.write("failing_enu.top", c.script);
    const HostRun run = runHost(QString::fromStdString(script));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.log.contains(QString::fromStdString(script) + c.error)) << run.log.toStdString();
  }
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
