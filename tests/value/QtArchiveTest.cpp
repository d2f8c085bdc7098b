/*
 * Checks the Boost binary archive support for Qt types declared in value/QtArchive.h, using
 * roundTrip and saveToBytes from the test support header. Each round trip saves one value and
 * loads it into a target that already holds other data, so the tests show that loading replaces
 * contents. Two tests read the raw bytes back field by field to pin the wire layout of a null
 * QTime and of a QList. The Holder tests save a container, then a pointer into it, and check that
 * the loaded pointer lands on the loaded element rather than on a separate copy.
 */
#include "support/ArchiveRoundTrip.h"
#include "value/QtArchive.h"

#include <gtest/gtest.h>

namespace {

using rztest::roundTrip;

// The target starts as "previous" so every case shows loading overwrites it; a null QString loads
// as an empty one, and "ab", NUL, "cd" loads as "ab", so the saved text stops at the first NUL
// while accented and Japanese text survive unchanged.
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

// Every target is filled first, e.g. the vector with {9, 9, 9}, so that loading an empty vector
// must clear it and loading {"a", "b"} over {"old"} must not append.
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

  // The inner map saved under "frf" is empty, so an empty nested container must also come back as
  // an entry.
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
  // Loading a null QTime over the valid 23:59:59.999 must leave an invalid time.
  roundTrip(QTime(), loaded);
  EXPECT_FALSE(loaded.isValid());

  // The bytes of a null QTime are read back as four ints, each of which must be -1.
  std::istringstream in(rztest::saveToBytes(QTime()));
  boost::archive::binary_iarchive archive(in);
  int parts[4];
  for (int& part : parts) archive & part;
  for (int part : parts) EXPECT_EQ(part, -1);
}

TEST(QtArchive, ListIsCountThenElements) {
  // The saved QList{5, 6} must read back as the int count 2 followed by 5 and 6, with nothing
  // between them.
  std::istringstream in(rztest::saveToBytes(QList<int>{5, 6}));
  boost::archive::binary_iarchive archive(in);
  int count = 0, a = 0, b = 0;
  archive & count & a & b;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
}

// A class that the archive tracks: it is also saved through a pointer (Holder::pointer).
struct Tracked {
  int value = 0;
  template <class Archive>
  void serialize(Archive& ar, unsigned int) {
    ar & value;
  }
};

// A container of tracked elements and a pointer to one of them, saved after the container.
template <class Container>
struct Holder {
  Container elements;
  Tracked* pointer = nullptr;
  template <class Archive>
  void serialize(Archive& ar, unsigned int) {
    // The elements go first so that, when the pointer is saved, the archive has already seen the
    // object it points to and can store a reference to it; the pointer checks below depend on this
    // order.
    ar & elements;
    ar & pointer;
  }
};

/// Saves the holder where it stands (no copy moves the elements) and loads it into `loaded`.
template <class Container>
void saveAndLoad(Holder<Container>& saved, Holder<Container>& loaded) {
  // The inner scope ends the output archive before out.str() takes the bytes.
  std::ostringstream out;
  {
    boost::archive::binary_oarchive archive(out);
    archive & saved;
  }
  std::istringstream in(out.str());
  boost::archive::binary_iarchive archive(in);
  archive & loaded;
}

// Only QHash<int, Tracked> and QMap<int, Tracked> are keyed; for these, the test inserts by key
// and looks up with constFind instead of append and at.
template <class Container>
constexpr bool isKeyed = false;
template <>
constexpr bool isKeyed<QHash<int, Tracked>> = true;
template <>
constexpr bool isKeyed<QMap<int, Tracked>> = true;

/// The element of index (or key) i, where the container keeps it.
template <class Container>
Tracked* element(const Container& elements, int i) {
  // A keyed lookup dereferences constFind without an end check, so i must be a key that was
  // inserted; const_cast is needed because the container arrives const, but Holder::pointer is a
  // non-const Tracked*.
  if constexpr (isKeyed<Container>)
    return const_cast<Tracked*>(&*elements.constFind(i));
  else
    return const_cast<Tracked*>(&elements.at(i));
}

template <class Container>
class TrackedElements : public ::testing::Test {};

using TrackedContainers =
    ::testing::Types<QList<Tracked>, QVector<Tracked>, QHash<int, Tracked>, QMap<int, Tracked>>;
TYPED_TEST_SUITE(TrackedElements, TrackedContainers);

// Indices or keys 0, 1, 2 hold values 1, 2, 3, and the pointer targets index 1 (value 2); after
// loading, the pointer must equal the address of loaded element 1, not merely point to an equal
// value.
TYPED_TEST(TrackedElements, EachElementKeepsItsValueAndThePointerFindsIt) {
  Holder<TypeParam> saved;
  for (int i = 0; i < 3; ++i) {
    if constexpr (isKeyed<TypeParam>)
      saved.elements.insert(i, Tracked{i + 1});
    else
      saved.elements.append(Tracked{i + 1});
  }
  saved.pointer = element(saved.elements, 1);
  Holder<TypeParam> loaded;
  saveAndLoad(saved, loaded);
  // ASSERT stops the test here so that element() never indexes a container shorter than three.
  ASSERT_EQ(loaded.elements.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(element(loaded.elements, i)->value, i + 1) << i;
  EXPECT_EQ(loaded.pointer, element(loaded.elements, 1));
}

TEST(QtArchive, PairOfTrackedValuesKeepsBoth) {
  Holder<QPair<Tracked, Tracked>> saved;
  saved.elements = qMakePair(Tracked{1}, Tracked{2});
  // The pointer targets the pair's second member, so tracking must also work for members of a
  // QPair.
  saved.pointer = &saved.elements.second;
  Holder<QPair<Tracked, Tracked>> loaded;
  saveAndLoad(saved, loaded);
  EXPECT_EQ(loaded.elements.first.value, 1);
  EXPECT_EQ(loaded.elements.second.value, 2);
  EXPECT_EQ(loaded.pointer, &loaded.elements.second);
}

}  // namespace
