// The DOT picture of an automaton: one statement per node and per link, names and labels quoted
// as the DOT language wants them, and graphviz's own reader over every picture written here.
#include "AutomataFixture.h"
#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaNode.h"
#include "support/RealReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

/// Has graphviz read the DOT text.
void checkDot(const std::string& dot) {
  // dotCheck gives the file to graphviz, and an empty reply is taken as acceptance; on failure the
  // DOT text is printed so the whole picture can be read.
  rztest::TempDir folder;
  EXPECT_EQ(rztest::dotCheck(folder.write("picture.dot", dot)), "") << dot;
}

TEST(DotTest, OneStatementPerNodeAndPerLink) {
  rztest::ElementPool pool;
  // After hello comes robot or a wildcard, then an optional friend, so nodes 2, 3 and 4 can each
  // end a sentence (doublecircle), and the wildcard node 3 loops on * because a wildcard stands
  // for one word or more.
  NFA* pattern = rztest::buildPattern(pool, "hello [ robot * ] { friend }", 3);
  DFA automaton = DfaBuilder().build(pattern->getStart());
  // The expected text draws the root bold, unlike the cluster test below, where this call is
  // absent.
  automaton.getRoot()->updateActive(true);
  const std::string dot = automaton.toDot("model");
  checkDot(dot);
  EXPECT_EQ(dot,
            "digraph model {\n"
            "  n0 [label=\"0\", style=bold];\n"
            "  n0 -> n1 [label=\"hello\"];\n"
            "  n1 [label=\"1\"];\n"
            "  n1 -> n2 [label=\"robot\"];\n"
            "  n1 -> n3 [label=\"*\"];\n"
            "  n2 [label=\"2\", shape=doublecircle];\n"
            "  n2 -> n4 [label=\"friend\"];\n"
            "  n3 [label=\"3\", shape=doublecircle];\n"
            "  n3 -> n3 [label=\"*\"];\n"
            "  n3 -> n4 [label=\"friend\"];\n"
            "  n4 [label=\"4\", shape=doublecircle];\n"
            "}\n");
  automaton.destroy();
  rztest::destroyNfa(pattern);
}

// A plain identifier stays bare; a space, a leading digit, a DOT keyword in any case such as Node,
// the empty name and inner quotes all force quoting, with each inner quote escaped by a backslash.
TEST(DotTest, NamesAndLabelsAreQuotedAsDotWants) {
  const struct {
    const char* name;
    const char* head;
  } names[] = {
      {"enu", "digraph enu {\n"},
      {"my model", "digraph \"my model\" {\n"},
      {"2nd", "digraph \"2nd\" {\n"},
      {"Node", "digraph \"Node\" {\n"},
      {"", "digraph \"\" {\n"},
      {"say \"x\"", "digraph \"say \\\"x\\\"\" {\n"},
  };
  DlgWord word(QString::fromUtf8("a \"b\" c:\\d\ne\xc3\xa9"));
  NFA pattern(&word, 0);
  pattern.addTerminal();
  DFA automaton = DfaBuilder().build(pattern.getStart());
  std::string all;  // every graph in one file, as the model's export writes its languages
  for (const auto& c : names) {
    SCOPED_TRACE(c.name);
    const std::string dot = automaton.toDot(c.name);
    EXPECT_EQ(dot.substr(0, std::string(c.head).size()), c.head);
    // Quote and backslash each get a backslash, the newline is written as \n, and the non-ASCII
    // bytes pass through unchanged.
    EXPECT_NE(dot.find("[label=\"a \\\"b\\\" c:\\\\d\\ne\xc3\xa9\"]"), std::string::npos) << dot;
    all += dot;
  }
  // One file holding all six graphs checks that graphviz reads consecutive digraphs, the quoted
  // names among them.
  checkDot(all);
  automaton.destroy();
  pattern.destroy();
}

// Each node name is prefixed by the cluster name and an underscore, so clusters of several
// automata in one digraph keep their nodes apart.
TEST(DotTest, ClustersOfSeveralAutomataJoinInOneDigraph) {
  DlgWord word("hello");
  NFA pattern(&word, 0);
  pattern.addTerminal();
  DFA automaton = DfaBuilder().build(pattern.getStart());
  EXPECT_EQ(automaton.toDotCluster("enu"),
            "  subgraph cluster_enu {\n"
            "    label=\"enu\";\n"
            "    enu_n0 [label=\"0\"];\n"
            "    enu_n0 -> enu_n1 [label=\"hello\"];\n"
            "    enu_n1 [label=\"1\", shape=doublecircle];\n"
            "  }\n");
  // A name that needs quoting makes the cluster id, the label and each prefixed node name quoted,
  // with cluster_ and the prefix inside the quotes.
  const std::string quotedName = automaton.toDotCluster("my \"lang\"");
  const std::string quotedHead =
      "  subgraph \"cluster_my \\\"lang\\\"\" {\n"
      "    label=\"my \\\"lang\\\"\";\n"
      "    \"my \\\"lang\\\"_n0\" [label=\"0\"];\n";
  EXPECT_EQ(quotedName.substr(0, quotedHead.size()), quotedHead);
  checkDot("digraph model {\n" + automaton.toDotCluster("enu") + automaton.toDotCluster("frf") + quotedName + "}\n");
  automaton.destroy();
  pattern.destroy();
}

}  // namespace
