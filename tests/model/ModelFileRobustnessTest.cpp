// Damaged model files: the file of a small model cut at every byte, and a few thousand copies of
// it with one byte changed, each either load or end in an RZError; none may crash, hang or leak
// (the sanitizer build checks the last two). A model that does load must still answer.
#include "core/rules/MatchingResult.h"
#include "model/DialogModel.h"
#include "model/ModelFileFixture.h"
#include "platform/Log.h"

#include <gtest/gtest.h>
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

}  // namespace
