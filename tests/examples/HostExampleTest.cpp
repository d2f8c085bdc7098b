// The README's host program run on its topic script: the dialog it holds, utterance by answer,
// shows the whole sequence of a host (parse, load, switch the triggers on, compile, match, answer,
// carry out the assignments, the scope of sub-rules and a proposal); a script that does not parse
// stops it with the error and status 1.
#include "support/TempDir.h"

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

}  // namespace
