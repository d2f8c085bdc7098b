#include "data/RZDatabaseManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "value/RZError.h"

#include <gtest/gtest.h>

namespace {

RZValue list(std::initializer_list<RZValue> values) {
  RZValue array;
  array.arraySetSize(0);
  for (const RZValue& value : values)
    array.arrayPush(value);
  return array;
}

RZValue pair(const char* column, const RZValue& value) { return list({RZValue(column), value}); }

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
  const std::string text("say \"hi\" it's\0x", 15);
  const RZValue bytes(RZValue::ByteVector{0, 1, 255});
  ASSERT_EQ(db->insertRow("cells", list({pair("i", RZValue(7)), pair("r", RZValue(2.5)), pair("t", RZValue(text)),
                                         pair("n", RZValue()), pair("b", bytes)})),
            0);
  const RZValue rows = db->select("cells", "", "*");
  ASSERT_EQ(rows.getSize(), 1);
  const RZValue& row = rows[0];
  EXPECT_EQ(row[0], RZValue(7));
  EXPECT_EQ(row[1], RZValue(2.5));
  EXPECT_TRUE(row[2].isString());
  EXPECT_EQ(static_cast<const TRZValueString&>(row[2]), text);
  EXPECT_FALSE(row[3].isValid());
  EXPECT_TRUE(row[4].isBinary());
  EXPECT_EQ(row[4], bytes);
  EXPECT_EQ(db->getTableNames(), std::vector<std::string>{"cells"});
}

TEST_F(RZDatabaseManagerTest, ValuesAreBoundAndNamesChecked) {
  for (const char* name : {"a", "x' OR '1'='1", "b"})
    db->insertRow("cells", list({pair("i", RZValue(1)), pair("t", RZValue(name))}));
  EXPECT_EQ(db->updateRow("cells", list({pair("n", RZValue("hit"))}), "t=?", list({RZValue("x' OR '1'='1")})), 0);
  EXPECT_EQ(db->select("cells", "n=?", "t", RZValue("hit")), list({list({RZValue("x' OR '1'='1")})}));
  EXPECT_EQ(db->deleteRow("cells", "t=?", RZValue("a' OR 1=1 --")), 0);
  EXPECT_EQ(db->select("cells", "rowid>0", "t").getSize(), 3);

  rztest::LogCapture capture;
  EXPECT_NE(db->createTable("x\"; DROP TABLE cells; --", "(a int)"), 0);
  EXPECT_NE(db->insertRow("cells", list({pair("t) VALUES (1); DROP TABLE cells; --", RZValue(1))})), 0);
  EXPECT_NE(db->deleteRow("cells", "1=1; DROP TABLE cells"), 0);
  EXPECT_NE(db->deleteRow("cells", "t=?"), 0);  // a parameter asked and none given
  EXPECT_NE(db->insertRow("cells", RZValue("not a row")), 0);
  EXPECT_THROW(db->select("cells", "", "t, \"i\""), RZError);
  EXPECT_THROW(db->select("missing", "", "t"), RZError);
  EXPECT_EQ(db->getTableNames(), std::vector<std::string>{"cells"});
  EXPECT_EQ(db->select("cells", "", "t").getSize(), 3);
  EXPECT_EQ(capture.records().size(), 5u);
  EXPECT_EQ(capture.records()[0].category, "RZDbManager");
}

TEST_F(RZDatabaseManagerTest, ColumnsIntersectAndReset) {
  ASSERT_EQ(db->addColumn("cells", "extra", "text"), 0);
  ASSERT_EQ(db->createTable("other", "(t text)"), 0);
  for (const char* name : {"a", "b", "c"})
    db->insertRow("cells", list({pair("t", RZValue(name)), pair("extra", RZValue("e"))}));
  for (const char* name : {"b", "c", "d"})
    db->insertRow("other", list({pair("t", RZValue(name))}));
  EXPECT_EQ(db->intersect("cells", "t", "extra=?", "other", "t", "t<>?", list({RZValue("e"), RZValue("c")})),
            list({list({RZValue("b")})}));
  EXPECT_EQ(db->dropTable("other"), 0);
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
  dir.write("plain", "x");
  EXPECT_THROW(RZDatabaseManager(dir.file("plain/db.sqlite"), false), RZError);
  EXPECT_THROW(RZDatabaseManager(dir.file("absent.sqlite"), true), RZError);
}

}  // namespace
