// Exports go through a temporary file that replaces the target only when every byte is written:
// a failure is logged with the path and leaves the earlier file as it was, and nothing else.
#include "model/ExportFile.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

// Reads the whole file, or yields the text "<missing>" when it cannot be opened, so a target that
// disappeared fails the comparison instead of looking like an empty file.
QByteArray contents(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lists every file and folder in the temporary folder except . and .., so a temporary file left
// beside the target shows up in the comparison.
QStringList entries(const rztest::TempDir& folder) {
  return QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

using rztest::FileSizeLimit;

TEST(ExportFile, WritesAndReplaces) {
  rztest::TempDir folder;
  // The earlier text is longer than the new one, so an in-place write that did not shorten the
  // file would leave a tail that the check on the contents would catch.
  const std::string path = folder.write("out.pot", "old text that is longer");
  EXPECT_TRUE(ExportFile::write(QString::fromStdString(path), "new"));
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(entries(folder), QStringList{"out.pot"});
}

TEST(ExportFile, AFolderThatCannotHoldTheFileLeavesNothing) {
  rztest::TempDir folder;
  folder.write("plain", "a file, not a folder");
  // The parent of this path is a regular file, so no file can be created under it.
  const std::string path = folder.file("plain/out.dot");
  rztest::LogCapture log;
  EXPECT_FALSE(ExportFile::write(QString::fromStdString(path), "digraph x {}\n"));
  const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  EXPECT_EQ(entries(folder), QStringList{"plain"});
}

TEST(ExportFile, AWriteThatFailsPartWayKeepsTheEarlierFile) {
  rztest::TempDir folder;
  const std::string path = folder.write("grammar.bnf", "the good grammar\n");
  rztest::LogCapture log;
  {
    // The limit lasts only for this block, so the read-back below runs without it; 4096 bytes are
    // far more than 64, so the write is expected to stop part way.
    FileSizeLimit limit(64);
    EXPECT_FALSE(ExportFile::write(QString::fromStdString(path), QByteArray(4096, 'x')));
  }
  EXPECT_EQ(contents(path), "the good grammar\n");
  EXPECT_EQ(entries(folder), QStringList{"grammar.bnf"});
  EXPECT_TRUE(log.contains(path));
}

}  // namespace
