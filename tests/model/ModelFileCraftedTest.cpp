// Crafted model files: each a small model saved after a change no script can make, or its file
// with one number replaced, that a host loading a file it did not write must see refused rather
// than hang, crash or overflow. Concepts whose automata name one another in a cycle, sub-rules in
// a cycle or deeper than their levels, records nested past any model the program writes, counts
// out of their range or unlike what they count, automaton links or rule lists holding none where
// an element or a rule belongs, links back to their own node whose element may take no word;
// calls whose arguments name the call itself, answer nodes without a way out, topic trees and
// automaton builders saved as none, and a word table holding a concept. Every such file fails to
// load with the model file's own error, which says what was wrong, and the model that asked to
// load it answers as before.
#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/DlgGoto.h"
#include "core/elements/DlgPriority.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/DlgWiki.h"
#include "core/elements/DlgWord.h"
#include "core/rules/ModelRule.h"
#include "model/DialogModel.h"
#include "model/DialogModelArchive.h"
#include "model/DialogModelPrivate.h"
#include "model/ModelFileFixture.h"
#include "platform/Log.h"

#include <gtest/gtest.h>
#include <QtEndian>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace RZ::Dialog;

namespace {

/// An archive of no bytes: its serialize functions hand the crafted rows the members a model
/// file's records hold, which the rows then change as a damaged file would have them.
struct Reach {
  DialogModelPrivate* part = nullptr;                             // the model's private part
  std::vector<NfaInstantiator*>* arguments = nullptr;             // a call's arguments
  DlgElement** label = nullptr;                                   // a node's label
  QHash<QString, QHash<QString, DlgElement*>>* words = nullptr;  // the element manager's word table
  QHash<ElementKind, QHash<QString, DlgElement*>>* kinds = nullptr;  // its tables of one kind each
  boost::shared_ptr<NfaBuilder>* nfaBuilder = nullptr;            // the model builder's automaton builder
};

}  // namespace

namespace RZ {
namespace Dialog {
template <>
void serialize<Reach>(Reach& reach, DialogModel& model, const unsigned int) {
  reach.part = model.d.get();
}
template <>
void serialize<Reach>(Reach& reach, DlgFunction& function, const unsigned int) {
  reach.arguments = &function.arguments;
}
template <>
void serialize<Reach>(Reach& reach, NfaNodeBasic& node, const unsigned int) {
  reach.label = &node.element;
}
template <>
void serialize<Reach>(Reach& reach, DlgElementManager& manager, const unsigned int) {
  reach.words = &manager.words;
  reach.kinds = &manager.elements;
}
template <>
void serialize<Reach>(Reach& reach, ModelBuilder& builder, const unsigned int) {
  reach.nfaBuilder = &builder.nfaBuilder;
}
}  // namespace Dialog
}  // namespace RZ

namespace {

/// What `object`'s record holds, reached as its serialize function reaches it.
template <class Object>
Reach reach(Object& object) {
  Reach reached;
  serialize(reached, object, 0);
  return reached;
}

/// A count made distinct enough that its four bytes occur once in a small model's file.
const int distinctCount = 0x1D2C3B;
/// Rules in a chain of sub-rules, each under the one before: more records nested than any model
/// the program writes, yet few enough to save.
const int chainLength = 1200;
/// The most negative and the largest int, which crafted files write over counts.
const int lowest = std::numeric_limits<int>::min();
const int highest = std::numeric_limits<int>::max();

/// The ints as the model file writes them, four little-endian bytes each.
QByteArray ints(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int value : values) {
    char stored[4];
    qToLittleEndian<qint32>(value, stored);
    bytes.append(stored, 4);
  }
  return bytes;
}

/// What a row makes of the saved model's file: `from` replaced by `to`, `from` occurring once.
struct Patch {
  QByteArray from;
  QByteArray to;
};

/// One crafted model: what is changed in the loaded model before it is saved, and the patches
/// then made to its file.
using Craft = std::function<std::vector<Patch>(DialogModel&)>;

/// The rules of the model, in the order they were made.
std::vector<ModelRule*> rulesOf(DialogModel& model) {
  std::vector<ModelRule*> rules;
  for (Rule* rule : model.getRules()) rules.push_back(dynamic_cast<ModelRule*>(rule));
  return rules;
}

