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
  /// A call of the text item without arguments, which no compile makes.
  DlgElement* textCall() { return keep(new DlgFunction("t", ItemType::Text, "m")); }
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

/// The answer to the utterance in match mode 0, as rztest::describeItems writes it, or the text of
/// the RZError that the match or the answer threw.
std::string answer(DialogModel& model, const char* utterance) {
  std::string given;
  const std::string error = rztest::errorOf([&] {
    const boost::shared_ptr<MatchingResult> result = model.match(utterance, "enu", ModelKind::Standard, 0, 0.0f);
    QList<OutputCommand> items;
    if (!result->isEmpty()) model.getOutput(result, items);
    given = rztest::describeItems(items).toStdString();
  });
  return error.empty() ? given : error;
}

struct BoundRow {
  const char* what;
  std::function<void(Changed&)> change;
  const char* utterance;  // asked after the change
  const char* said;       // what the answer's text or error holds
};

const std::string deeper = "The answer is nested more than " + std::to_string(WalkBound::deepestNesting) + " levels deep";
const std::string slower = "The answer took more than " + std::to_string(WalkBound::mostSteps) + " steps";
const std::string longer = "The answer holds a path of more than " + std::to_string(WalkBound::longestPath) + " states";

const BoundRow boundRows[] = {
    {"a function's body naming a concept whose answer automaton names a call of the function",
     [](Changed& m) {
       relabel(m.body(fRule), m.concept());
       relabel(m.concept()->getNfa(), m.call(redLine, ElementKind::Functor));
     },
     "red z", deeper.c_str()},
    {"a function's body naming its own call",
     [](Changed& m) { relabel(m.body(fRule), m.call(redLine, ElementKind::Functor)); }, "red z", deeper.c_str()},
    {"a function's body naming its definition",
     [](Changed& m) { relabel(m.body(fRule), m.model.getElementManager()->getFunctor("f", "enu")); }, "red z",
     deeper.c_str()},
    {"two functions' bodies each naming a call of the other",
     [](Changed& m) {
       relabel(m.body(fRule), m.call(blueLine, ElementKind::Functor));
       relabel(m.body(gRule), m.call(redLine, ElementKind::Functor));
     },
     "blue", deeper.c_str()},
    {"an assignment's argument naming a call whose function's body names the assignment",
     [](Changed& m) {
       relabelArgument(m.call(redLine, ElementKind::Affectation), m.call(redLine, ElementKind::Functor));
       relabel(m.body(fRule), m.call(redLine, ElementKind::Affectation));
     },
     "red z", deeper.c_str()},
    {"an assignment's argument naming the assignment",
     [](Changed& m) {
       DlgFunction* assignment = m.call(redLine, ElementKind::Affectation);
       relabelArgument(assignment, assignment);
     },
     "red z", deeper.c_str()},
    {"a call's argument naming the call",
     [](Changed& m) {
       DlgFunction* call = m.call(redLine, ElementKind::Functor);
       relabelArgument(call, call);
     },
     "red z", deeper.c_str()},
    {"an enumeration's concept naming the enumeration",
     [](Changed& m) { relabelConcept(m.concept(), m.call(listLine, ElementKind::Enumerate)); }, "list",
     "The sentence listing is started again from inside itself"},
    {"an answer automaton going round",
     [](Changed& m) {
       // The node before the terminal one leads back to the start.
       NFA* output = m.rule(redLine)->getOutputNfa();
       NfaNode* last = output->getStart();
       while (last->getNextAt(0)->getNextCount() > 0) last = last->getNextAt(0);
       NfaNode* rest = last->getNextAt(0);
       last->setNext(output->getStart());
       NFA::destroyFrom(rest);
     },
     "red z", longer.c_str()},
    {"an answer node without a way out",
     [](Changed& m) {
       NFA* output = m.rule(redLine)->getOutputNfa();
       NfaNode* node = output->getStart();
       while (!node->getElement()) node = node->getNextAt(0);
       NfaNode* rest = node->getNextAt(0);
       node->setNext(nullptr);
       NFA::destroyFrom(rest);
     },
     "red z", slower.c_str()},
    {"a call of the text item without arguments in an assignment's argument",
     [](Changed& m) { relabelArgument(m.call(redLine, ElementKind::Affectation), m.textCall()); }, "red z", "1:ok"},
    {"a call of the text item without arguments in a call's argument",
     [](Changed& m) { relabelArgument(m.call(redLine, ElementKind::Functor), m.textCall()); }, "red z", "1:ok"},
    {"a call of the text item without arguments in a concept's answer",
     [](Changed& m) {
       relabel(m.body(fRule), m.concept());
       relabel(m.concept()->getNfa(), m.textCall());
     },
     "red z", "1:ok"},
    {"a call of the text item without arguments in an enumeration's concept",
     [](Changed& m) { relabelConcept(m.concept(), m.textCall()); }, "list", ""},
};

class WalkBoundTest : public ::testing::Test {
protected:
  void SetUp() override { previousSink = ku::log::setSink([](const ku::log::Record&) {}); }
  void TearDown() override { ku::log::setSink(previousSink); }

  rztest::TempDir folder;
  ku::log::Sink previousSink;
};

TEST_F(WalkBoundTest, AnswerPastABoundFailsAndTheNextIsGiven) {
  for (const BoundRow& row : boundRows) {
    Changed m;
    rztest::loadScripts(m.model, folder, {{"m_enu.top", script}});
    ASSERT_NE(answer(m.model, "say hello").find("1:hi"), std::string::npos);
    row.change(m);
    EXPECT_NE(answer(m.model, row.utterance).find(row.said), std::string::npos) << row.what;
    EXPECT_NE(answer(m.model, "say hello").find("1:hi"), std::string::npos) << row.what;
    EXPECT_NE(answer(m.model, row.utterance).find(row.said), std::string::npos) << row.what << ", asked again";
  }
}

}  // namespace
