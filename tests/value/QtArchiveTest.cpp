#include "support/ArchiveRoundTrip.h"
#include "value/QtArchive.h"

#include <gtest/gtest.h>

namespace {

using rztest::roundTrip;

TEST(QtArchive, StringsAreCutAtNulAndKeepNonAscii) {
  const struct {
    QString saved;
    QString loaded;
  } cases[] = {
      {QString(), QString("")},
      {QString("ab") + QChar(0) + QString("cd"), QString("ab")},
      {QString::fromUtf8("Élan garçon"), QString::fromUtf8("Élan garçon")},
      {QString::fromUtf8("こんにちは カタカナ"), QString::fromUtf8("こんにちは カタカナ")},
  };
  for (const auto& c : cases) {
    QString loaded("previous");
    roundTrip(c.saved, loaded);
    EXPECT_EQ(loaded, c.loaded);
  }
}

TEST(QtArchive, LoadingReplacesNonEmptyContainers) {
  QStringList list{"old"};
  roundTrip(QStringList{"a", "b"}, list);
  EXPECT_EQ(list, (QStringList{"a", "b"}));

  QVector<int> vector{9, 9, 9};
  roundTrip(QVector<int>(), vector);
  EXPECT_TRUE(vector.isEmpty());

  QSet<int> set{7};
  roundTrip(QSet<int>{1, 2, 3}, set);
  EXPECT_EQ(set, (QSet<int>{1, 2, 3}));

  QHash<QString, int> hash{{"z", 0}};
  roundTrip(QHash<QString, int>{{"a", 1}, {"b", 2}}, hash);
  EXPECT_EQ(hash, (QHash<QString, int>{{"a", 1}, {"b", 2}}));

  QMap<QString, QMap<QString, QString>> map{{"x", {}}};
  const QMap<QString, QMap<QString, QString>> saved{{"enu", {{"hello", "bonjour"}}}, {"frf", {}}};
  roundTrip(saved, map);
  EXPECT_EQ(map, saved);

  QPair<int, QString> pair(0, "");
  roundTrip(qMakePair(4, QString("four")), pair);
  EXPECT_EQ(pair, qMakePair(4, QString("four")));
}

TEST(QtArchive, TimesRoundTripAndNullTimeIsFourMinusOnes) {
  QTime loaded(1, 2, 3);
  roundTrip(QTime(23, 59, 59, 999), loaded);
  EXPECT_EQ(loaded, QTime(23, 59, 59, 999));
  roundTrip(QTime(), loaded);
  EXPECT_FALSE(loaded.isValid());

  std::istringstream in(rztest::saveToBytes(QTime()));
  boost::archive::binary_iarchive archive(in);
  int parts[4];
  for (int& part : parts) archive & part;
  for (int part : parts) EXPECT_EQ(part, -1);
}

TEST(QtArchive, ListIsCountThenElements) {
  std::istringstream in(rztest::saveToBytes(QList<int>{5, 6}));
  boost::archive::binary_iarchive archive(in);
  int count = 0, a = 0, b = 0;
  archive & count & a & b;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
}

}  // namespace
