// Archive operators for the Qt value types that archived classes hold: QString, QStringList,
// QTime and the QList, QVector, QSet, QHash, QMap and QPair instances over archivable types.
// One free `operator&` per type serves both directions; the archive's is_saving / is_loading
// traits choose at compile time, and an archive that is neither is returned untouched.
// Leaf values go through the archive library's own forms: counts are 32-bit signed ints, a
// QString is the std::string of its UTF-8 bytes up to the first NUL, a QTime four ints. Texts read
// again share one copy (TextCache).
// Loading always replaces the container's contents; a count of zero or below reads nothing. A
// count larger than the archive's remaining budget (an archive that offers remainingBytes(), such
// as the model file's reader; any other archive is unbounded) throws an archive_exception before
// anything is allocated for it.
// Elements are written and read where the container keeps them (a hash value read aside is
// moved into place with reset_object_address), so the archive's object tracking sees each
// element at its own address: an element also reached through a pointer elsewhere is written
// once and its pointer comes back pointing at the loaded element.
#pragma once

#include "value/TextCache.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <algorithm>
#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace rzarchive {

template <class Archive>
constexpr bool isSaving() {
  return Archive::is_saving::value;
}
template <class Archive>
constexpr bool isLoading() {
  return Archive::is_loading::value;
}

template <class Archive, class = void>
struct HasBudget : std::false_type {};
template <class Archive>
struct HasBudget<Archive, std::void_t<decltype(std::declval<const Archive&>().remainingBytes())>>
    : std::true_type {};

/// The bytes the archive can still deliver; unbounded for an archive that cannot tell.
template <class Archive>
std::uint64_t remainingBudget(const Archive& ar) {
  if constexpr (HasBudget<Archive>::value)
    return ar.remainingBytes();
  else
    return std::numeric_limits<std::uint64_t>::max();
}

/// Reads a container's count; every element takes at least one byte, so a count beyond the
/// remaining budget cannot be genuine.
template <class Archive>
int loadCount(Archive& ar) {
  int count = 0;
  ar & count;
  if (count > 0 && static_cast<std::uint64_t>(count) > remainingBudget(ar))
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                            "count larger than the archive");
  return count;
}

/// Archives an int that later arithmetic or indexing relies on; loading refuses a value outside
/// [lowest, highest] (`what` names the value in the refusal).
template <class Archive>
void archiveInRange(Archive& ar, int& value, int lowest, int highest, const char* what) {
  ar & value;
  if (isLoading<Archive>() && (value < lowest || value > highest))
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error, what);
}

/// Refuses, when loading, a list of pointers that holds none where later code calls through
/// every one (`what` names the list in the refusal).
template <class Archive, class Pointers>
void refuseNone(const Pointers& pointers, const char* what) {
  if (isLoading<Archive>() && std::find(pointers.begin(), pointers.end(), nullptr) != pointers.end())
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error, what);
}

/// Writes a value from where it is stored; the archive only reads it.
template <class Archive, class T>
void saveInPlace(Archive& ar, const T& value) {
  ar & const_cast<T&>(value);
}

/// Writes the count, then each element of an indexed container.
template <class Archive, class Container>
void saveElements(Archive& ar, const Container& container) {
  int count = container.size();
  ar & count;
  for (int i = 0; i < count; ++i) saveInPlace(ar, container.at(i));
}

/// Reads the count, then each element into its place at the end of the emptied container. The
/// room is reserved first, so no element moves once read.
template <class Archive, class Container>
void loadElements(Archive& ar, Container& container) {
  container.clear();
  const int count = loadCount(ar);
  if (count <= 0) return;
  container.reserve(count);
  for (int i = 0; i < count; ++i) {
    container.append(typename Container::value_type{});
    ar & container.last();
  }
}

template <class Archive, class Container>
void saveEntries(Archive& ar, const Container& container) {
  int count = container.size();
  ar & count;
  for (auto it = container.constBegin(); it != container.constEnd(); ++it) {
    saveInPlace(ar, it.key());
    saveInPlace(ar, it.value());
  }
}

template <class Archive, class Container>
void loadEntries(Archive& ar, Container& container) {
  container.clear();
  const int count = loadCount(ar);
  for (int i = 0; i < count; ++i) {
    typename Container::key_type key{};
    typename Container::mapped_type value{};
    ar & key;
    ar & value;
    auto placed = container.insert(key, value);
    ar.reset_object_address(&placed.value(), &value);
  }
}

template <class Archive, class = void>
struct IsModelReader : std::false_type {};
template <class Archive>
struct IsModelReader<Archive, std::void_t<decltype(std::declval<Archive&>().abandon())>> : std::true_type {};

/// After loading, tells the model file's reader that `object` (null is no object), just read, is
/// freed by its owner; the reader refuses the file when another owner holds it. Any other archive
/// ignores it.
template <class Archive, class T>
void claimOwnership(Archive& ar, T* object) {
  if constexpr (IsModelReader<Archive>::value) ar.claimOwnership(object);
}

