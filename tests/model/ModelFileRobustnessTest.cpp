// Damaged model files: the file of a small model cut at every byte, and a few thousand copies of
// it with one byte changed, each either load or end in an RZError; none may crash, hang or leak
// (the sanitizer build checks the last two). A model that does load must still answer. Files
// whose automata would send the answer or sentence walks round a cycle for ever are refused.
#include "core/automata/NFA.h"
#include "core/automata/NfaNodeSplit.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "model/DialogModel.h"
#include "model/ModelFileFixture.h"
#include "platform/Log.h"

#include <gtest/gtest.h>
#include <functional>
#include <random>

using namespace RZ::Dialog;

namespace {

/// Single-byte changes tried; their positions and values come from a fixed seed.
const int mutations = 3000;

class DamagedModelFile : public ::testing::Test {
protected:
  /// Thousands of loads and matches: their records are neither built nor written.
  void SetUp() override {
    previousLevel = ku::log::setLevel(ku::log::Level::Error);
    previousSink = ku::log::setSink([](const ku::log::Record&) {});
    DialogModel model;
    rztest::loadScripts(model, folder, {{"small_enu.top", rztest::smallScript}});
    model.save(folder.file("model.bin").c_str());
    bytes = rztest::fileBytes(folder.file("model.bin"));
    ASSERT_GT(bytes.size(), 100);
  }
  void TearDown() override {
    ku::log::setSink(previousSink);
    ku::log::setLevel(previousLevel);
  }

  /// Loads the bytes as a model file: true when it loads (and then answers), false on an RZError.
  bool loads(const QByteArray& content) {
    const std::string path = folder.file("damaged.bin");
    rztest::writeBytes(path, content);
    try {
      DialogModel model(path.c_str());
      QList<OutputCommand> answer;
      const boost::shared_ptr<MatchingResult> result = model.match("i like red", "enu", ModelKind::Standard, 0, 0.0f);
      if (!result->isEmpty()) model.getOutput(result, answer);
      return true;
    } catch (const RZError&) {
      return false;
    }
  }

  rztest::TempDir folder;
  rztest::ScopedEnv userData{"KU_USER_DATA_PATH", folder.path()};  // a damaged file may hold a data manager
  QByteArray bytes;
  ku::log::Level previousLevel;
  ku::log::Sink previousSink;
};

TEST_F(DamagedModelFile, EveryCutIsRefused) {
  for (int size = 0; size < bytes.size(); ++size) EXPECT_FALSE(loads(bytes.left(size))) << size;
  EXPECT_TRUE(loads(bytes));
}

TEST_F(DamagedModelFile, ChangedBytesLoadOrAreRefused) {
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> position(0, bytes.size() - 1);
  std::uniform_int_distribution<int> delta(1, 255);
  int refused = 0;
  for (int i = 0; i < mutations; ++i) {
    QByteArray changed = bytes;
    const int at = position(random);
    changed[at] = char(changed[at] + delta(random));
    if (!loads(changed)) ++refused;
  }
  EXPECT_GT(refused, 0);
}

/// The nodes of the automaton, in listing order.
QList<NfaNode*> nodesOf(const NFA& automaton) {
  QList<NfaNode*> nodes;
  automaton.getNodes(nodes);
  return nodes;
}

/// The first node of the list whose way out is `next`.
NfaNode* nodeBefore(const QList<NfaNode*>& nodes, const NfaNode* next) {
  for (NfaNode* node : nodes)
    if (node->getNextCount() == 1 && node->getNextAt(0) == next) return node;
  return nullptr;
}

/// The loop-back node of a wildcard's loop leads back to the wildcard's first node instead of its
/// split: the two nodes, each reached by the other, make a loop of two nodes for the sentences.
void loopPastTheSplit(ModelRule& rule) {
  const QList<NfaNode*> nodes = nodesOf(*rule.getNfa());
  for (NfaNode* node : nodes) {
    if (!node->isLoopBack()) continue;
    NfaNode* split = node->getNextAt(0);
    NfaNode* first = nullptr;
    for (NfaNode* other : nodes)
      if (other != node && other->getNextCount() == 1 && other->getNextAt(0) == split) first = other;
    ASSERT_NE(first, nullptr);
    node->setNext(first);
    return;
  }
  FAIL() << "no loop-back node";
}

/// The answer's end node is replaced by a split whose one branch is itself.
void answerEndsInASplitToItself(ModelRule& rule) {
  const QList<NfaNode*> nodes = nodesOf(*rule.getOutputNfa());
  NfaNode* end = nodes.back();
  ASSERT_TRUE(end->isTerminal());
  NfaNode* last = nodeBefore(nodes, end);
  ASSERT_NE(last, nullptr);
  auto* split = new NfaNodeSplit(end->getRuleId());
  split->addNext(split);
  last->setNext(split);
  delete end;
}

/// The third word of the pattern leads back to the first: three words in a cycle, none marked.
/// The nodes past it, no longer reached, are freed.
void wordsInACycle(ModelRule& rule) {
  const QList<NfaNode*> nodes = nodesOf(*rule.getNfa());
  ASSERT_FALSE(nodes[2]->isEpsilon());
  NfaNode* rest = nodes[2]->getNextAt(0);
  nodes[2]->setNext(nodes[0]);
  NFA::destroyFrom(rest);
}

/// Bytes at which the two files differ, counted to the shorter's end, plus their difference in size.
int differingBytes(const QByteArray& one, const QByteArray& other) {
  int count = std::abs(one.size() - other.size());
  for (int i = 0; i < std::min(one.size(), other.size()); ++i) count += one[i] != other[i];
  return count;
}

TEST(LoopingModelFile, AFileWhoseWalksWouldNeverEndIsRefused) {
  // A wildcard's loop and a three-word answer, whose automata are changed before the model is
  // saved: the file then holds what a damaged or crafted file could.
  const char* const script =
      "topic: ~loops()\n"
      "language: enu\n"
      "u:(my name is *) hello dear friend\n";
  const struct {
    const char* what;
    std::function<void(ModelRule&)> change;
    int bytesChanged;  // from the file of the unchanged model; 0 when not one byte
  } cases[] = {
      {"a wildcard's loop led back past its split", loopPastTheSplit, 1},
      {"an answer whose end node is a split leading to itself", answerEndsInASplitToItself, 0},
      {"words in a cycle that no loop-back node closes", wordsInACycle, 0},
  };
  const std::string refused = "input stream error-automaton cycle that no loop-back node closes";
  const ku::log::Sink previousSink = ku::log::setSink([](const ku::log::Record&) {});
  for (const auto& c : cases) {
    rztest::TempDir folder;
    DialogModel model;
    rztest::loadScripts(model, folder, {{"loops_enu.top", script}});
    ASSERT_EQ(model.getRules().size(), 1) << c.what;
    const std::string path = folder.file("model.bin");
    model.save(path.c_str());
    const QByteArray unchanged = rztest::fileBytes(path);
    c.change(*dynamic_cast<ModelRule*>(model.getRules().front()));
    model.save(path.c_str());
    if (c.bytesChanged > 0) {
      EXPECT_EQ(differingBytes(unchanged, rztest::fileBytes(path)), c.bytesChanged) << c.what;
    }
    EXPECT_EQ(rztest::errorOf([&] { DialogModel loaded(path.c_str()); }),
              "\tD-serialization::RZDialog\n\tCorrupted archive " + path + ": " + refused)
        << c.what;
  }
  ku::log::setSink(previousSink);
}

}  // namespace
