// The walks over a model changed in memory as a damaged model file could hold it, past the check
// after a load: calls and concepts reached again inside their own bodies, arguments, answers and
// enumeration items, automata going round, concepts entering themselves, and calls of a text item
// without the text. Each answer, listing or match that meets such a shape ends with the RZError of
// the bound that stops it, or is given without reading past what the item holds, and the model's
// next answer is given as usual.
#include "core/automata/AutomataArchive.h"
#include "core/automata/DFA.h"
#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaInstantiator.h"
#include "core/automata/NfaNode.h"
#include "core/automata/NfaNodeBasic.h"
#include "core/automata/WalkBound.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgFunctor.h"
#include "core/rules/ModelRule.h"
#include "matching/FastMatcher.h"
#include "model/DialogModel.h"
#include "model/ModelFileFixture.h"
#include "platform/Log.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace RZ::Dialog;

namespace {

/// An archive of no bytes: the serialize function of a basic node hands it the node's label.
struct Label {
  DlgElement** element = nullptr;
};

}  // namespace

namespace RZ {
namespace Dialog {
template <>
void serialize<Label>(Label& label, NfaNodeBasic& node, const unsigned int) {
  label.element = &node.element;
}
}  // namespace Dialog
}  // namespace RZ

namespace {

// A concept, two script functions, an assignment, an enumeration of the concept and a plain
// answer, one rule a line from line 6 on.
const char* const script =
    "topic: ~m()\n"
    "language: enu\n"
    "concept:(c) [z]\n"
    "def: f($x) a $x\n"
    "def: g($y) e $y\n"
    "u:(red _~c) ok $v=$1 ^f(b)\n"
    "u:(blue) ^g(d)\n"
    "u:(list) ^enumerate(~c)\n"
    "u:(say hello) ok hi\n";
const int fRule = 1;  // the functions' rules, which carry no line, by id
const int gRule = 2;
const int redLine = 6;
const int blueLine = 7;
const int listLine = 8;
const int helloLine = 9;

/// The model of the script, compiled, with the elements made for its changes, which outlive it.
struct Changed {
  std::vector<std::unique_ptr<DlgElement>> made;
  DialogModel model;

