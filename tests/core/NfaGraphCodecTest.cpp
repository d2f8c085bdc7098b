// The compact record of an automaton's nodes: automata of every shape come back from the model
// file's archives as they were written (listing with tags and loops, rule ids, open ends, shared
// elements once); damaged records, cut short, with trailing bytes or with values outside the
// record, are refused without leaving a node behind (the sanitizer build checks the last).
#include "core/automata/AutomataArchive.h"
#include "core/automata/NfaGraphCodec.h"
#include "core/automata/NfaNode.h"
#include "core/elements/DlgWord.h"
#include "value/ModelArchive.h"

#include <QList>
#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace RZ::Dialog;
using boost::archive::archive_exception;

namespace {

/// The automaton through the model file's archives, as the file holds it.
NFA* throughTheFile(NFA* automaton) {
  std::ostringstream out;
  {
    ModelOArchive archive(out);
    archive & automaton;
  }
  std::istringstream in(out.str());
  ModelIArchive archive(in);
  NFA* loaded = nullptr;
  archive & loaded;
  return loaded;
}

/// Frees the automaton, its nodes and the elements that label them.
void destroyWithElements(NFA* automaton) {
  QList<NfaNode*> nodes;
  automaton->getNodes(nodes);
  std::set<DlgElement*> elements;
  for (const NfaNode* node : nodes)
    if (node->getElement()) elements.insert(node->getElement());
  automaton->destroy();
  delete automaton;
  for (DlgElement* element : elements) delete element;
}

/// The automata of the round trip, each made over the words a, b, c.
struct Shape {
  const char* name;
  std::function<NFA*(DlgWord&, DlgWord&, DlgWord&)> make;
};

const Shape shapes[] = {
    {"empty", [](DlgWord&, DlgWord&, DlgWord&) { return new NFA(); }},
    {"one open word", [](DlgWord& a, DlgWord&, DlgWord&) { return new NFA(&a, 3); }},
    {"sequence with a repeated element",
     [](DlgWord& a, DlgWord& b, DlgWord&) {
       auto* sequence = new NFA(&a, 1);
       sequence->concatenate(NFA(&b, 1));
       sequence->concatenate(NFA(&a, 1));
       sequence->addTerminal();
       return sequence;
     }},
    {"choice, option and loop with tags and several rule ids",
     [](DlgWord& a, DlgWord& b, DlgWord& c) {
       NFA first(&a, 7);
       NFA second(&b, -2);
       NFA* choice = NFA::alternative({&first, &second}, 7);
       choice->setTag(2);
       NFA third(&c, 70000);
       NFA* option = NFA::optional({&third}, 70000);
       choice->concatenate(*option);
       delete option;
       // A loop as the builder makes one: around one labelled node, through a split of its own.
       NFA repeat(&a, 7);
       repeat.loop();
       choice->concatenate(repeat);
       choice->addTerminal();
       return choice;
     }},
    {"open split", [](DlgWord& a, DlgWord& b, DlgWord&) {
       NFA first(&a, 4);
       NFA second(&b, 4);
       return NFA::optional({&first, &second}, 4);
     }},
};

TEST(NfaGraphCodec, EveryShapeComesBackFromTheFileAsItWasWritten) {
  for (const Shape& shape : shapes) {
    DlgWord a("a"), b("b"), c("c");
    NFA* written = shape.make(a, b, c);
    NFA* read = throughTheFile(written);
    ASSERT_NE(read, nullptr) << shape.name;
    EXPECT_EQ(read->toString(true), written->toString(true)) << shape.name;
    EXPECT_EQ(read->getRuleId(), written->getRuleId()) << shape.name;
    EXPECT_EQ(read->getOpenEnds().size(), written->getOpenEnds().size()) << shape.name;
    QList<NfaNode*> writtenNodes, readNodes;
    written->getNodes(writtenNodes);
    read->getNodes(readNodes);
    ASSERT_EQ(readNodes.size(), writtenNodes.size()) << shape.name;
    for (int i = 0; i < readNodes.size(); ++i) {
      EXPECT_EQ(readNodes[i]->getRuleId(), writtenNodes[i]->getRuleId()) << shape.name << " node " << i;
      EXPECT_EQ(readNodes[i]->isLoopBack(), writtenNodes[i]->isLoopBack()) << shape.name << " node " << i;
    }
    for (int i = 0; i < read->getOpenEnds().size(); ++i)
      EXPECT_EQ(readNodes.indexOf(read->getOpenEnds()[i]), writtenNodes.indexOf(written->getOpenEnds()[i]));
    // An element that labels two nodes comes back as one object.
    std::set<const DlgElement*> readElements, writtenElements;
    for (const NfaNode* node : readNodes) readElements.insert(node->getElement());
    for (const NfaNode* node : writtenNodes) writtenElements.insert(node->getElement());
    EXPECT_EQ(readElements.size(), writtenElements.size()) << shape.name;
    destroyWithElements(read);
    written->destroy();
    delete written;
  }
}

/// The record of an automaton of three labelled nodes, a split and a terminal, with its table.
std::string sampleRecord(std::vector<DlgElement*>& table, DlgWord& a, DlgWord& b) {
  NFA first(&a, 5);
  NFA second(&b, 5);
  NFA* choice = NFA::alternative({&first, &second}, 5);
  choice->concatenate(NFA(&a, 5));
  choice->addTerminal();
  const auto placeOf = [&table](DlgElement* element) -> std::uint64_t {
    const auto known = std::find(table.begin(), table.end(), element);
    if (known == table.end()) table.push_back(element);
    return std::find(table.begin(), table.end(), element) - table.begin() + 1;
  };
  const std::string record = NfaGraphCodec::encode(*choice, placeOf);
  choice->destroy();
  delete choice;
  return record;
}

TEST(NfaGraphCodec, EveryCutOfARecordAndATrailingByteAreRefused) {
  DlgWord a("a"), b("b");
  std::vector<DlgElement*> table;
  const std::string record = sampleRecord(table, a, b);
  ASSERT_EQ(table.size(), 2u);
  const NfaGraphCodec::Graph whole = NfaGraphCodec::decode(record, table);
  EXPECT_NE(whole.start, nullptr);
  NFA::destroyFrom(whole.start);
  for (std::size_t size = 0; size < record.size(); ++size)
    EXPECT_THROW(NfaGraphCodec::decode(record.substr(0, size), table), archive_exception) << size;
  EXPECT_THROW(NfaGraphCodec::decode(record + '\0', table), archive_exception);
}

/// A damaged record and what is wrong with it.
struct DamagedRecord {
  const char* what;
  std::string record;
};

/// Expects every record refused, labelled with the table.
void expectRefused(const std::vector<DamagedRecord>& records, const std::vector<DlgElement*>& table) {
  for (const DamagedRecord& c : records)
    EXPECT_THROW(NfaGraphCodec::decode(c.record, table), archive_exception) << c.what;
}

TEST(NfaGraphCodec, ValuesOutsideTheRecordAreRefused) {
  DlgWord a("a");
  const std::vector<DlgElement*> table{&a};
  // Record: node count, then per node its flags (kind in bits 0-1: 0 labelled, 1 split, 2
  // terminal) and fields, then the open ends' count and places.
  expectRefused({
      {"a node no node before it leads to", std::string("\x02\x02\x02\x00", 4)},
      {"a way past the last node", std::string("\x01\x00\x01\x02\x00", 5)},
      {"an element past the table", std::string("\x01\x00\x02\x00\x00", 5)},
      {"an unknown flag", std::string("\x01\x22\x00", 3)},
      {"an unknown kind", std::string("\x01\x03\x00", 3)},
      {"a loop-back mark on a split", std::string("\x01\x05\x00\x00", 4)},
      {"a rule id beyond int", std::string("\x01\x0a\x80\x80\x80\x80\x80\x80\x01\x00", 10)},
      {"a count beyond the record", std::string("\x7f\x02\x00", 3)},
      {"a number of more than ten bytes", std::string(11, '\xff') + std::string("\x00", 1)},
      {"an open end past the last node", std::string("\x01\x02\x01\x01", 4)},
      {"branches beyond the record", std::string("\x01\x01\x7f\x00", 4)},
  }, table);
  // The smallest sound records: no node, and one terminal node that is also an open end.
  const NfaGraphCodec::Graph none = NfaGraphCodec::decode(std::string("\x00\x00", 2), table);
  EXPECT_EQ(none.start, nullptr);
  const NfaGraphCodec::Graph one = NfaGraphCodec::decode(std::string("\x01\x02\x01\x00", 4), table);
  ASSERT_NE(one.start, nullptr);
  EXPECT_TRUE(one.start->isTerminal());
  EXPECT_EQ(one.openEnds.size(), 1);
  NFA::destroyFrom(one.start);
}

TEST(NfaGraphCodec, ACycleThatIsNotTheLoopOfALoopBackNodeIsRefused) {
  DlgWord a("a");
  const std::vector<DlgElement*> table{&a};
  // Flags 0 labelled (label, way), 1 split (count, ways), 2 terminal, 4 a loop-back labelled node;
  // a way is a place plus one.
  expectRefused({
      {"a split leading to itself", std::string("\x02\x01\x02\x01\x02\x02\x00", 7)},
      {"two labelled nodes leading to each other", std::string("\x02\x00\x01\x02\x00\x01\x01\x00", 8)},
      {"a loop-back node leading to a labelled node",
       std::string("\x04\x00\x01\x02\x01\x02\x03\x04\x04\x01\x01\x02\x00", 13)},
      {"a loop-back node that its split is not the only way into",
       std::string("\x03\x01\x02\x02\x03\x04\x01\x01\x00\x01\x02\x00", 12)},
  }, table);
  // The loop a wildcard makes: a split to a loop-back node and on, the node back to the split.
  const std::string wildcardLoop("\x03\x01\x02\x02\x03\x04\x01\x01\x02\x00", 10);
  const NfaGraphCodec::Graph loop = NfaGraphCodec::decode(wildcardLoop, table);
  ASSERT_NE(loop.start, nullptr);
  EXPECT_TRUE(loop.start->getNextAt(0)->isLoopBack());
  EXPECT_EQ(loop.start->getNextAt(0)->getNextAt(0), loop.start);
  NFA::destroyFrom(loop.start);
}

}  // namespace