/// Tells the model file's reader that a record made `object` itself (whose class is T), so that
/// a load abandoned later deletes it. Any other archive ignores it.
template <class Archive, class T>
void noteMade(Archive& ar, T* object) {
  if constexpr (IsModelReader<Archive>::value) ar.noteMade(object);
}

/// Tells the model file's reader that a record made what `object` stands for, which `deleter`
/// frees if the load is abandoned or nothing claims `object`. Any other archive ignores it.
template <class Archive>
void noteMade(Archive& ar, const void* object, void (*deleter)(const void*)) {
  if constexpr (IsModelReader<Archive>::value) ar.noteMade(object, deleter);
}

/// Tells the model file's reader that shared pointers own `object` from now on. Any other archive
/// ignores it.
template <class Archive, class T>
void noteShared(Archive& ar, T* object) {
  if constexpr (IsModelReader<Archive>::value) ar.noteShared(object);
}

/// A list (QList or std::vector) of objects that the list owns through plain pointers, written as
/// the list of the objects themselves, each by `archiveOne` (by default as an object of the
/// archive). Loading notes each new object with the model file's reader, as made and owned, before
/// reading it, so that a failed read frees it.
template <class Archive, class List, class ArchiveOne>
void archiveOwnedElements(Archive& ar, List& list, ArchiveOne archiveOne) {
  using T = std::remove_pointer_t<typename List::value_type>;
  if constexpr (isSaving<Archive>()) {
    int count = static_cast<int>(list.size());
    ar & count;
    for (T* element : list) archiveOne(*element);
  } else if constexpr (isLoading<Archive>()) {
    const int count = loadCount(ar);
    for (int i = 0; i < count; ++i) {
      list.push_back(new T());
      noteMade(ar, list.back());
      claimOwnership(ar, list.back());
      archiveOne(*list.back());
    }
  }
}

template <class Archive, class List>
void archiveOwnedElements(Archive& ar, List& list) {
  archiveOwnedElements(ar, list, [&ar](auto& element) { ar & element; });
}

}  // namespace rzarchive

template <class Archive>
Archive& operator&(Archive& ar, QString& text) {
  if constexpr (rzarchive::isSaving<Archive>()) {
    const QByteArray bytes = text.toUtf8();
    std::string stored(bytes.constData(), qstrnlen(bytes.constData(), bytes.size()));
    ar & stored;
  } else if constexpr (rzarchive::isLoading<Archive>()) {
    static char key;  // the reader's texts read last, among its helpers (the library's take the key null)
    std::string stored;
    ar & stored;
    text = ar.template get_helper<RZ::Dialog::TextCache>(&key).text(stored);
  }
  return ar;
}

template <class Archive, class T>
Archive& operator&(Archive& ar, QList<T>& list) {
  if constexpr (rzarchive::isSaving<Archive>())
    rzarchive::saveElements(ar, list);
  else if constexpr (rzarchive::isLoading<Archive>())
    rzarchive::loadElements(ar, list);
  return ar;
}

template <class Archive>
Archive& operator&(Archive& ar, QStringList& list) {
  return ar & static_cast<QList<QString>&>(list);
}

template <class Archive, class T>
Archive& operator&(Archive& ar, QVector<T>& vector) {
  if constexpr (rzarchive::isSaving<Archive>())
    rzarchive::saveElements(ar, vector);
  else if constexpr (rzarchive::isLoading<Archive>())
    rzarchive::loadElements(ar, vector);
  return ar;
}

template <class Archive, class T>
Archive& operator&(Archive& ar, QSet<T>& set) {
  QList<T> elements;
  if constexpr (rzarchive::isSaving<Archive>())
    elements = set.values();
  ar & elements;
  if constexpr (rzarchive::isLoading<Archive>())
    set = QSet<T>(elements.begin(), elements.end());
  return ar;
}

template <class Archive, class K, class V>
Archive& operator&(Archive& ar, QHash<K, V>& hash) {
  if constexpr (rzarchive::isSaving<Archive>())
    rzarchive::saveEntries(ar, hash);
  else if constexpr (rzarchive::isLoading<Archive>())
    rzarchive::loadEntries(ar, hash);
  return ar;
}

template <class Archive, class K, class V>
Archive& operator&(Archive& ar, QMap<K, V>& map) {
  if constexpr (rzarchive::isSaving<Archive>())
    rzarchive::saveEntries(ar, map);
  else if constexpr (rzarchive::isLoading<Archive>())
    rzarchive::loadEntries(ar, map);
  return ar;
}

template <class Archive, class A, class B>
Archive& operator&(Archive& ar, QPair<A, B>& pair) {
  ar & pair.first;
  ar & pair.second;
  return ar;
}

template <class Archive>
Archive& operator&(Archive& ar, QTime& time) {
  int hour = time.isValid() ? time.hour() : -1;
  int minute = time.isValid() ? time.minute() : -1;
  int second = time.isValid() ? time.second() : -1;
  int millisecond = time.isValid() ? time.msec() : -1;
  ar & hour;
  ar & minute;
  ar & second;
  ar & millisecond;
  if constexpr (rzarchive::isLoading<Archive>()) {
    time = QTime();
    time.setHMS(hour, minute, second, millisecond);
  }
  return ar;
}
