// The model file's reader: lengths and counts beyond the end of the stream, class keys and class
// ids that name no suitable class, and damaged archives fail with the library's exception; sound
// archives read back what was written; an abandoned load deletes every object it made, once.
#include "value/ModelArchive.h"

#include "value/AbandonedLoad.h"
#include "value/QtArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/void_cast.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace archivetest {

struct Shape {
  virtual ~Shape() = default;
  virtual int sides() const = 0;
  int id = 0;
};

struct Square : Shape {
  int sides() const override { return 4; }
  int length = 0;
};

struct Label {
  virtual ~Label() = default;
  std::string text;
};

/// The nodes alive, for the tests of abandoned loads.
int livingNodes = 0;

/// Owns its child through a plain pointer, as the model's owners do, and shares a partner: it
/// frees the child unless an abandoned load is being undone.
struct Node {
  Node() { ++livingNodes; }
  ~Node() {
    --livingNodes;
    if (!RZ::Dialog::AbandonedLoad::underway()) delete child;
  }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  int value = 0;
  Node* child = nullptr;
  boost::shared_ptr<Node> partner;
};

template <class Archive>
void serialize(Archive& ar, Node& node, const unsigned int) {
  ar & node.value & node.child & node.partner;
}

template <class Archive>
void serialize(Archive& ar, Square& square, const unsigned int) {
  boost::serialization::void_cast_register<Square, Shape>();
  ar & square.id & square.length;
}

template <class Archive>
void serialize(Archive& ar, Label& label, const unsigned int) {
  ar & label.text;
}

}  // namespace archivetest

BOOST_SERIALIZATION_ASSUME_ABSTRACT(archivetest::Shape)
BOOST_CLASS_EXPORT_GUID(archivetest::Square, "archivetest::Square")
BOOST_CLASS_EXPORT_GUID(archivetest::Label, "archivetest::Label")

