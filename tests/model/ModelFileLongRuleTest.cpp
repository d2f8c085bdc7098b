// The model file of very long rules: saving and loading need no more stack for a rule of 100,000
// words than for one of ten, so both run on a thread with a small stack, and the loaded model
// answers as the one saved.
#include "model/DialogModel.h"
#include "model/ModelFileFixture.h"

#include <algorithm>
#include <exception>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>

using namespace RZ::Dialog;
using rztest::Utterance;

namespace {

/// Runs `action` on a new thread whose stack is `bytes` long, and waits for it; an exception
/// thrown there is thrown again here.
template <class Action>
void runOnStack(std::size_t bytes, Action action) {
  struct Job {
    Action& action;
    std::exception_ptr failure;
    static void* run(void* self) {
      Job& job = *static_cast<Job*>(self);
      try {
        job.action();
      } catch (...) {
        job.failure = std::current_exception();
      }
      return nullptr;
    }
  } job{action, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, &Job::run, &job), 0);
  pthread_attr_destroy(&attributes);
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

/// The index-th of a list of distinct words made of letters only: "xa", "xb", ... "xba", ...
std::string word(int index) {
  std::string letters;
  do {
    letters.insert(letters.begin(), char('a' + index % 26));
    index /= 26;
  } while (index > 0);
  return "x" + letters;
}

/// The first `count` words, separated by blanks.
std::string words(int count) {
  std::string text;
  for (int index = 0; index < count; ++index) text += (index ? " " : "") + word(index);
  return text;
}

/// One long rule: its pattern before the words, and how many words.
struct LongRule {
  const char* name;
  const char* lead;
  int count;
};

class ModelFileLongRule : public ::testing::TestWithParam<LongRule> {
protected:
  rztest::TempDir folder;
};

TEST_P(ModelFileLongRule, SavesAndLoadsOnASmallStackAndAnswersAsBefore) {
  const LongRule& rule = GetParam();
  const std::string sentence = words(rule.count);
  const std::string script = "topic: ~long()\nlanguage: enu\nu:(" + std::string(rule.lead) + sentence + ") done\n";
  DialogModel original;
  rztest::loadScripts(original, folder, {{"long_enu.top", script}});
  const std::string shorter = words(rule.count - 1);
  const std::string prefixed = "well " + sentence;
  const std::vector<Utterance> utterances = {
      {"enu", sentence.c_str()}, {"enu", shorter.c_str()}, {"enu", prefixed.c_str()}};
  QStringList before;
  for (const Utterance& utterance : utterances) before << rztest::describeMatch(original, utterance);
  const auto matched = [](const QString& match) { return !match.startsWith("-1 "); };
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), matched)) << "the rule answers one of the utterances";

  const std::string file = folder.file("long.model");
  DialogModel loaded;
  runOnStack(std::size_t(1) << 20, [&] {
    original.save(file.c_str());
    loaded.load(file.c_str());
  });
  loaded.restoreRuntime(boost::shared_ptr<DataManager>(), ku::AnyObject(), ku::AnyObject());
  QStringList after;
  for (const Utterance& utterance : utterances) after << rztest::describeMatch(loaded, utterance);
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Rules, ModelFileLongRule,
                         ::testing::Values(LongRule{"thousand_words", "", 1000},
                                           LongRule{"hundred_thousand_words", "", 100000},
                                           LongRule{"thousand_words_after_a_wildcard", "* ", 1000}),
                         [](const ::testing::TestParamInfo<LongRule>& info) { return info.param.name; });

}  // namespace