/// The first element of the rule's pattern that is a concept, or else a word.
template <class Element>
Element* elementOf(const ModelRule& rule) {
  QList<NfaNode*> nodes;
  rule.getNfa()->getNodes(nodes);
  for (const NfaNode* node : nodes)
    if (auto* element = dynamic_cast<Element*>(node->getElement())) return element;
  return nullptr;
}

/// The concept `from` names `to` where it named the word `word`.
void relabel(const DlgConcept* from, const QString& word, DlgConcept* to) {
  for (DfaNode* node : from->getDfa().getSortedNodes()) {
    for (int i = 0; i < node->getLinkCount(); ++i) {
      const DfaLink& link = node->getLink(i);
      if (link.getElement() && link.getElement()->getText() == word) node->setLink(i, to, link.getTarget());
    }
  }
}

/// The concept's defining rule lets go of the concept's nodes, with the activity they held: the
/// file then holds each node only in the concept's record, where a cycle of concepts can be read
/// whole, and only the cycle is amiss.
void release(const DlgConcept* concept, ModelRule* definition) {
  for (DfaNode* node : concept->getDfa().getSortedNodes()) node->updateActive(false);
  definition->clearDfaNodes();
}

/// The concept the rule names first.
DlgConcept* conceptOf(ModelRule* rule) { return elementOf<DlgConcept>(*rule); }

/// The rule's place, kind and level, then its parent, as the file writes them.
QByteArray ruleHeader(const ModelRule& rule, int level, int parentId) {
  return ints({rule.getColumn(), rule.getLine(), int(rule.getType()), level, parentId});
}

/// The rule's level replaced by `level` in the file.
std::vector<Patch> levelPatch(const ModelRule& rule, int level) {
  return {{ruleHeader(rule, rule.getLevel(), rule.getParentId()), ruleHeader(rule, level, rule.getParentId())}};
}

/// The rule manager's count of rules replaced by `count` in the file: the count follows the last
/// rule, and the empty scope's record follows it (ten bytes of zeros, then the topic tree).
Craft ruleCount(int count) {
  return [count](DialogModel& model) {
    const QByteArray scope(6, '\0');
    const int rules = model.getRules().size();
    return std::vector<Patch>{{ints({rules, 0}) + scope, ints({count, 0}) + scope}};
  };
}

/// The root of the concept's automaton counted active `distinctCount` times more; the file then
/// holds `written` for that count unless it is left as it is (`written` 0).
Craft activeCountOff(int written) {
  return [written](DialogModel& model) {
    DfaNode* root = conceptOf(rulesOf(model)[1])->getDfa().getRoot();
    const int before = root->isActive() ? 1 : 0;
    for (int i = 0; i < distinctCount; ++i) root->updateActive(true);
    if (written == 0) return std::vector<Patch>{};
    return std::vector<Patch>{{ints({before + distinctCount}), ints({written})}};
  };
}

/// The first word of the rule's pattern read `distinctCount` times; the file then holds
/// `written` for its frequency.
Craft frequencyOff(int written) {
  return [written](DialogModel& model) {
    DlgWord* word = elementOf<DlgWord>(*rulesOf(model)[1]);
    const int before = word->getFrequency();
    for (int i = 0; i < distinctCount; ++i) word->incrementFrequency();
    return std::vector<Patch>{{ints({before + distinctCount}), ints({written})}};
  };
}

/// Every link of the nodes given no element.
void dropElements(const QList<DfaNode*>& nodes) {
  for (DfaNode* node : nodes)
    for (int i = 0; i < node->getLinkCount(); ++i) node->setLink(i, nullptr, node->getLink(i).getTarget());
}

/// The elements made for crafted files, which outlive the models that name them; the test's
/// fixture frees them.
std::vector<std::unique_ptr<DlgElement>>& madeElements() {
  static std::vector<std::unique_ptr<DlgElement>> made;
  return made;
}

/// Keeps the element, made for a model's links; answers it.
DlgElement* kept(DlgElement* element) {
  madeElements().emplace_back(element);
  return element;
}

/// The links of the last rule's automaton nodes that lead back to their node (or all its links,
/// when not `selfOnly`) relabelled with the element `label` gives.
Craft relabelled(const std::function<DlgElement*(DialogModel&)>& label, bool selfOnly = true) {
  return [label, selfOnly](DialogModel& model) {
    DlgElement* element = label(model);
    for (DfaNode* node : rulesOf(model).back()->getDfaNodes()) {
      for (int i = 0; i < node->getLinkCount(); ++i) {
        const DfaNode* target = node->getLink(i).getTarget();
        if (target == node || !selfOnly) node->setLink(i, element, node->getLink(i).getTarget());
      }
    }
    return std::vector<Patch>{};
  };
}