namespace {

using archivetest::Label;
using archivetest::livingNodes;
using archivetest::Node;
using archivetest::Shape;
using archivetest::Square;
using boost::archive::archive_exception;
using RZ::Dialog::ModelIArchive;
using RZ::Dialog::ModelOArchive;

/// The archive bytes of `values`, written in order.
template <class... T>
std::string save(T... values) {
  std::ostringstream out;
  {
    ModelOArchive archive(out);
    (archive & ... & values);
  }
  return out.str();
}

/// The bytes of an archive header followed by raw `record` bytes.
std::string headerThen(const std::string& record) {
  std::ostringstream out;
  { ModelOArchive archive(out); }
  return out.str() + record;
}

std::string littleEndian(std::uint64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return bytes;
}

/// Loads `values` from `bytes`, abandoning the load when it fails; answers the exception's code,
/// or no_exception on success.
template <class... T>
archive_exception::exception_code loadCode(const std::string& bytes, T&... values) {
  std::istringstream in(bytes);
  std::unique_ptr<ModelIArchive> archive;
  try {
    archive = std::make_unique<ModelIArchive>(in);
    (*archive & ... & values);
  } catch (const archive_exception& e) {
    if (archive) archive->abandon();
    return e.code;
  }
  return archive_exception::no_exception;
}

TEST(ModelArchive, SoundArchiveReadsBackWhatWasWritten) {
  const QString text = QString::fromUtf8("héllo ひらがな");
  const QList<int> numbers{1, 2, 3};
  const std::vector<std::string> words{"a", "bc"};
  const std::map<int, std::vector<std::string>> index{{4, {"x"}}, {9, {}}};
  const QString cut = QString("ab") + QChar(0) + QString("cd");
  std::istringstream in(save(text, numbers, words, index, cut));
  ModelIArchive archive(in);
  QString loadedText;
  QString loadedCut;
  QList<int> loadedNumbers;
  std::vector<std::string> loadedWords;
  std::map<int, std::vector<std::string>> loadedIndex;
  archive & loadedText & loadedNumbers & loadedWords & loadedIndex & loadedCut;
  EXPECT_EQ(loadedText, text);
  EXPECT_EQ(loadedNumbers, numbers);
  EXPECT_EQ(loadedWords, words);
  EXPECT_EQ(loadedIndex, index);
  EXPECT_EQ(loadedCut, "ab");  // saved up to the U+0000
  EXPECT_EQ(archive.remainingBytes(), 0u);
}

TEST(ModelArchive, LengthsAndCountsBeyondTheStreamFailBeforeAllocating) {
  const std::uint64_t huge = std::uint64_t(1) << 40;
  std::string text;
  EXPECT_EQ(loadCode(headerThen(littleEndian(huge, 8) + "abc"), text), archive_exception::input_stream_error);
  // A length that exactly fits is read.
  EXPECT_EQ(loadCode(headerThen(littleEndian(3, 8) + "abc"), text), archive_exception::no_exception);
  EXPECT_EQ(text, "abc");

  std::vector<int> vector;
  EXPECT_EQ(loadCode(headerThen(littleEndian(huge, 8) + littleEndian(0, 4)), vector),
            archive_exception::input_stream_error);
  QList<QString> list;
  EXPECT_EQ(loadCode(headerThen(littleEndian(0x7fffffff, 4) + littleEndian(0, 8)), list),
            archive_exception::input_stream_error);
  QHash<int, int> hash;
  EXPECT_EQ(loadCode(headerThen(littleEndian(1000, 4) + littleEndian(1, 4)), hash),
            archive_exception::input_stream_error);
}

TEST(ModelArchive, BoolsAreZeroOrOne) {
  for (int byte : {0, 1, 2, 0x80}) {
    bool flag = false;
    EXPECT_EQ(loadCode(headerThen(std::string(1, static_cast<char>(byte))), flag),
              byte <= 1 ? archive_exception::no_exception : archive_exception::input_stream_error);
    EXPECT_EQ(flag, byte == 1);
  }
}

TEST(ModelArchive, AnObjectClaimedByTwoOwnersIsRefused) {
  int object = 0;
  int other = 0;
  int* none = nullptr;
  const struct {
    std::vector<int*> claims;
    bool refused;
  } cases[] = {
      {{&object, none, none, &other}, false},  // null is no object: never a second claim
      {{&object, &other, &object}, true},
  };
  for (const auto& c : cases) {
    std::istringstream in(headerThen(""));
    ModelIArchive archive(in);
    for (int* claimed : c.claims) rzarchive::claimOwnership(archive, claimed);
    if (c.refused)
      EXPECT_THROW(archive.takeUnowned(), archive_exception);
    else
      EXPECT_NO_THROW(archive.takeUnowned());
  }
}

TEST(ModelArchive, DerivedObjectLoadsThroughItsBasePointer) {
  Square square;
  square.id = 7;
  square.length = 3;
  Shape* saved = &square;
  Shape* loaded = nullptr;
  ASSERT_EQ(loadCode(save(saved, saved), loaded), archive_exception::no_exception);
  std::unique_ptr<Shape> owner(loaded);
  ASSERT_NE(dynamic_cast<Square*>(loaded), nullptr);
  EXPECT_EQ(loaded->id, 7);
  EXPECT_EQ(static_cast<Square*>(loaded)->length, 3);
}

/// The archive of a Shape pointer to a Square with its class key replaced by `key` (same length).
std::string withKey(const std::string& key) {
  Square square;
  Shape* saved = &square;
  std::string bytes = save(saved);
  const std::string original = "archivetest::Square";
  const auto at = bytes.find(original);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(key.size(), original.size());
  bytes.replace(at, key.size(), key);
  return bytes;
}

TEST(ModelArchive, ClassKeysMustNameASuitableClass) {
  const struct {
    const char* key;  // 19 characters, the length of the saved key
    archive_exception::exception_code code;
  } cases[] = {
      {"archivetest::Square", archive_exception::no_exception},
      {"archivetest::Nobody", archive_exception::unregistered_class},
      // Registered, but no Shape: refused before anything is created.
      {"archivetest::Label\0", archive_exception::unregistered_cast},
  };
  for (const auto& c : cases) {
    Shape* loaded = nullptr;
    EXPECT_EQ(loadCode(withKey(std::string(c.key, 19)), loaded), c.code) << c.key;
    if (c.code != archive_exception::no_exception) {
      EXPECT_EQ(loaded, nullptr);
    }
    delete loaded;
  }
}

TEST(ModelArchive, ClassIdsOutOfRangeAreRefused) {
  Square square;
  Shape* saved = &square;
  const std::string bytes = save(saved);
  // The class id precedes the key's length (8 bytes) and the key.
  const auto at = bytes.find("archivetest::Square") - 8 - 2;
  for (int id : {-7, 1, 2, 500}) {
    std::string damaged = bytes;
    damaged.replace(at, 2, littleEndian(static_cast<std::uint16_t>(id), 2));
    Shape* loaded = nullptr;
    EXPECT_EQ(loadCode(damaged, loaded), archive_exception::unregistered_class) << id;
    delete loaded;
  }
}

TEST(ModelArchive, EveryCutAndEveryByteChangeFailsCleanlyOrLoads) {
  Square first;
  first.id = 1;
  Square second;
  second.id = 2;
  std::vector<Shape*> saved{&first, &second, &first};
  const std::string bytes = save(saved, QStringList{"a", "b"});
  auto tryLoad = [](const std::string& data) {
    std::vector<Shape*> loaded;
    QStringList texts;
    if (loadCode(data, loaded, texts) != archive_exception::no_exception) return;
    // Shared objects come back shared; each is freed once.
    std::sort(loaded.begin(), loaded.end());
    loaded.erase(std::unique(loaded.begin(), loaded.end()), loaded.end());
    for (Shape* shape : loaded) delete shape;
  };
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) tryLoad(bytes.substr(0, cut));
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (int delta : {1, 0x80, 0xff}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] + delta);
      tryLoad(damaged);
    }
  }
}

