// Feeds arbitrary bytes to the model file's loader: the bytes become a file, which must either load
// or be refused with an RZError. A model that loads is matched in the exact, word-skipping,
// edit-distance and phonetic modes, and each answer is carried out as a host's loop does: the
// answer, then the scope update with the answering rule, then the scope cleared. Then every rule
// answers once the same way and writes a bounded number of its sentences, so that what the file
// handed to the model is used as well as read. The seed corpus holds small saved models. Concept
// walks are given up as soon as they may be, so that making them again is run too, and the
// word-skipping walk takes both its ways in turns from its first concept.
//
// Byte changes seldom give a file a shape that only a program changing a model in memory writes,
// so the input's last fifteen bytes also choose up to three such changes of the loaded model, as a
// host writing damaged files would make, five bytes each (ModelSlots.h): one pointer among all
// those the model's records hold set to none or to another object met behind a pointer of its
// type (a tree, a builder, a rule's automaton, a node's way out, a link's target, or any element
// of the model of the class the slot holds); one list of pointers (an automaton's open ends, a
// split node's branches, a call's arguments, ...) shortened or grown; or one number (a function
// id, a count, a level, a flag) set to a value that breaks it. Shapes that two coordinated changes
// make, such as a node cut and listed as an open end, or a call whose id and arguments disagree,
// are within reach. The changed model is saved, changed back, and its file is loaded and used the
// same way. A model file loads with bytes after its end, so half of the mutations only write new
// choice bytes, after the file or over its last fifteen: byte changes within a file seldom leave
// it loadable, while these try the same model with other changes each time.
//
// Using a model also loads a topic into it, writes the sentence file of each of its topics as the
// command-line tool does, and answers once more.
#include "ModelSlots.h"
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgEmpty.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/DlgGoto.h"
#include "core/elements/DlgPriority.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/DlgPunctuation.h"
#include "core/elements/DlgWiki.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/Rule.h"
#include "core/rules/RuleTree.h"
#include "matching/FastMatcher.h"
#include "model/DialogModel.h"
#include "parser/DialogParser.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <QHash>
#include <QSet>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace RZ::Dialog;

/// Sentences written per rule: enough to walk every kind of path, few enough for a large rule.
const int sentencesPerRule = 20;
/// The matching modes tried: exact, words skipped, edit distance, phonetic.
const int matchingModes[] = {0, 1, 2, 4};
/// The edit-distance matcher's threshold: an utterance a little off still matches.
const float threshold = 0.5f;
/// The bytes that choose one change of a model: the change, two of the slot's number, two of the
/// replacement's or value's.
const std::size_t changeBytes = 5;
/// The changes an input makes at most.
const std::size_t changesMade = 3;
/// The bytes at the end of an input that choose the changes of its model.
const std::size_t choiceBytes = changeBytes * changesMade;
/// The topic loaded into every model used: a concept, a rule naming it with an assignment, a
/// random choice and a call of a function of its own.
const char* const addedTopic =
    "topic: ~fuzz_added()\n"
    "language: enu\n"
    "concept:(fuzz_colour) [red blue]\n"
    "def: fuzz_say($x) say $x\n"
    "u:(i like ~fuzz_colour) ok $fuzz=x ^rand[one two] ^fuzz_say(it)\n";

/// The folder made once per process, memory-backed: the files are rewritten per input.
const std::string& folder() {
  static const std::string made = [] {
    char pattern[] = "/dev/shm/model_fuzz_XXXXXX";
    const std::string path = mkdtemp(pattern);
    // A damaged file may hold a data manager, whose long-term memory opens its files here.
    setenv("KU_USER_DATA_PATH", path.c_str(), 1);
    ku::log::setSink([](const ku::log::Record&) {});
    qSetGlobalQHashSeed(0);  // tables walked in one order in every run, so that an input names one slot
    FastMatcher::setConceptWalkLimit(1);  // concept walks given up whenever they may be, and made again
    FastMatcher::setStepsAlone(0);  // every walk takes both ways in turns from the first concept where they differ
    return path;
  }();
  return made;
}

/// The instructions of the added topic, parsed once.
const QList<Instruction>& addedInstructions() {
  static const QList<Instruction> instructions = [] {
    const std::string path = folder() + "/fuzz_added_enu.top";
    std::ofstream(path) << addedTopic;
    DialogParser parser;
    QList<Instruction> parsed;
    QList<Error> errors;
    QStringList includes;
    if (!parser.parse(QString::fromStdString(path), parsed, errors, includes) || !errors.isEmpty()) std::abort();
    return parsed;
  }();
  return instructions;
}

/// Elements of kinds that take no word, offered besides the model's own when a slot holding an
/// element is changed; made once, they outlive every model that names them.
const std::vector<std::unique_ptr<DlgElement>>& madeElements() {
  static const std::vector<std::unique_ptr<DlgElement>> made = [] {
    std::vector<std::unique_ptr<DlgElement>> elements;
    elements.emplace_back(new DlgExact());
    elements.emplace_back(new DlgPriority());
    elements.emplace_back(new DlgFunction("f", ItemType::None, "fuzz"));
    elements.emplace_back(new DlgFunctor("f", nullptr, {}));
    elements.emplace_back(new DlgAffectation("fuzz", 0, nullptr, ""));
    elements.emplace_back(new DlgProperty(PropertyMode::Random));
    elements.emplace_back(new DlgGoto(ItemType::GotoRandom, "enu", "fuzz", nullptr, nullptr));
    elements.emplace_back(new DlgWiki("fuzz", nullptr, "enu"));
    elements.emplace_back(new DlgEmpty(""));
    elements.emplace_back(new DlgPunctuation(","));
    return elements;
  }();
  return made;
}

