// The model's exports written as files: the speech grammar, the translation template and the
// automaton picture; gettext's and graphviz's readers over what is written; failed writes that
// name their path and leave an earlier file in place.
#include "core/rules/RuleTree.h"
#include "model/DialogModel.h"
#include "model/ModelTestScripts.h"
#include "support/LogCapture.h"
#include "support/RealReader.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace RZ::Dialog;

namespace {

// r0 is hello robot, whose answer keeps escaped quotes. r1 is the u1 subrule fine, and r2 is the
// second trigger.
const char* const robot =
    "topic: ~robot()\n"
    "language: enu\n"
    "u:(hello robot) hello \\\"human\\\"\n"
    "    u1:(fine) good\n"
    "u:(what is your name) I am a robot\n";

std::string contents(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A file that cannot be opened reads as "<missing>", so it never equals any expected text, not
  // even "".
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

/// Data folders without pronunciation files, so grammars hold only what the trees give.
struct ExportingModel {
  // Members are built in declaration order, so folder exists before data and user read its paths.
  // They are torn down in reverse order, so the model goes first, then the variables are restored,
  // then the folder is removed.
  ExportingModel() : data("KU_DATA_PATHS", folder.path()), user("KU_USER_DATA_PATH", folder.file("user")) {}

  boost::shared_ptr<RuleTree> load(const std::string& name, const std::string& script) {
    // Returns the loaded tree so that callers can activate it.
    return model.loadTopic(rztest::parseScript(folder, name, script));
  }

  rztest::TempDir folder;
  rztest::ScopedEnv data;
  rztest::ScopedEnv user;
  DialogModel model;
};

TEST(ModelExport, GrammarWithoutTreesHoldsHeaderAndVoidStart) {
  ExportingModel m;
  const std::string path = m.folder.file("empty.bnf");
  // With no trees, only the header and a void start are written. The grammar name also becomes the
  // model's name.
  EXPECT_TRUE(m.model.generateBNF("empty", QString::fromStdString(path), {}));
  EXPECT_EQ(contents(path), "#BNF+EMV1.1; \n!grammar \"empty\";\n!start <start>;\n<start>:<VOID>;\n");
  EXPECT_EQ(m.model.name(), "empty");
}

TEST(ModelExport, GrammarOfLoadedTopics) {
  ExportingModel m;
  m.load("robot_enu.top", robot);
  const std::string path = m.folder.file("robot.bnf");
  rztest::LogCapture log;
  EXPECT_TRUE(m.model.generateBNF("robot", QString::fromStdString(path), m.model.getTopics("enu")));
  // The subrule r1 is wrapped in <...> on both sides, and it hangs under <robot sub r0>. Triggers
  // r0 and r2 form <robot trig>.
  EXPECT_EQ(contents(path),
            "#BNF+EMV1.1; \n!grammar \"robot\";\n!start <start>;\n"
            "!activatable<robot trig>;\n!activatable<robot sub r0>;\n"
            "<start>:<robot trig>|<robot sub>;\n"
            "<robot sub>:<robot sub r0>;\n<robot sub r0>:<r1>;\n"
            "<robot trig>:<r0>|<r2>;\n"
            "<r0>:hello robot;\n<r2>:what is your name;\n<r1>:<...>fine<...>;\n");
  EXPECT_TRUE(log.contains("robot generated to " + path));
}

TEST(ModelExport, TemplateOfLoadedTopicsPassesGettextsCheck) {
  ExportingModel m;
  m.load("robot_enu.top", robot);
  const std::string path = m.folder.file("robot.pot");
  EXPECT_TRUE(DialogModel::generatePot(QString::fromStdString(path), m.model.getTopics("enu")));
  // msgfmtCheck returns "" when gettext accepts the file. The context spells the answer's quotes
  // as \" with spaces around them.
  EXPECT_EQ(rztest::msgfmtCheck(path), "");
  EXPECT_NE(contents(path).find("msgctxt \"[HUMAN] Answer to: hello \\\" human \\\"\"\nmsgid \"fine\"\n"),
            std::string::npos)
      << contents(path);
}

TEST(ModelExport, AnEmptyTemplateWritesNoFile) {
  ExportingModel m;
  m.load("quiet_enu.top", "topic: ~quiet()\nlanguage: enu\nproposal: hello\n");
  const std::string path = m.folder.file("quiet.pot");
  rztest::LogCapture log;
  // A topic with only a proposal gives nothing to translate. The call answers false, warns, and
  // creates no file.
  EXPECT_FALSE(DialogModel::generatePot(QString::fromStdString(path), m.model.getTopics("enu")));
  EXPECT_EQ(log.texts(ku::log::Level::Warning), std::vector<std::string>{"POT not generated"});
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

// An export into a folder that cannot hold it logs the path and leaves nothing; an export onto a
// folder leaves the folder as it was. Neither claims success: both answer false.
TEST(ModelExport, FailedWritesNameThePathAndKeepEarlierFiles) {
  ExportingModel m;
  m.load("robot_enu.top", robot);
  // plain is a file, so plain/robot.bnf cannot be created. kept.pot is a folder holding inner.
  m.folder.write("plain", "a file, not a folder");
  const std::string lost = m.folder.file("plain/robot.bnf");
  const std::string kept = m.folder.write("kept.pot/inner", "x");  // kept.pot is a folder
  rztest::LogCapture log;
  EXPECT_FALSE(m.model.generateBNF("robot", QString::fromStdString(lost), m.model.getTopics("enu")));
  EXPECT_FALSE(DialogModel::generatePot(QString::fromStdString(m.folder.file("kept.pot")), m.model.getTopics("enu")));
  const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
  // The errors come in call order, one for each failed export.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(lost), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find(m.folder.file("kept.pot")), std::string::npos) << errors[1];
  EXPECT_FALSE(log.contains("generated to"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(lost)));
  EXPECT_EQ(contents(kept), "x");
}

TEST(ModelExport, PictureOfAnUncompiledModelWritesAndLogsNothing) {
  ExportingModel m;
  m.load("robot_enu.top", robot);
  const std::string path = m.folder.file("robot.dot");
  rztest::LogCapture log;
  // Without compile, nothing is drawn. The call answers false and logs nothing, but it still sets
  // the model's name.
  EXPECT_FALSE(m.model.generateDOT("robot", QString::fromStdString(path)));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_TRUE(log.records().empty());
  EXPECT_EQ(m.model.name(), "robot");
}

/// The cluster titles of an SVG picture, which must be one XML document; "" when it is not.
std::string svgClusters(const std::string& svg) {
  QXmlStreamReader reader(QByteArray::fromStdString(svg));
  std::string clusters;
  bool inCluster = false;  // the next title names a cluster
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    // Every g element resets the flag. A title counts only while the most recent g opened was a
    // cluster.
    if (reader.name() == QLatin1String("g")) inCluster = reader.attributes().value("class") == QLatin1String("cluster");
    if (reader.name() == QLatin1String("title") && inCluster) clusters += reader.readElementText().toStdString() + ' ';
  }
  // On a parse error this returns a message instead of the titles, so the comparison fails with
  // the reason shown.
  return reader.hasError() ? "not one XML document: " + reader.errorString().toStdString() : clusters;
}

TEST(ModelExport, PictureOfTwoLanguagesIsOneGraphWithOneClusterEach) {
  if (!rztest::hasTool("dot")) GTEST_SKIP() << "dot is not on PATH (scripts/install-deps.sh installs graphviz)";
  ExportingModel m;
  m.load("robot_enu.top", robot)->activateAll();
  m.load("robot_frf.top", "topic: ~robot()\nlanguage: frf\nu:(bonjour \\\"robot\\\") salut\n")->activateAll();
  m.model.compile();
  const std::string path = m.folder.file("robot.dot");
  m.model.generateDOT("robot", QString::fromStdString(path));
  const std::string dot = contents(path);
  EXPECT_EQ(dot.find("digraph robot {\n"), 0u) << dot;
  // Searching from offset 1 checks that the only digraph is the one at the start.
  EXPECT_EQ(dot.find("digraph", 1), std::string::npos) << dot;
  const size_t frf = dot.find("  subgraph cluster_frf {\n");
  ASSERT_NE(frf, std::string::npos) << dot;
  EXPECT_NE(dot.find("    enu_n0 [label=\"0\""), std::string::npos) << dot;
  EXPECT_NE(dot.find("[label=\"\\\"\"]", frf), std::string::npos) << dot;  // the quote word
  // Node names carry their language as a prefix (enu_n0), so the two languages' node 0 cannot
  // collide.
  EXPECT_EQ(dot.find("  n0"), std::string::npos) << dot;                     // no name shared

  std::string svg;
  // dotSvg returns "" on success and fills svg.
  ASSERT_EQ(rztest::dotSvg(path, svg), "");
  EXPECT_EQ(svgClusters(svg), "cluster_enu cluster_frf ");
}

TEST(ModelExport, PictureLeavesOutLanguagesWithoutStandardAutomaton) {
  const std::string lexicon = "topic: ~words()\nlanguage: frf\nconcept:(oui) [oui ouais]\n";
  struct Case {
    bool withRules;                 // enu has rules
    std::vector<std::string> info;  // the lines about left-out languages
    std::vector<std::string> errors;
    bool written;
  };
  // frf holds only a concept, so it has no standard automaton and is reported in both cases.
  // Without enu's rules nothing is left to draw: the call logs two errors, answers false, and
  // leaves the earlier file in place.
  const Case cases[] = {
      {true, {"No picture of language frf: it has no standard automaton"}, {}, true},
      {false,
       {"No picture of language frf: it has no standard automaton"},
       {"Cannot generate a BNF from an empy model", "Try to load a top file, first"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withRules);
    ExportingModel m;
    if (c.withRules) m.load("robot_enu.top", robot)->activateAll();
    m.load("words_frf.top", lexicon);
    m.model.compile();
    // The earlier picture shows whether the file was replaced.
    const std::string path = m.folder.write("robot.dot", "digraph earlier {\n}\n");
    rztest::LogCapture log;
    EXPECT_EQ(m.model.generateDOT("robot", QString::fromStdString(path)), c.written);
    std::vector<std::string> info;
    for (const std::string& text : log.texts(ku::log::Level::Info))
      if (text.rfind("No picture", 0) == 0) info.push_back(text);
    EXPECT_EQ(info, c.info);
    EXPECT_EQ(log.texts(ku::log::Level::Error), c.errors);
    const std::string dot = contents(path);
    EXPECT_EQ(dot != "digraph earlier {\n}\n", c.written) << dot;
    if (c.written) {
      EXPECT_NE(dot.find("  subgraph cluster_enu {\n"), std::string::npos) << dot;
      EXPECT_EQ(dot.find("cluster_frf"), std::string::npos) << dot;
      EXPECT_EQ(rztest::dotCheck(path), "");
    }
  }
}

}  // namespace