/// The first node of the automaton that has a label.
NfaNode* firstLabelled(const NFA& automaton) {
  QList<NfaNode*> nodes;
  automaton.getNodes(nodes);
  for (NfaNode* node : nodes)
    if (node->getElement()) return node;
  return nullptr;
}

/// The first element of an answer of the model that is of the kind.
DlgFunction* answerCall(DialogModel& model, ElementKind kind) {
  for (ModelRule* rule : rulesOf(model)) {
    if (!rule->getOutputNfa()) continue;
    QList<NfaNode*> nodes;
    rule->getOutputNfa()->getNodes(nodes);
    for (const NfaNode* node : nodes)
      if (node->getElement() && node->getElement()->isType(kind)) return dynamic_cast<DlgFunction*>(node->getElement());
  }
  return nullptr;
}

/// The first labelled node of the first argument of the model's first answer call of the kind
/// relabelled to the element `label` gives for that call.
Craft argumentRelabelled(ElementKind kind, const std::function<DlgElement*(DlgFunction*)>& label) {
  return [kind, label](DialogModel& model) {
    DlgFunction* call = answerCall(model, kind);
    NfaNode* node = firstLabelled(*reach(*call).arguments->front()->getNfa());
    *reach(dynamic_cast<NfaNodeBasic&>(*node)).label = label(call);
    return std::vector<Patch>{};
  };
}

/// The argument of the call of the kind naming the call itself: giving the answer would call it
/// again without end.
Craft callNamingItself(ElementKind kind) {
  return argumentRelabelled(kind, [](DlgFunction* call) { return call; });
}

// The scripts: a concept and a rule naming it, after which "i like red" matches; three concepts
// each naming the one before; a rule with a sub-rule and a second top rule.
const char* const conceptScript =
    "topic: ~crafted()\n"
    "language: enu\n"
    "concept:(colour) [red]\n"
    "u:(i like ~colour) me too\n";
const char* const threeConceptScript =
    "topic: ~crafted()\n"
    "language: enu\n"
    "concept:(first) [red]\n"
    "concept:(second) [~first]\n"
    "concept:(third) [~second]\n"
    "u:(i like ~third) me too\n";
const char* const slotScript =
    "topic: ~crafted()\n"
    "language: enu\n"
    "concept:(colour) [red]\n"
    "u:(say * please ~colour) ok\n";
const char* const subRuleScript =
    "topic: ~crafted()\n"
    "language: enu\n"
    "u:(i like red) do you\n"
    "    u1:(yes) good\n"
    "u:(hello) hi\n";

// A concept, an assignment and a script function in answers, and a random choice.
const char* const callScript =
    "topic: ~m()\n"
    "language: enu\n"
    "concept:(c) [z]\n"
    "u:(red ~c) ok $v=x\n"
    "def: f($x) a $x\n"
    "u:(hello) ^f(b)\n"
    "u:(say hello) ok ^rand[one two three]\n";

struct CraftedRow {
  const char* what;
  const char* script;
  Craft craft;
  const char* reason = nullptr;  // what the refusal says was wrong; null when any reason will do
};