TEST(ModelArchive, AnAbandonedLoadDeletesEachObjectMadeOnce) {
  // A chain of two nodes and a node that is its own child (its destructor would walk into itself),
  // both sharing a partner that has a child, then a number.
  auto* chain = new Node();
  chain->value = 1;
  chain->child = new Node();
  chain->partner.reset(new Node());
  chain->partner->child = new Node();
  auto* loop = new Node();
  loop->child = loop;
  loop->partner = chain->partner;
  const std::string bytes = save(chain, loop, 7);
  loop->child = nullptr;
  delete loop;
  delete chain;
  ASSERT_EQ(livingNodes, 0);

  int loads = 0;
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    Node* readChain = nullptr;
    Node* readLoop = nullptr;
    int number = 0;
    if (loadCode(bytes.substr(0, cut), readChain, readLoop, number) == archive_exception::no_exception) {
      ++loads;
      EXPECT_EQ(readLoop->child, readLoop);
      EXPECT_EQ(readLoop->partner, readChain->partner);
      EXPECT_EQ(number, 7);
      readLoop->child = nullptr;
      delete readLoop;
      delete readChain;
    }
    EXPECT_EQ(livingNodes, 0) << "cut at " << cut;
  }
  EXPECT_EQ(loads, 1);
}

TEST(ModelArchive, ObjectsNoOwnerFreesAreHandedOverAndOneClaimedAndSharedIsRefused) {
  auto* saved = new Node();
  saved->child = new Node();
  saved->partner.reset(new Node());
  const std::string bytes = save(saved);
  delete saved;

  for (const bool claimShared : {false, true}) {
    std::shared_ptr<void> strays;
    {
      std::istringstream in(bytes);
      ModelIArchive archive(in);
      Node* read = nullptr;
      archive & read;
      rzarchive::claimOwnership(archive, read);
      read->child = nullptr;  // no owner claims the child: the reader hands it over
      if (claimShared) {
        rzarchive::claimOwnership(archive, read->partner.get());
        EXPECT_THROW(archive.takeUnowned(), archive_exception);
        archive.abandon();
      } else {
        strays = archive.takeUnowned();
        delete read;
      }
    }
    EXPECT_EQ(livingNodes, claimShared ? 0 : 1);
    strays.reset();
    EXPECT_EQ(livingNodes, 0);
  }
}

}  // namespace
