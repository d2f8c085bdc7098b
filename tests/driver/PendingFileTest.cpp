// The file written beside its target and renamed into place: what is written through it is what
// the target holds afterwards, whatever the target held before, and a file not committed leaves
// nothing behind.
#include "driver/PendingFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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

}  // namespace