const CraftedRow craftedRows[] = {
    {"a concept naming itself", conceptScript,
     [](DialogModel& model) {
       const std::vector<ModelRule*> rules = rulesOf(model);
       DlgConcept* colour = conceptOf(rules[1]);
       relabel(colour, "red", colour);
       release(colour, rules[0]);
       return std::vector<Patch>{};
     }},
    {"three concepts naming one another in a cycle", threeConceptScript,
     [](DialogModel& model) {
       const std::vector<ModelRule*> rules = rulesOf(model);
       relabel(conceptOf(rules[1]), "red", conceptOf(rules[3]));
       for (int i = 0; i < 3; ++i) release(conceptOf(rules[i + 1]), rules[i]);
       return std::vector<Patch>{};
     }},
    {"a rule its own sub-rule", subRuleScript,
     [](DialogModel& model) {
       ModelRule* rule = rulesOf(model)[0];
       rule->addSubRule(rule);
       return std::vector<Patch>{};
     }},
    {"two rules each the other's sub-rule", subRuleScript,
     [](DialogModel& model) {
       const std::vector<ModelRule*> rules = rulesOf(model);
       rules[1]->addSubRule(rules[0]);
       return std::vector<Patch>{};
     }},
    {"a top rule under another", subRuleScript,
     [](DialogModel& model) {
       const std::vector<ModelRule*> rules = rulesOf(model);
       rules[0]->addSubRule(rules[2]);
       return std::vector<Patch>{};
     }},
    {"a sub-rule naming another parent", subRuleScript,
     [](DialogModel& model) {
       const ModelRule& sub = *rulesOf(model)[1];
       return std::vector<Patch>{{ruleHeader(sub, sub.getLevel(), sub.getParentId()),
                                  ruleHeader(sub, sub.getLevel(), sub.getParentId() + 2)}};
     }},
    {"a rule level past the deepest", subRuleScript,
     [](DialogModel& model) { return levelPatch(*rulesOf(model)[2], ModelRule::deepestLevel + 1); }},
    {"a rule level of the largest int", subRuleScript,
     [](DialogModel& model) { return levelPatch(*rulesOf(model)[2], highest); }},
    {"a rule level of the most negative int", subRuleScript,
     [](DialogModel& model) { return levelPatch(*rulesOf(model)[2], lowest); }},
    {"a rule count of the most negative int", subRuleScript, ruleCount(lowest)},
    {"a rule count past the rules", subRuleScript, ruleCount(4)},
    {"an activity count unlike the active rules", conceptScript, activeCountOff(0)},
    {"an activity count of the most negative int", conceptScript, activeCountOff(lowest)},
    {"an activity count of -1", conceptScript, activeCountOff(-1)},
    {"a word frequency of the most negative int", conceptScript, frequencyOff(lowest)},
    {"a word frequency of -1", conceptScript, frequencyOff(-1)},
    {"a concept's links without an element", conceptScript,
     [](DialogModel& model) {
       dropElements(conceptOf(rulesOf(model)[1])->getDfa().getSortedNodes());
       return std::vector<Patch>{};
     }},
    {"a rule's links without an element", conceptScript,
     [](DialogModel& model) {
       dropElements(rulesOf(model)[1]->getDfaNodes());
       return std::vector<Patch>{};
     }},
    {"a slot's link back to its node relabelled to the exact marker", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgExact()); })},
    {"a slot's link back to its node relabelled to the priority marker", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgPriority()); })},
    {"a slot's link back to its node relabelled to a function", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgFunction("f", ItemType::None, "crafted")); })},
    {"a slot's link back to its node relabelled to a functor", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgFunctor("f", nullptr, {})); })},
    {"a slot's link back to its node relabelled to an assignment", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgAffectation("crafted", 0, nullptr, "")); })},
    {"a slot's link back to its node relabelled to a property", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgProperty(PropertyMode::Random)); })},
    {"a slot's link back to its node relabelled to a goto", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgGoto(ItemType::GotoRandom, "enu", "crafted", nullptr, nullptr)); })},
    {"a slot's link back to its node relabelled to an encyclopedia call", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgWiki("crafted", nullptr, "enu")); })},
    {"a slot's link back to its node relabelled to a concept", slotScript,
     relabelled([](DialogModel& model) { return conceptOf(rulesOf(model).back()); })},
    {"every link of a rule relabelled to the exact marker", slotScript,
     relabelled([](DialogModel&) { return kept(new DlgExact()); }, false)},
    {"a rule event that is no element", conceptScript,
     [](DialogModel& model) {
       ModelRule* rule = rulesOf(model)[1];
       rule->setActive(false);  // an active rule would subscribe the event at once
       rule->addEvent(nullptr);
       return std::vector<Patch>{};
     }},
    {"a concept rule naming no rule among those it refers to", threeConceptScript,
     [](DialogModel& model) {
       rulesOf(model)[2]->addReferencedConcepts({nullptr});
       return std::vector<Patch>{};
     }},
    {"an assignment's argument naming the assignment", callScript, callNamingItself(ElementKind::Affectation),
     "call affectation names itself through its arguments"},
    {"a script function call's argument naming the call", callScript, callNamingItself(ElementKind::Functor),
     "call f names itself through its arguments"},
    {"an assignment's argument naming a concept whose answer automaton names the assignment", callScript,
     [](DialogModel& model) {
       DlgFunction* call = answerCall(model, ElementKind::Affectation);
       DlgConcept* concept = model.getElementManager()->getConcept("c", "enu");
       NfaNode* argument = firstLabelled(*reach(*call).arguments->front()->getNfa());
       *reach(dynamic_cast<NfaNodeBasic&>(*argument)).label = concept;
       *reach(dynamic_cast<NfaNodeBasic&>(*firstLabelled(*concept->getNfa()))).label = call;
       return std::vector<Patch>{};
     },
     "concept c names itself through the calls of its answers"},
    {"an answer node without a way out", callScript,
     [](DialogModel& model) {
       // The answer's first labelled node leads nowhere; the nodes past it, no longer reached,
       // are freed.
       NfaNode* node = firstLabelled(*rulesOf(model).back()->getOutputNfa());
       NfaNode* rest = node->getNextAt(0);
       node->setNext(nullptr);
       NFA::destroyFrom(rest);
       return std::vector<Patch>{};
     },
     "automaton node of rule 4 without a way out"},
    {"a topic tree that is none", callScript,
     [](DialogModel& model) {
       reach(model).part->ruleManager->addTree("enu", "m", boost::shared_ptr<RuleTree>());
       return std::vector<Patch>{};
     },
     "topic tree m of language enu is none"},
    {"the model builder's automaton builder saved as none", callScript,
     [](DialogModel& model) {
       reach(*reach(model).part->modelBuilder).nfaBuilder->reset();
       return std::vector<Patch>{};
     },
     "model builder's nondeterministic automaton builder is none"},
    {"the word table holding a concept", callScript,
     [](DialogModel& model) {
       DlgElementManager& elements = *model.getElementManager();
       DlgElement*& red = (*reach(elements).words)["enu"]["red"];
       kept(red);  // the word, which the manager no longer frees
       red = elements.getConcept("c", "enu");
       return std::vector<Patch>{};
     },
     "word table holds c, an element of another kind"},
    {"an assignment's argument naming an animated speech call", callScript,
     argumentRelabelled(ElementKind::Affectation,
                        [](DlgFunction*) { return kept(new DlgFunction("said", ItemType::AnimatedSpeech, "crafted")); }),
     "assignment affectation assigns the animated speech said"},
    {"a table of one kind keyed by no kind", callScript,
     [](DialogModel& model) {
       DlgElementManager& elements = *model.getElementManager();
       (*reach(elements).kinds)[elementKindFromCode(62979)]["red"] = elements.getWord("red", "enu");
       return std::vector<Patch>{};
     },
     "element table of a kind holds red, an element of another kind"},
};

