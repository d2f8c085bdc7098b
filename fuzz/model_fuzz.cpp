// Feeds arbitrary bytes to the model file's loader: the bytes become a file, which must either load
// or be refused with an RZError. A model that loads is matched in the exact, word-skipping,
// edit-distance and phonetic modes, and each answer is carried out as a host's loop does: the
// answer, then the scope update with the answering rule, then the scope cleared. Then every rule
// answers once the same way and writes a bounded number of its sentences, so that what the file
// handed to the model is used as well as read. The seed corpus holds small saved models. Concept
// walks are given up as soon as they may be, so that making them again is run too, and the
// word-skipping walk takes both its ways in turns from its first concept.
//
// Byte changes seldom give a file a shape that only a program changing its automata in memory
// writes, so the input's last two bytes also choose such a change of the loaded model, as a host
// writing damaged files would make: links given no element, links back to their own node
// relabelled, or links relabelled to elements of other kinds. The changed model is saved, and its
// file is loaded and used the same way.
#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgConcept.h"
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
#include "core/rules/ModelRule.h"
#include "core/rules/Rule.h"
#include "matching/FastMatcher.h"
#include "model/DialogModel.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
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

/// The changes of a loaded model before it is saved again, chosen by the input's last byte.
enum class Change { None, NoElement, SelfLinks, OtherKind, count };

/// The folder made once per process, memory-backed: the files are rewritten per input.
const std::string& folder() {
  static const std::string made = [] {
    char pattern[] = "/dev/shm/model_fuzz_XXXXXX";
    const std::string path = mkdtemp(pattern);
    // A damaged file may hold a data manager, whose long-term memory opens its files here.
    setenv("KU_USER_DATA_PATH", path.c_str(), 1);
    ku::log::setSink([](const ku::log::Record&) {});
    FastMatcher::setConceptWalkLimit(1);  // concept walks given up whenever they may be, and made again
    FastMatcher::setStepsAlone(0);  // every walk takes both ways in turns from the first concept where they differ
    return path;
  }();
  return made;
}

/// Elements of kinds that take no word, for relabelled links; made once, they outlive every model
/// that names them.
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

/// Matches in every mode, answers, and lists a few sentences of each rule.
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
}

/// The deterministic nodes of the model: those its rules registered (the compiled automata), then
/// those of the concepts their patterns name.
std::vector<DfaNode*> automatonNodes(DialogModel& model) {
  std::vector<DfaNode*> nodes;
  for (Rule* rule : model.getRules()) {
    const auto* modelRule = dynamic_cast<ModelRule*>(rule);
    if (!modelRule) continue;
    for (DfaNode* node : modelRule->getDfaNodes())
      if (node) nodes.push_back(node);
    if (!modelRule->getNfa()) continue;
    QList<NfaNode*> pattern;
    modelRule->getNfa()->getNodes(pattern);
    for (const NfaNode* node : pattern) {
      if (const auto* concept = dynamic_cast<const DlgConcept*>(node->getElement()))
        for (DfaNode* inner : concept->getDfa().getSortedNodes()) nodes.push_back(inner);
    }
  }
  return nodes;
}

/// What the links of the nodes may be relabelled with: the elements made here, then those of
/// the links themselves.
std::vector<DlgElement*> labels(const std::vector<DfaNode*>& nodes) {
  std::vector<DlgElement*> elements;
  for (const auto& made : madeElements()) elements.push_back(made.get());
  for (const DfaNode* node : nodes)
    for (const DfaLink& link : node->getLinks())
      if (link.getElement()) elements.push_back(link.getElement());
  return elements;
}

/// Changes the links of the nodes as `change` says: the link of number `link` (counted over the
/// nodes in order) is given no element or relabelled with the label of number `label`, or every
/// link back to its own node is relabelled so. Answers the element given (null for none).
DlgElement* changeLinks(const std::vector<DfaNode*>& nodes, Change change, unsigned link, unsigned label) {
  const std::vector<DlgElement*> elements = labels(nodes);
  DlgElement* element = change == Change::NoElement ? nullptr : elements[label % elements.size()];
  unsigned number = 0;
  for (DfaNode* node : nodes) {
    for (int i = 0; i < node->getLinkCount(); ++i, ++number) {
      const DfaLink& way = node->getLink(i);
      const bool changed = change == Change::SelfLinks ? way.getTarget() == node : number == link;
      if (changed) node->setLink(i, element, way.getTarget(), way.getEdge().getVariables());
    }
  }
  return element;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = folder() + "/model.bin";
  {
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const Change change = size < 3 ? Change::None : Change(data[size - 1] % unsigned(Change::count));
  const std::string changed = folder() + "/changed.bin";
  try {
    DialogModel model(path.c_str());
    useModel(model);
    if (change == Change::None) return 0;
    const DlgElement* label = changeLinks(automatonNodes(model), change, data[size - 2], data[size - 3]);
    // The walks must end over an automaton built in memory with any link relabelled; not with a
    // link without an element, nor with concepts that name one another in a cycle (which only
    // the reader refuses), nor in sentence listings, which are left to the models loaded again.
    if (label && !label->isConcept()) matchAll(model, false);
    model.save(changed.c_str());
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
