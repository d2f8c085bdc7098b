/*
 * Tests the database manager against a file in a temporary folder: cells that come back with their
 * types, values bound as parameters while names and clauses are checked, the column, intersect and
 * reset helpers, and health checks and open failures. Before each fixture test, a "cells" table is
 * created with one column per storage type.
 */
#include "data/RZDatabaseManager.h"
#include "data/ValueArrays.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "value/RZError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using RZ::Dialog::arrayOf;
using RZ::Dialog::columnPair;

class RZDatabaseManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    db.reset(new RZDatabaseManager(dir.file("t.sqlite"), false));
    ASSERT_EQ(db->createTable("cells", "(i int, r real, t text, n text, b blob)"), 0);
  }
  rztest::TempDir dir;
  std::unique_ptr<RZDatabaseManager> db;
};

TEST_F(RZDatabaseManagerTest, CellsComeBackWithTheirTypes) {
  // 15 bytes, with quotes and an embedded NUL; passing the length keeps the NUL and the "x" after
  // it.
  const std::string text("say \"hi\" it's\0x", 15);
  const RZValue bytes(RZValue::ByteVector{0, 1, 255});
  ASSERT_EQ(db->insertRow("cells", arrayOf({columnPair("i", RZValue(7)), columnPair("r", RZValue(2.5)), columnPair("t", RZValue(text)),
                                         columnPair("n", RZValue()), columnPair("b", bytes)})),
            0);
  // An empty where clause selects every row. The result is an array of rows, each an array of
  // cells in column order.
  const RZValue rows = db->select("cells", "", "*");
  ASSERT_EQ(rows.getSize(), 1);
  const RZValue& row = rows[0];
  EXPECT_EQ(row[0], RZValue(7));
  EXPECT_EQ(row[1], RZValue(2.5));
  EXPECT_TRUE(row[2].isString());
  EXPECT_EQ(static_cast<const TRZValueString&>(row[2]), text);
  // A NULL cell comes back as an invalid value.
  EXPECT_FALSE(row[3].isValid());
  EXPECT_TRUE(row[4].isBinary());
  EXPECT_EQ(row[4], bytes);
  EXPECT_EQ(db->getTableNames(), std::vector<std::string>{"cells"});
}

TEST_F(RZDatabaseManagerTest, ValuesAreBoundAndNamesChecked) {
  for (const char* name : {"a", "x' OR '1'='1", "b"})
    db->insertRow("cells", arrayOf({columnPair("i", RZValue(1)), columnPair("t", RZValue(name))}));
  // The quoted text is bound to "?" and compared literally, so only its own row gets n = "hit".
  EXPECT_EQ(db->updateRow("cells", arrayOf({columnPair("n", RZValue("hit"))}), "t=?", arrayOf({RZValue("x' OR '1'='1")})), 0);
  EXPECT_EQ(db->select("cells", "n=?", "t", RZValue("hit")), arrayOf({arrayOf({RZValue("x' OR '1'='1")})}));
  // The bound text matches no row: the call still returns 0, and all 3 rows remain.
  EXPECT_EQ(db->deleteRow("cells", "t=?", RZValue("a' OR 1=1 --")), 0);
  EXPECT_EQ(db->select("cells", "rowid>0", "t").getSize(), 3);

  rztest::LogCapture capture;
  EXPECT_NE(db->createTable("x\"; DROP TABLE cells; --", "(a int)"), 0);
  EXPECT_NE(db->insertRow("cells", arrayOf({columnPair("t) VALUES (1); DROP TABLE cells; --", RZValue(1))})), 0);
  EXPECT_NE(db->deleteRow("cells", "1=1; DROP TABLE cells"), 0);
  // A where clause that asks for a parameter is refused when no value is given.
  EXPECT_NE(db->deleteRow("cells", "t=?"), 0);  // a parameter asked and none given
  EXPECT_NE(db->insertRow("cells", RZValue("not a row")), 0);
  // A column list containing a quoted name throws instead of returning a code.
  EXPECT_THROW(db->select("cells", "", "t, \"i\""), RZError);
  EXPECT_THROW(db->select("missing", "", "t"), RZError);
  EXPECT_EQ(db->getTableNames(), std::vector<std::string>{"cells"});
  EXPECT_EQ(db->select("cells", "", "t").getSize(), 3);
  // The five refused calls above are expected to leave five records in total.
  EXPECT_EQ(capture.records().size(), 5u);
  EXPECT_EQ(capture.records()[0].category, "RZDbManager");
}

TEST_F(RZDatabaseManagerTest, ColumnsIntersectAndReset) {
  ASSERT_EQ(db->addColumn("cells", "extra", "text"), 0);
  ASSERT_EQ(db->createTable("other", "(t text)"), 0);
  for (const char* name : {"a", "b", "c"})
    db->insertRow("cells", arrayOf({columnPair("t", RZValue(name)), columnPair("extra", RZValue("e"))}));
  for (const char* name : {"b", "c", "d"})
    db->insertRow("other", arrayOf({columnPair("t", RZValue(name))}));
  // The first parameter binds to extra=?, giving a, b and c from cells. The second binds to t<>?,
  // giving b and d from other. Their intersection is the single row b.
  EXPECT_EQ(db->intersect("cells", "t", "extra=?", "other", "t", "t<>?", arrayOf({RZValue("e"), RZValue("c")})),
            arrayOf({arrayOf({RZValue("b")})}));
  EXPECT_EQ(db->dropTable("other"), 0);
  // Removes every table, including cells from SetUp.
  EXPECT_EQ(db->resetDatabase(), 0);
  EXPECT_TRUE(db->getTableNames().empty());
}

TEST(RZDatabaseManagerFiles, HealthAndUnopenableFiles) {
  rztest::TempDir dir;
  EXPECT_EQ(RZDatabaseManager(dir.file("fresh.sqlite"), false).checkHealth(), RZDatabaseManager::Health::Sound);
  std::string garbage(4096, '\x5a');
  dir.write("garbage.sqlite", garbage);
  std::string detail;
  EXPECT_EQ(RZDatabaseManager(dir.file("garbage.sqlite"), false).checkHealth(&detail),
            RZDatabaseManager::Health::Corrupt);
  EXPECT_FALSE(detail.empty());
  {
    // A lock held elsewhere is no damage.
    RZDatabaseManager holder(dir.file("fresh.sqlite"), false);
    ASSERT_EQ(holder.createTable("t", "(a int)"), 0);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("fresh.sqlite").c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    RZDatabaseManager waiting(dir.file("fresh.sqlite"), false, 10);
    // While the raw connection holds an exclusive transaction, the file is reported as unavailable
    // rather than corrupt, and a write returns SQLITE_BUSY.
    EXPECT_EQ(waiting.checkHealth(), RZDatabaseManager::Health::Unavailable);
    EXPECT_EQ(waiting.insertRow("t", arrayOf({columnPair("a", RZValue(1))})), SQLITE_BUSY);
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    // Once the lock is released, the same manager reports sound again.
    EXPECT_EQ(waiting.checkHealth(), RZDatabaseManager::Health::Sound);
  }
  dir.write("plain", "x");
  // A path below a plain file cannot be opened and throws.
  EXPECT_THROW(RZDatabaseManager(dir.file("plain/db.sqlite"), false), RZError);
  EXPECT_THROW(RZDatabaseManager(dir.file("absent.sqlite"), true), RZError);
}

}  // namespace