class CraftedModelFile : public ::testing::Test {
protected:
  void SetUp() override { previousSink = ku::log::setSink([](const ku::log::Record&) {}); }
  void TearDown() override {
    ku::log::setSink(previousSink);
    madeElements().clear();
  }

  /// The file of the script's model after `craft`; empty when a patch did not find its bytes.
  QByteArray craftedFile(const char* script, const Craft& craft) {
    DialogModel model;
    rztest::loadScripts(model, folder, {{"crafted_enu.top", script}});
    const std::vector<Patch> patches = craft(model);
    const std::string path = folder.file("crafted.bin");
    model.save(path.c_str());
    QByteArray bytes = rztest::fileBytes(path);
    for (const Patch& patch : patches) {
      const int at = bytes.indexOf(patch.from);
      if (at < 0 || bytes.indexOf(patch.from, at + 1) >= 0) return QByteArray();
      bytes.replace(at, patch.from.size(), patch.to);
    }
    return bytes;
  }

  /// The error of loading the bytes as a model file into a model that held a model before.
  std::string loadError(const QByteArray& bytes) {
    const std::string path = folder.file("loaded.bin");
    rztest::writeBytes(path, bytes);
    DialogModel model;
    rztest::loadScripts(model, folder, {{"kept_enu.top", "topic: ~kept()\nlanguage: enu\nu:(keep me) kept\n"}});
    const rztest::Snapshot before = rztest::snapshot(model, {"enu"}, {{"enu", "keep me"}}, folder);
    const std::string error = rztest::errorOf([&] { model.load(path.c_str()); });
    const boost::shared_ptr<MatchingResult> kept = model.match("keep me", "enu", ModelKind::Standard, 0, 0.0f);
    keptModel = model.getRules().size() == 1 && !kept->isEmpty() && kept->getRuleId() == 0 &&
                rztest::snapshot(model, {"enu"}, {{"enu", "keep me"}}, folder) == before;
    return error;
  }