  /// The rule of the script line.
  ModelRule* rule(int line) {
    for (Rule* rule : model.getRules())
      if (rule->getLine() == line) return dynamic_cast<ModelRule*>(rule);
    return nullptr;
  }
  /// The first element of the kind in the answer of the rule of the line.
  DlgFunction* call(int line, ElementKind kind) {
    QList<NfaNode*> nodes;
    rule(line)->getOutputNfa()->getNodes(nodes);
    for (NfaNode* node : nodes)
      if (node->getElement() && node->getElement()->isType(kind)) return dynamic_cast<DlgFunction*>(node->getElement());
    return nullptr;
  }
  /// The body of the function defined by the rule of the id.
  NFA* body(int id) { return dynamic_cast<ModelRule*>(model.getRules().at(id))->getOutputNfa(); }
  DlgConcept* concept() { return model.getElementManager()->getConcept("c", "enu"); }
  /// Keeps an element made for a change; answers it.
  DlgElement* keep(DlgElement* element) {
    made.emplace_back(element);
    return element;
  }
  /// A call of the item type without arguments, which no compile makes of a text or a concept's
  /// value.
  DlgElement* bareCall(ItemType type = ItemType::Text) { return keep(new DlgFunction("t", type, "m")); }
};

/// The first labelled node of the automaton now names `element`.
void relabel(NFA* automaton, DlgElement* element) {
  QList<NfaNode*> nodes;
  automaton->getNodes(nodes);
  for (NfaNode* node : nodes) {
    if (!node->getElement()) continue;
    Label label;
    serialize(label, dynamic_cast<NfaNodeBasic&>(*node), 0);
    *label.element = element;
    return;
  }
}

/// The first argument of the call now names `element`.
void relabelArgument(DlgFunction* call, DlgElement* element) { relabel(call->getArguments().front()->getNfa(), element); }

/// The links of the concept's automaton now name `element`.
void relabelConcept(DlgConcept* concept, DlgElement* element) {
  for (DfaNode* node : concept->getDfa().getSortedNodes())
    for (int i = 0; i < node->getLinkCount(); ++i) node->setLink(i, element, node->getLink(i).getTarget());
}

/// What a walk gave, as text, or the text of the RZError it threw.
using Ask = std::function<std::string(Changed&)>;

/// The text of what `walk` gives, or of the RZError it throws.
std::string outcome(const std::function<std::string()>& walk) {
  std::string given;
  const std::string error = rztest::errorOf([&] { given = walk(); });
  return error.empty() ? given : error;
}

/// The answer to the utterance matched in the mode, as rztest::describeItems writes it.
Ask answerTo(const char* utterance, int mode = 0) {
  return [utterance, mode](Changed& m) {
    return outcome([&] {
      const boost::shared_ptr<MatchingResult> result = m.model.match(utterance, "enu", ModelKind::Standard, mode, 0.0f);
      QList<OutputCommand> items;
      if (!result->isEmpty()) m.model.getOutput(result, items);
      return rztest::describeItems(items).toStdString();
    });
  };
}

/// The sentences of the rule of the line, joined by blanks.
Ask sentencesOf(int line) {
  return [line](Changed& m) {
    return outcome([&] {
      QStringList sentences;
      m.rule(line)->generateSentences(sentences, -1);
      return sentences.join(" ").toStdString();
    });
  };
}

/// The number of paths through the answer of the rule of the line, as the grammar exports list them.
Ask answerPathsOf(int line) {
  return [line](Changed& m) {
    return outcome([&] {
      QList<QList<DlgElement*>> paths;
      m.rule(line)->getOutputPaths(paths);
      return std::to_string(paths.size());
    });
  };
}

struct BoundRow {
  const char* what;
  std::function<void(Changed&)> change;
  Ask ask;            // the walk asked after the change
  const char* said;   // what its text or error holds
};

/// The concept now names itself, which a match entering concepts directly enters again and again.
void conceptNamingItself(Changed& m) { relabelConcept(m.concept(), m.concept()); }

/// The concept's automaton goes round: its end leads back to its start, a path of no end.
void conceptGoingRound(Changed& m) {
  const DFA automaton = m.concept()->getDfa();
  DfaNode* root = automaton.getRoot();
  root->getLink(0).getTarget()->addLink(root->getLink(0).getElement(), root);
}

/// The node before the terminal one of the answer of the rule of the line leads back to the start.
void answerGoingRound(Changed& m) {
  NFA* output = m.rule(redLine)->getOutputNfa();
  NfaNode* last = output->getStart();
  while (last->getNextAt(0)->getNextCount() > 0) last = last->getNextAt(0);
  NfaNode* rest = last->getNextAt(0);
  last->setNext(output->getStart());
  NFA::destroyFrom(rest);
}

const std::string deeper = "The answer is nested more than " + std::to_string(WalkBound::deepestNesting) + " levels deep";
const std::string slower = "The answer took more than " + std::to_string(WalkBound::mostSteps) + " steps";
const std::string longer = "The answer holds a path of more than " + std::to_string(WalkBound::longestPath) + " states";
const std::string longerListing =
    "The sentence listing holds a path of more than ";
const std::string deeperMatch =
    "The match enters concepts more than " + std::to_string(WalkBound::deepestConcepts) + " levels deep";

const BoundRow boundRows[] = {
    {"a function's body naming a concept whose answer automaton names a call of the function",
     [](Changed& m) {
       relabel(m.body(fRule), m.concept());
       relabel(m.concept()->getNfa(), m.call(redLine, ElementKind::Functor));
     },
     answerTo("red z"), deeper.c_str()},
    {"a function's body naming its own call",
     [](Changed& m) { relabel(m.body(fRule), m.call(redLine, ElementKind::Functor)); }, answerTo("red z"), deeper.c_str()},
    {"a function's body naming its definition",
     [](Changed& m) { relabel(m.body(fRule), m.model.getElementManager()->getFunctor("f", "enu")); }, answerTo("red z"),
     deeper.c_str()},
    {"two functions' bodies each naming a call of the other",
     [](Changed& m) {
       relabel(m.body(fRule), m.call(blueLine, ElementKind::Functor));
       relabel(m.body(gRule), m.call(redLine, ElementKind::Functor));
     },
     answerTo("blue"), deeper.c_str()},
    {"an assignment's argument naming a call whose function's body names the assignment",
     [](Changed& m) {
       relabelArgument(m.call(redLine, ElementKind::Affectation), m.call(redLine, ElementKind::Functor));
       relabel(m.body(fRule), m.call(redLine, ElementKind::Affectation));
     },
     answerTo("red z"), deeper.c_str()},
    {"an assignment's argument naming the assignment",
     [](Changed& m) {
       DlgFunction* assignment = m.call(redLine, ElementKind::Affectation);
       relabelArgument(assignment, assignment);
     },
     answerTo("red z"), deeper.c_str()},
    {"a call's argument naming the call",
     [](Changed& m) {
       DlgFunction* call = m.call(redLine, ElementKind::Functor);
       relabelArgument(call, call);
     },
     answerTo("red z"), deeper.c_str()},
    {"an enumeration's concept naming the enumeration",
     [](Changed& m) { relabelConcept(m.concept(), m.call(listLine, ElementKind::Enumerate)); }, answerTo("list"),
     "The sentence listing is started again from inside itself"},
    {"an answer automaton going round", answerGoingRound, answerTo("red z"), longer.c_str()},
    {"an answer automaton going round, its paths listed", answerGoingRound, answerPathsOf(redLine), longer.c_str()},
    {"a concept's automaton going round, listed", conceptGoingRound, sentencesOf(redLine), longerListing.c_str()},
    {"a concept's automaton going round, enumerated in an answer", conceptGoingRound, answerTo("list"),
     longerListing.c_str()},
    {"a concept naming itself, matched by the walk by path", conceptNamingItself, answerTo("red z", 1),
     deeperMatch.c_str()},
    {"an answer node without a way out",
     [](Changed& m) {
       NFA* output = m.rule(redLine)->getOutputNfa();
       NfaNode* node = output->getStart();
       while (!node->getElement()) node = node->getNextAt(0);
       NfaNode* rest = node->getNextAt(0);
       node->setNext(nullptr);
       NFA::destroyFrom(rest);
     },
     answerTo("red z"), slower.c_str()},
    {"a call of the text item without arguments in an assignment's argument",
     [](Changed& m) { relabelArgument(m.call(redLine, ElementKind::Affectation), m.bareCall()); }, answerTo("red z"), "1:ok"},
    {"a call of the concept value item without arguments in an assignment's argument",
     [](Changed& m) { relabelArgument(m.call(redLine, ElementKind::Affectation), m.bareCall(ItemType::ConceptValue)); },
     answerTo("red z"), "1:ok"},
    {"a call of the text item without arguments in a call's argument",
     [](Changed& m) { relabelArgument(m.call(redLine, ElementKind::Functor), m.bareCall()); }, answerTo("red z"), "1:ok"},
    {"a call of the text item without arguments in a concept's answer",
     [](Changed& m) {
       relabel(m.body(fRule), m.concept());
       relabel(m.concept()->getNfa(), m.bareCall());
     },
     answerTo("red z"), "1:ok"},
    {"a call of the text item without arguments in an enumeration's concept",
     [](Changed& m) { relabelConcept(m.concept(), m.bareCall()); }, answerTo("list"), ""},
};

class WalkBoundTest : public ::testing::Test {
protected:
  void SetUp() override { previousSink = ku::log::setSink([](const ku::log::Record&) {}); }
  void TearDown() override { ku::log::setSink(previousSink); }