/// After a rule answered: the scope moved to that rule, then cleared again.
void followAnswer(DialogModel& model, int id) {
  model.updateScope(id);
  model.clearScope();
}

/// Matches the utterance in every mode; answers the last result.
boost::shared_ptr<MatchingResult> matchAll(DialogModel& model, bool answer) {
  boost::shared_ptr<MatchingResult> result;
  for (const int mode : matchingModes) {
    result = model.match("i like red", "enu", ModelKind::Standard, mode, threshold);
    if (result->isEmpty() || !answer) continue;
    QList<OutputCommand> output;
    model.getOutput(result, output);
    followAnswer(model, result->getRuleId());
  }
  return result;
}

/// Loads the added topic, writes the sentence file of every topic of the model's languages, as
/// the command-line tool does, and answers again.
void addTopicAndList(DialogModel& model) {
  try {
    model.loadTopic(addedInstructions())->activateAll();
  } catch (const RZError&) {
  }
  QSet<QString> languages{"enu"};
  for (const Rule* rule : model.getRules()) languages.insert(rule->getLanguage());
  const QString sentences = QString::fromStdString(folder() + "/sentences.slm");
  for (const QString& language : languages)
    for (const boost::shared_ptr<RuleTree>& tree : model.getTopics(language))
      model.generateSentences(sentences, tree, sentencesPerRule);
  matchAll(model, true);
}

/// Matches in every mode, answers, lists a few sentences of each rule, then adds a topic and
/// lists the sentence files.
void useModel(DialogModel& model) {
  model.setPhoneticMatching(true);
  const boost::shared_ptr<MatchingResult> result = matchAll(model, true);
  for (Rule* rule : model.getRules()) {
    QList<OutputCommand> answer;
    model.getOutputOfRule(result, rule->getId(), answer);
    followAnswer(model, rule->getId());
    QStringList sentences;
    rule->generateSentences(sentences, sentencesPerRule);
  }
  addTopicAndList(model);
}

/// A model with up to three slots changed, changed back when it goes.
class ChangedModel {
public:
  /// Changes the model as each `changeBytes` of `choice` say (see ModelSlots::change): the change,
  /// then the slot's number and the pick, two bytes each.
  ChangedModel(DialogModel& model, const std::uint8_t* choice) : model(model) {
    for (std::size_t i = 0; i < changesMade; ++i, choice += changeBytes) {
      SlotTargets found;
      for (const auto& element : madeElements()) found.elements.push_back(element.get());
      const SlotCounts counts = ModelSlots::survey(model, found);
      const SlotChange change = SlotChange(choice[4] % unsigned(SlotChange::count));
      std::shared_ptr<ModelSlots> made =
          ModelSlots::change(model, found, counts, change, std::size_t(choice[3]) | std::size_t(choice[2]) << 8,
                             std::size_t(choice[1]) | std::size_t(choice[0]) << 8);
      if (made) changes.push_back(std::move(made));
    }
  }
  ~ChangedModel() {
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) ModelSlots::undo(model, **change);
  }
  ChangedModel(const ChangedModel&) = delete;
  ChangedModel& operator=(const ChangedModel&) = delete;

  /// True when a slot was changed.
  bool isChanged() const { return !changes.empty(); }
  /// True when every change relabelled a deterministic link with an element other than a concept.
  bool onlyRelabelsLinks() const {
    for (const auto& change : changes) {
      const DlgElement* label = change->relabelledLink();
      if (!label || label->isConcept()) return false;
    }
    return true;
  }

private:
  DialogModel& model;                                // the model changed
  std::vector<std::shared_ptr<ModelSlots>> changes;  // the changes made, in order
};

/// Saves the model at `path` with the chosen slots changed; false when nothing changed.
bool saveChanged(DialogModel& model, const std::uint8_t* choice, const std::string& path) {
  const ChangedModel changed(model, choice);
  if (!changed.isChanged()) return false;
  // The walks must end over an automaton built in memory with any link relabelled; not with a
  // link without an element, nor with concepts that name one another in a cycle (which only
  // the reader refuses), nor with any other change, which only the reader judges.
  if (changed.onlyRelabelsLinks()) matchAll(model, false);
  model.save(path.c_str());
  return true;
}

}  // namespace

/// libFuzzer's own mutations; absent from the corpus replay, which mutates nothing.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize)
    __attribute__((weak));

/// Half the time libFuzzer's own mutation; otherwise new choice bytes, appended or written over the
/// last ones: over them, half the time those of one change alone, so that the other changes that
/// made a shape stay with it.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand random(seed);
  const bool append = size < choiceBytes || random() % 2 == 0;
  if (random() % 2 == 0 || (append && size + choiceBytes > maxSize)) return LLVMFuzzerMutate(data, size, maxSize);
  const std::size_t at = append ? size : size - choiceBytes;
  std::size_t from = 0;
  std::size_t to = choiceBytes;
  if (!append && random() % 2 == 0) {
    from = changeBytes * (random() % changesMade);
    to = from + changeBytes;
  }
  for (std::size_t i = from; i < to; ++i) data[at + i] = std::uint8_t(random());
  return at + choiceBytes;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = folder() + "/model.bin";
  {
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string changed = folder() + "/changed.bin";
  try {
    DialogModel model(path.c_str());
    useModel(model);
    if (size <= choiceBytes || !saveChanged(model, data + size - choiceBytes, changed)) return 0;
  } catch (const RZError&) {
    return 0;
  }
  try {
    DialogModel model(changed.c_str());
    useModel(model);
  } catch (const RZError&) {
  }
  return 0;
}