  /// The start of the refusal of the file loadError loads.
  std::string refusedStart() const {
    return "\tD-serialization::RZDialog\n\tCorrupted archive " + folder.file("loaded.bin") + ": ";
  }

  rztest::TempDir folder;
  bool keptModel = false;  // the model that loaded the file still holds its own rule, and only it
  ku::log::Sink previousSink;
};

TEST_F(CraftedModelFile, IsRefused) {
  for (const CraftedRow& row : craftedRows) {
    const QByteArray bytes = craftedFile(row.script, row.craft);
    ASSERT_FALSE(bytes.isEmpty()) << row.what << ": the file was not crafted";
    const std::string error = loadError(bytes);
    EXPECT_EQ(error.substr(0, refusedStart().size()), refusedStart()) << row.what;
    EXPECT_GT(error.size(), refusedStart().size()) << row.what << ": no reason given";
    if (row.reason) {
      EXPECT_EQ(error.substr(refusedStart().size()), row.reason) << row.what;
    }
    EXPECT_TRUE(keptModel) << row.what;
  }
}

TEST_F(CraftedModelFile, ChainOfSubRulesIsRefused) {
  std::vector<std::unique_ptr<ModelRule>> chain;  // outlives the model, whose first rule lists it
  QByteArray bytes = craftedFile(subRuleScript, [&chain](DialogModel& model) {
    ModelRule* parent = rulesOf(model)[2];
    for (int i = 0; i < chainLength; ++i) {
      chain.push_back(std::make_unique<ModelRule>(model.getRules().size() + i, "crafted", "enu", 0, 0,
                                                  RuleType::SubRule, 0, ModelKind::Standard));
      parent->addSubRule(chain.back().get());
      parent = chain.back().get();
    }
    return std::vector<Patch>{};
  });
  EXPECT_EQ(loadError(bytes).substr(0, refusedStart().size()), refusedStart());
  EXPECT_TRUE(keptModel);
}

/// Scripts whose files must load: sub-rules that skip levels (one then under a rule of a deeper
/// level), and sub-rules down to u7:.
TEST_F(CraftedModelFile, SkippedAndDeepestLevelsLoad) {
  const char* const scripts[] = {
      "topic: ~levels()\nlanguage: enu\nu:(i like red) do you\n    u3:(yes) good\n    u2:(no) why\n"
      "        u3:(because) fine\n",
      "topic: ~levels()\nlanguage: enu\nu:(one) a\n u1:(two) b\n  u2:(three) c\n   u3:(four) d\n"
      "    u4:(five) e\n     u5:(six) f\n      u6:(seven) g\n       u7:(eight) h\n",
  };
  for (const char* script : scripts) {
    const QByteArray bytes = craftedFile(script, [](DialogModel&) { return std::vector<Patch>{}; });
    EXPECT_EQ(loadError(bytes), "") << script;
  }
}

/// The text of a file of the repository.
std::string sourceFile(const std::string& path) {
  return rztest::fileBytes(std::string(RZ_SOURCE_DIR) + "/" + path).toStdString();
}

/// The examples' models, each saved whole, load with every check passed.
TEST_F(CraftedModelFile, ExampleModelsLoad) {
  const rztest::Scripts examples[] = {
      {{"lexicon_enu.top", sourceFile("examples/en/lexicon_enu.top")},
       {"robot_enu.top", sourceFile("examples/en/robot_enu.top")}},
      {{"lexicon_frf.top", sourceFile("examples/fr/lexicon_frf.top")},
       {"robot_frf.top", sourceFile("examples/fr/robot_frf.top")}},
      {{"colours_enu.top", sourceFile("examples/host/colours_enu.top")}},
  };
  for (const rztest::Scripts& scripts : examples) {
    ASSERT_FALSE(scripts.front().second.empty());
    DialogModel model;
    rztest::loadScripts(model, folder, scripts);
    ASSERT_GT(model.getRules().size(), 1) << scripts.front().first;
    const std::string path = folder.file("example.bin");
    model.save(path.c_str());
    EXPECT_EQ(loadError(rztest::fileBytes(path)), "") << scripts.front().first;
  }
}

}  // namespace