  rztest::TempDir folder;
  ku::log::Sink previousSink;
};

TEST_F(WalkBoundTest, WalkPastABoundFailsAndTheNextAnswerIsGiven) {
  const FastMatcher::SkippingWalk skipping = FastMatcher::getSkippingWalk();
  FastMatcher::setSkippingWalk(FastMatcher::SkippingWalk::ByPath);  // enters every concept directly
  const Ask plainAnswer = answerTo("say hello");
  for (const BoundRow& row : boundRows) {
    Changed m;
    rztest::loadScripts(m.model, folder, {{"m_enu.top", script}});
    ASSERT_NE(plainAnswer(m).find("1:hi"), std::string::npos);
    row.change(m);
    EXPECT_NE(row.ask(m).find(row.said), std::string::npos) << row.what << ": " << row.ask(m);
    EXPECT_NE(plainAnswer(m).find("1:hi"), std::string::npos) << row.what;
    EXPECT_EQ(sentencesOf(helloLine)(m), "say hello") << row.what;
  }
  FastMatcher::setSkippingWalk(skipping);
}

/// A script function calling itself, as a compile makes it, answers nothing but the error of the
/// bound: the author's loop ends that answer, and the next is given.
TEST_F(WalkBoundTest, AScriptFunctionCallingItselfEndsItsAnswer) {
  Changed m;
  rztest::loadScripts(m.model, folder,
                      {{"m_enu.top", "topic: ~m()\nlanguage: enu\ndef: spin($x) again ^spin($x)\n"
                                     "u:(spin) ^spin(round)\nu:(say hello) ok hi\n"}});
  const std::string spun = answerTo("spin")(m);
  EXPECT_NE(spun.find(deeper), std::string::npos) << spun;
  EXPECT_NE(answerTo("say hello")(m).find("1:hi"), std::string::npos);
}

}  // namespace
