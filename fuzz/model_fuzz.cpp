// Feeds arbitrary bytes to the model file's loader: the bytes become a file, which must either load
// or be refused with an RZError. A model that loads is matched in the exact, word-skipping,
// edit-distance and phonetic modes, and each answer is carried out as a host's loop does: the
// answer, then the scope update with the answering rule, then the scope cleared. Then every rule
// answers once the same way and writes a bounded number of its sentences, so that what the file
// handed to the model is used as well as read. The seed corpus holds small saved models. Concept
// walks are given up as soon as they may be, so that making them again is run too.
#include "core/rules/MatchingResult.h"
#include "core/rules/Rule.h"
#include "matching/FastMatcher.h"
#include "model/DialogModel.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace RZ::Dialog;

/// Sentences written per rule: enough to walk every kind of path, few enough for a large rule.
const int sentencesPerRule = 20;
/// The matching modes tried: exact, words skipped, edit distance, phonetic.
const int matchingModes[] = {0, 1, 2, 4};
/// The edit-distance matcher's threshold: an utterance a little off still matches.
const float threshold = 0.5f;

/// The file the input is written to, in a folder made once per process.
const std::string& modelPath() {
  static const std::string path = [] {
    char pattern[] = "/dev/shm/model_fuzz_XXXXXX";  // memory-backed: the file is rewritten per input
    const std::string folder = mkdtemp(pattern);
    // A damaged file may hold a data manager, whose long-term memory opens its files here.
    setenv("KU_USER_DATA_PATH", folder.c_str(), 1);
    ku::log::setSink([](const ku::log::Record&) {});
    FastMatcher::setConceptWalkLimit(1);  // concept walks given up whenever they may be, and made again
    return folder + "/model.bin";
  }();
  return path;
}

/// After a rule answered: the scope moved to that rule, then cleared again.
void followAnswer(DialogModel& model, int id) {
  model.updateScope(id);
  model.clearScope();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(modelPath(), std::ios::trunc | std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    DialogModel model(modelPath().c_str());
    model.setPhoneticMatching(true);
    boost::shared_ptr<MatchingResult> result;
    for (const int mode : matchingModes) {
      result = model.match("i like red", "enu", ModelKind::Standard, mode, threshold);
      if (result->isEmpty()) continue;
      QList<OutputCommand> answer;
      model.getOutput(result, answer);
      followAnswer(model, result->getRuleId());
    }
    for (Rule* rule : model.getRules()) {
      QList<OutputCommand> answer;
      model.getOutputOfRule(result, rule->getId(), answer);
      followAnswer(model, rule->getId());
      QStringList sentences;
      rule->generateSentences(sentences, sentencesPerRule);
    }
  } catch (const RZError&) {
  }
  return 0;
}
