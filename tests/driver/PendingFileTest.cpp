// The file written beside its target and renamed into place: what is written through it is what
// the target holds afterwards, whatever the target held before, and a file not committed leaves
// nothing behind; the temporary files that ended processes left for the same target are removed,
// and nothing else.
#include "driver/PendingFile.h"
#include "support/EndedProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using RZ::Dialog::PendingFile;

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

TEST(PendingFile, TheTargetHoldsExactlyWhatWasWrittenThroughTheFile) {
  const struct {
    const char* earlier;  // the target before, or null
    const char* written;
  } cases[] = {{nullptr, "one\n"}, {"a much longer earlier content\n", "short\n"}, {"old\n", ""}};
  for (const auto& c : cases) {
    rztest::TempDir dir;
    const QString target = QString::fromStdString(dir.file("out.slm"));
    if (c.earlier) dir.write("out.slm", c.earlier);
    PendingFile pending(target);
    ASSERT_TRUE(pending.file().isOpen()) << pending.error().toStdString();
    EXPECT_EQ(pending.file().write(c.written), qint64(qstrlen(c.written)));
    EXPECT_EQ(contentOf(target), c.earlier ? QByteArray(c.earlier) : QByteArray("(no file)"));  // not yet
    ASSERT_TRUE(pending.commit()) << pending.error().toStdString();
    EXPECT_EQ(contentOf(target), QByteArray(c.written));
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden), QStringList({"out.slm"}));
  }
}

TEST(PendingFile, AFileNotCommittedLeavesTheTargetAndNoTemporaryFile) {
  rztest::TempDir dir;
  dir.write("out.slm", "earlier\n");
  {
    PendingFile pending(QString::fromStdString(dir.file("out.slm")));
    ASSERT_TRUE(pending.file().isOpen());
    pending.file().write("never committed\n");
  }
  EXPECT_EQ(contentOf(QString::fromStdString(dir.file("out.slm"))), QByteArray("earlier\n"));
  EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden), QStringList({"out.slm"}));
}

TEST(PendingFile, AFolderThatCannotTakeTheFileIsReported) {
  rztest::TempDir dir;
  PendingFile pending(QString::fromStdString(dir.file("missing/out.slm")));
  EXPECT_FALSE(pending.file().isOpen());
  EXPECT_EQ(pending.error(), QString("No such file or directory"));
  EXPECT_FALSE(pending.commit());
}

TEST(PendingFile, OnlyTheTemporaryFilesOfEndedProcessesForTheSameTargetAreRemoved) {
  const QString ended = QString::number(rztest::endedProcessId());
  const QString live = QString::number(::getpid());
  ASSERT_NE(ended, QString("-1"));
  const struct {
    QString name;
    bool removed;
  } cases[] = {
      {".out.slm." + ended + "-0.tmp", true},
      {".out.slm." + ended + "-99.tmp", true},
      {".out.slm." + live + "-0.tmp", false},        // a run still writing
      {".out.slm.1-0.tmp", false},                   // a process that is alive, if not ours
      {".other.slm." + ended + "-0.tmp", false},     // another target
      {".out.slm.5." + ended + "-0.tmp", false},     // the target "out.slm.5"
      {".out.slm." + ended + "-0.tmp.bak", false},
      {"out.slm." + ended + "-0.tmp", false},
      {".out.slm." + ended + ".tmp", false},
      {".out.slm." + ended + "-x.tmp", false},
      {".out.slm." + ended + "-100.tmp", false},     // past the names a run tries
      {".out.slm.0" + ended + "-0.tmp", false},      // a run never writes a leading zero
      {".out.slm.-" + ended + "-0.tmp", false},
      {".out.slm.0-0.tmp", false},                   // not a process id
      {".out.slm.99999999999999999999-0.tmp", false},
  };
  rztest::TempDir dir;
  const QString folder = QString::fromStdString(dir.path());
  for (const auto& c : cases) dir.write(c.name.toStdString(), "left behind\n");
  ASSERT_TRUE(QDir(folder).mkdir(".out.slm." + ended + "-1.tmp"));  // a folder of that name
  {
    PendingFile pending(folder + "/out.slm");
    ASSERT_TRUE(pending.file().isOpen()) << pending.error().toStdString();
    ASSERT_TRUE(pending.commit());
  }
  for (const auto& c : cases)
    EXPECT_EQ(QFileInfo::exists(folder + "/" + c.name), !c.removed) << c.name.toStdString();
  EXPECT_TRUE(QFileInfo(folder + "/.out.slm." + ended + "-1.tmp").isDir());
  EXPECT_EQ(contentOf(folder + "/out.slm"), QByteArray());
}

}  // namespace
