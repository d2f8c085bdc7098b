// Crafted model files: each a small model saved after a change no script can make, or its file
// with one number replaced, that a host loading a file it did not write must see refused rather
// than hang, crash or overflow. Concepts whose automata name one another in a cycle, sub-rules in
// a cycle or deeper than their levels, records nested past any model the program writes, counts
// out of their range or unlike what they count, automaton links or rule lists holding none where
// an element or a rule belongs, links back to their own node whose element may take no word;
// calls whose arguments name the call itself, answer nodes without a way out, topic trees and
// automaton builders saved as none, and a word table holding a concept. Then the shapes that two
// coordinated changes make: an answer node cut and listed as an open end, a script function's body
// naming a call that reaches the body again (through a concept, an assignment, the function's own
// call or definition), a call whose function id its class or its arguments never have, the model
// builder's parts or the executor's tokenizer another model's, a builder saved in the middle of a
// build. Every such file fails to load with the model file's own error, which says what was wrong,
// and the model that asked to load it answers as before.
#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaBuilder.h"
#include "core/automata/NfaNode.h"
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/Tokenizer.h"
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
#include <QStack>
#include <QtEndian>
#include <boost/make_shared.hpp>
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
  boost::shared_ptr<DlgElementManager>* elementManager = nullptr;  // the model builder's element manager
  boost::shared_ptr<RuleManager>* ruleManager = nullptr;          // the model builder's rule manager
  QStack<boost::shared_ptr<NfaBuilder>>* nfaBuilders = nullptr;   // the model builder's stack of them
  boost::shared_ptr<Tokenizer>* tokenizer = nullptr;              // the executor's tokenizer
  QList<NfaNode*>* openEnds = nullptr;                            // an automaton's open ends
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
  reach.elementManager = &builder.elementManager;
  reach.ruleManager = &builder.ruleManager;
  reach.nfaBuilders = &builder.nfaBuilderStack;
}
template <>
void serialize<Reach>(Reach& reach, Executor& executor, const unsigned int) {
  reach.tokenizer = &executor.tokenizer;
}
template <>
void serialize<Reach>(Reach& reach, NFA& automaton, const unsigned int) {
  reach.openEnds = &automaton.openEnds;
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

// The script of the shapes that only two changes in memory make: a concept, a script function, a
// rule whose answer captures, assigns and calls the function, and a rule answering with a label.
const char* const functionScript =
    "topic: ~m()\n"
    "language: enu\n"
    "concept:(c) [z]\n"
    "def: f($x) a $x\n"
    "u:(red _~c) ok $v=$1 ^f(b)\n"
    "u:(say hello) ok %mark hi\n";
// As functionScript, with a second function whose body calls the first.
const char* const twoFunctionScript =
    "topic: ~m()\n"
    "language: enu\n"
    "concept:(c) [z]\n"
    "def: f($x) a $x\n"
    "def: g($y) c ^f($y)\n"
    "u:(red _~c) ok $v=$1 ^f(b)\n";

/// The body of the script function `name`.
NFA* bodyOf(DialogModel& model, const char* name) {
  return model.getElementManager()->getFunctor(name, "enu")->getBody().getMadeNfa();
}

/// The first labelled node of the automaton relabelled to `label`.
void relabelFirst(const NFA& automaton, DlgElement* label) {
  *reach(dynamic_cast<NfaNodeBasic&>(*firstLabelled(automaton))).label = label;
}

/// The script function f's body names the element `label` gives.
Craft bodyNaming(const std::function<DlgElement*(DialogModel&)>& label) {
  return [label](DialogModel& model) {
    relabelFirst(*bodyOf(model, "f"), label(model));
    return std::vector<Patch>{};
  };
}

/// A call of a plain function of the id, without arguments, that outlives the model.
DlgFunction* plainCall(ItemType id) { return static_cast<DlgFunction*>(kept(new DlgFunction("said", id, "crafted"))); }

/// The automaton that the first labelled node of `where` (given the model) names `call` (given
/// the model too).
Craft naming(const std::function<NFA*(DialogModel&)>& where, const std::function<DlgElement*(DialogModel&)>& call) {
  return [where, call](DialogModel& model) {
    relabelFirst(*where(model), call(model));
    return std::vector<Patch>{};
  };
}

/// The first argument of the model's first answer call of the kind.
std::function<NFA*(DialogModel&)> argumentOf(ElementKind kind) {
  return [kind](DialogModel& model) { return reach(*answerCall(model, kind)).arguments->front()->getNfa(); };
}

/// The answer of the model's rule of that number.
std::function<NFA*(DialogModel&)> answerOf(int rule) {
  return [rule](DialogModel& model) { return rulesOf(model)[rule]->getOutputNfa(); };
}

/// A part of the model that `give` hands another model's part (given the model's private part
/// and the other's): a compile always shares the model's own.
Craft foreignPart(const std::function<void(DialogModelPrivate&, DialogModelPrivate&)>& give) {
  return [give](DialogModel& model) {
    DialogModel other;
    give(*reach(model).part, *reach(other).part);
    return std::vector<Patch>{};
  };
}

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
     "call f names itself through its arguments or body"},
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
    {"an answer node without a way out, listed as an open end", functionScript,
     [](DialogModel& model) {
       NfaNode* node = firstLabelled(*rulesOf(model)[2]->getOutputNfa());
       NfaNode* rest = node->getNextAt(0);
       node->setNext(nullptr);
       NFA::destroyFrom(rest);
       reach(*rulesOf(model)[2]->getOutputNfa()).openEnds->append(node);
       return std::vector<Patch>{};
     },
     "automaton node of rule 2 without a way out"},
    {"an answer automaton listing an open end", functionScript,
     [](DialogModel& model) {
       NFA& answer = *rulesOf(model)[2]->getOutputNfa();
       reach(answer).openEnds->append(firstLabelled(answer));
       return std::vector<Patch>{};
     },
     "automaton of rule 2 listing open ends"},
    {"a concept's answer naming a function call whose body names the concept", functionScript,
     [](DialogModel& model) {
       DlgConcept* concept = model.getElementManager()->getConcept("c", "enu");
       relabelFirst(*concept->getNfa(), answerCall(model, ElementKind::Functor));
       relabelFirst(*bodyOf(model, "f"), concept);
       return std::vector<Patch>{};
     },
     "concept c names itself through the calls of its answers"},
    {"a function body naming the call of the function in an answer", functionScript,
     bodyNaming([](DialogModel& model) { return answerCall(model, ElementKind::Functor); }),
     "call f names itself through its arguments or body"},
    {"a function body naming the function's definition", functionScript,
     bodyNaming([](DialogModel& model) { return model.getElementManager()->getFunctor("f", "enu"); }),
     "call f names itself through its arguments or body"},
    {"a function body naming the call of the function in another body", twoFunctionScript,
     bodyNaming([](DialogModel& model) { return firstLabelled(*bodyOf(model, "g"))->getNextAt(0)->getElement(); }),
     "call f names itself through its arguments or body"},
    {"a function body naming an assignment whose argument names the function's call", functionScript,
     [](DialogModel& model) {
       DlgFunction* assignment = answerCall(model, ElementKind::Affectation);
       relabelFirst(*bodyOf(model, "f"), assignment);
       relabelFirst(*reach(*assignment).arguments->front()->getNfa(), answerCall(model, ElementKind::Functor));
       return std::vector<Patch>{};
     },
     "call f names itself through its arguments or body"},
    {"an assignment's argument naming a text call without arguments", functionScript,
     naming(argumentOf(ElementKind::Affectation), [](DialogModel&) { return plainCall(ItemType::Text); }),
     "call said of function id 1, which its class never has"},
    {"a function call's argument naming a text call without arguments", functionScript,
     naming(argumentOf(ElementKind::Functor), [](DialogModel&) { return plainCall(ItemType::Text); }),
     "call said of function id 1, which its class never has"},
    {"a concept's answer naming a text call without arguments", functionScript,
     naming([](DialogModel& model) { return model.getElementManager()->getConcept("c", "enu")->getNfa(); },
            [](DialogModel&) { return plainCall(ItemType::Text); }),
     "call said of function id 1, which its class never has"},
    {"an answer naming a plain function of the enumeration's id", functionScript,
     naming(answerOf(3), [](DialogModel&) { return plainCall(ItemType::Enumerate); }),
     "call said of function id 23, which its class never has"},
    {"an answer naming an exit call without its argument", functionScript,
     naming(answerOf(3), [](DialogModel&) { return plainCall(ItemType::Exit); }),
     "call said with fewer arguments than function id 9 takes"},
    {"the model builder's element manager another model's", functionScript,
     foreignPart([](DialogModelPrivate& part, DialogModelPrivate& other) {
       *reach(*part.modelBuilder).elementManager = other.elementManager;
     }),
     "model builder's element manager is not the model's own"},
    {"the model builder's rule manager another model's", functionScript,
     foreignPart([](DialogModelPrivate& part, DialogModelPrivate& other) {
       *reach(*part.modelBuilder).ruleManager = other.ruleManager;
     }),
     "model builder's rule manager is not the model's own"},
    {"the model builder's automaton builder another model's", functionScript,
     foreignPart([](DialogModelPrivate& part, DialogModelPrivate& other) {
       *reach(*part.modelBuilder).nfaBuilder = other.nfaBuilder;
     }),
     "model builder's nondeterministic automaton builder is not the model's own"},
    {"the executor's tokenizer another model's", functionScript,
     foreignPart([](DialogModelPrivate& part, DialogModelPrivate& other) {
       *reach(part.executor).tokenizer = other.tokenizer;
     }),
     "executor's tokenizer is not the model's own"},
    {"the model builder saved in the middle of a pattern", functionScript,
     [](DialogModel& model) {
       NfaBuilder& builder = **reach(*reach(model).part->modelBuilder).nfaBuilder;
       builder.init(4);
       builder.addElement(model.getElementManager()->getWord("hello", "enu"), false);
       return std::vector<Patch>{};
     },
     "automaton builder saved in the middle of a build"},
    {"the model builder saved with an automaton builder stacked for a call", functionScript,
     [](DialogModel& model) {
       reach(*reach(model).part->modelBuilder).nfaBuilders->push(boost::make_shared<NfaBuilder>());
       return std::vector<Patch>{};
     },
     "model builder saved in the middle of a build"},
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
/// level), sub-rules down to u7:, a script function whose body calls it, patterns, answers, values
/// and concepts with a choice of negated words alone (a split without branches, past which a
/// compile leaves nothing: the file cannot tell it from a split whose branches were taken away).
TEST_F(CraftedModelFile, SkippedAndDeepestLevelsLoad) {
  const char* const scripts[] = {
      "topic: ~levels()\nlanguage: enu\nu:(i like red) do you\n    u3:(yes) good\n    u2:(no) why\n"
      "        u3:(because) fine\n",
      "topic: ~levels()\nlanguage: enu\nu:(one) a\n u1:(two) b\n  u2:(three) c\n   u3:(four) d\n"
      "    u4:(five) e\n     u5:(six) f\n      u6:(seven) g\n       u7:(eight) h\n",
      "topic: ~levels()\nlanguage: enu\ndef: spin($x) again ^spin($x)\nu:(spin) ^spin(round)\n",
      "topic: ~levels()\nlanguage: enu\nu:([!r] h) a\nu:(a [!r] h [!s] c) b\n",
      "topic: ~levels()\nlanguage: enu\nu:(h) a [!r] b\nu:(b) $v=[!r]\nconcept:(n) [!r]\nu:(d) ~n d\n",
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
