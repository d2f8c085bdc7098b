// The built tool run on fixture folders: the sentence files it writes (compared as per-rule sets
// of lines, since the enumeration shuffles), its exit status and the files it reports and skips,
// the order in which it reads files, interrupted runs, the Japanese limit, the usage text, and
// output folders that are missing or cannot be made.
#include "support/EndedProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The exit code and the text the tool wrote to standard error during one run. Standard output is
// not kept.
struct ToolRun {
  int status;
  QString log;  // standard error
};

/// Runs the tool in `folder` with the arguments, the environment changed by `variables`; the
/// per-user data folder is left to its default below HOME.
ToolRun runTool(const QString& folder, const QStringList& arguments, const QMap<QString, QString>& variables = {}) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Dropping this variable makes the tool fall back to its default per-user folder below HOME. The
  // table test points HOME at a folder that does not exist and then checks that the run never
  // created it.
  environment.remove("KU_USER_DATA_PATH");
  // The caller's variables are inserted after the removal, so a caller can still set
  // KU_USER_DATA_PATH or override HOME.
  for (auto variable = variables.begin(); variable != variables.end(); ++variable)
    environment.insert(variable.key(), variable.value());
  tool.setProcessEnvironment(environment);
  tool.setWorkingDirectory(folder);
  tool.start(DIALOG_SLM, arguments);
  // A run longer than 60000 ms (60 s) fails this expectation, but the function still returns
  // whatever status and log the process has.
  EXPECT_TRUE(tool.waitForFinished(60000));
  return ToolRun{tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

// Trimming drops the final newline first, so the last element is the last printed line rather than
// an empty string. For example, "a\nb\n" gives "b". Tests use it to read the closing "N sentences
// generated" summary.
QString lastLogLine(const ToolRun& run) { return run.log.trimmed().split('\n').last(); }

/// The file's lines grouped by the rule description that opens them, rules in file order.
using RuleLines = QList<QPair<QString, QSet<QString>>>;
// Each output line has the form "(description) sentence" and is split at its first ") ". For
// example, "(u model:standard app: topic:robot lang:enu line:3) hello robot" gives the rule "(u …
// line:3)" and the sentence "hello robot".
RuleLines readRuleLines(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QString text = QString::fromUtf8(file.readAll());
  // Every sentence file must end with a newline.
  EXPECT_TRUE(text.endsWith('\n'));
  RuleLines rules;
  // SkipEmptyParts drops the empty piece after the final newline, so it does not become a rule of
  // its own.
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    const int end = line.indexOf(") ");
    const QString rule = line.left(end + 1);
    // A new group starts only when the description differs from the previous line's. If a rule's
    // lines are interleaved with another rule's, the same description appears in two groups and
    // the comparison fails. Within a group, a set ignores the shuffled order and merges repeated
    // sentences.
    if (rules.isEmpty() || rules.last().first != rule) rules.append(qMakePair(rule, QSet<QString>()));
    rules.last().second.insert(line.mid(end + 2));
  }
  return rules;
}

// Counts newline bytes, so a last line with no newline is not counted.
int lineCount(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll().count('\n');
}

// The fixture root, made at compile time by joining the RZ_TEST_DIR string literal with "/topics".
QString fixtures() { return QStringLiteral(RZ_TEST_DIR "/topics"); }

// Runs in an empty folder with the output prefix "out/". The tool writes into out/enu/, naming the
// folder after the language.
TEST(EndToEnd, WritesOneSentenceFilePerTopic) {
  rztest::TempDir dir;
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/", fixtures()});
  EXPECT_EQ(run.status, 0);
  // The total is the sum of all expected sentences below: 3 in the lexicon, plus 3 + 1 + 2 + 1 in
  // the robot topic, which makes 10.
  EXPECT_TRUE(lastLogLine(run).endsWith("10 sentences generated")) << run.log.toStdString();
  const QString out = QString::fromStdString(dir.file("out/enu/"));
  const RuleLines lexicon = {
      {"(concept greeting model:standard app: topic:lexicon lang:enu line:3)", {"hello", "hi", "good morning"}}};
  EXPECT_EQ(readRuleLines(out + "lexicon_enu.slm"), lexicon);
  const RuleLines robot = {
      {"(u model:standard app: topic:robot lang:enu line:3)", {"hello robot", "hi robot", "good morning robot"}},
      {"(u model:standard app: topic:robot lang:enu line:4)", {"my name is <...>"}},
      {"(u model:standard app: topic:robot lang:enu line:5)", {"hello dear robot", "hello robot"}},
      {"(u1 model:standard app: topic:robot lang:enu line:8)", {"yes"}}};
  EXPECT_EQ(readRuleLines(out + "robot_enu.slm"), robot);
  // Exactly one file per topic, and no others.
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
}

/// One entry of a fixture folder.
struct Entry {
  // Selects how makeEntry creates the entry: a plain file, a named pipe, a symbolic link, a file
  // with no permissions, or a sparse file of a given length.
  enum Kind { File, Fifo, Link, Unreadable, Sized } kind;
  const char* path;  // below the case's folder
  const char* text;  // the file's content, the link's target, or nothing
  // Used only by Sized entries. Resizing the empty file gives it this length without writing any
  // bytes.
  qint64 size;       // a Sized file's length (sparse)
};

/// A root holding a lexicon and a topic that uses its concept: present in every case, and
/// written whatever else the case holds.
const QList<Entry> goodFiles = {
    {Entry::File, "in/lexicon_enu.top", "topic: ~lexicon()\nlanguage: enu\nconcept:(greeting) [hello hi]\n", 0},
    {Entry::File, "in/good_enu.top", "topic: ~good()\nlanguage: enu\nu:(~greeting robot) yes\n", 0}};

// Expected output of the lexicon in goodFiles: the concept greeting with its two words.
const RuleLines lexiconLines = {
    {"(concept greeting model:standard app: topic:lexicon lang:enu line:3)", {"hello", "hi"}}};
// Expected output of good_enu.top, where ~greeting expands to hello and hi before "robot".
const RuleLines goodLines = {{"(u model:standard app: topic:good lang:enu line:3)", {"hello robot", "hi robot"}}};

struct ToolCase {
  const char* name;
  QList<Entry> entries;                   // besides the good files
  QStringList roots;                      // besides "in"
  // The exit status the run must end with.
  int status;
  // Merged over the good files' expected output by name. A matching key replaces a good file's
  // lines, as in the duplicate-topic case, where good_enu.slm holds only "again".
  QMap<QString, RuleLines> files;         // every file of out/enu/ besides the good ones
  // Each list must appear with all its words on one log line. The log's count of "[error]" plus
  // "[warning]" must also equal the number of lists, so no report goes unlisted.
  QList<QStringList> reports;             // each: the words of one error or warning line
  // Such cases are skipped when the test runs with effective user id 0.
  bool needsPermissions;                  // a mode that only binds a user other than root
};

// True as soon as one single line contains every word, in any order. Words spread over several
// lines do not count.
bool isReported(const QString& log, const QStringList& words) {
  for (const QString& line : log.split('\n')) {
    if (std::all_of(words.begin(), words.end(), [&](const QString& word) { return line.contains(word); }))
      return true;
  }
  return false;
}

// Parent folders are made first, so entries may sit in subfolders such as in/sub or in/.git.
void makeEntry(const rztest::TempDir& dir, const Entry& entry) {
  const QString path = QString::fromStdString(dir.file(entry.path));
  QDir().mkpath(QFileInfo(path).path());
  switch (entry.kind) {
    case Entry::File:
      dir.write(entry.path, entry.text);
      break;
    case Entry::Unreadable:
      dir.write(entry.path, entry.text);
      // An empty permission set removes read access for everyone, so opening the file fails for
      // any user but root.
      QFile::setPermissions(path, QFileDevice::Permissions());
      break;
    case Entry::Fifo:
      // Inside this void function, a failed ASSERT returns from makeEntry only. The calling test
      // goes on and fails later on the missing entry.
      ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
      break;
    case Entry::Link:
      // Makes a symbolic link at path whose target is entry.text. A relative target such as
      // "nowhere_enu.top" is resolved from the link's own folder, where nothing by that name
      // exists, so the link dangles.
      ASSERT_TRUE(QFile::link(entry.text, path));
      break;
    case Entry::Sized: {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // Extending the empty file sets its length without writing content. The size case uses (64
      // << 20) + 1 = 67108865 bytes, one byte past 64 MiB.
      ASSERT_TRUE(file.resize(entry.size));
      break;
    }
  }
}

/// "w0 w1 ..." up to the count: a phrase whose automaton has one state more than it has words.
std::string phraseOf(int words) {
  // Words are numbered from zero and separated by single blanks. For example, phraseOf(3) gives
  // "w0 w1 w2".
  std::string phrase;
  for (int i = 0; i < words; ++i) phrase += (i ? " w" : "w") + std::to_string(i);
  return phrase;
}

/// The table's determinisation budget, in states: far below the default and far above what the
/// good files need, so that a small script can pass it.
const char* const tableBudget = "64";

// Each case gets a fresh folder holding the good files plus its own entries. The whole output
// folder, every sentence file's lines and the set of reports are then checked.
TEST(EndToEnd, EveryFailureIsReportedAndTheGoodFilesAreWritten) {
  const std::string wide = "topic: ~wide()\nlanguage: enu\nu:(hello) hi\nu:(" + phraseOf(100) + ") ok\n";
  const std::string longConcept =
      "topic: ~long()\nlanguage: enu\nconcept:(long) [\"" + phraseOf(100) + "\" short]\nu:(hello) hi\n";
  const std::string usesLong = longConcept + "u:(~long robot) ok\n";
  // Error cases expect status 1 and warning-only cases status 0. Each case lists only the files
  // and reports it adds to those of the good files.
  const QList<ToolCase> cases = {
      {"good files only", {}, {}, 0, {}, {}, false},
      {"syntax error",
       {{Entry::File, "in/syntax_enu.top", "topic: ~syntax()\nlanguage: enu\nu:(open ok\n", 0}}, {}, 1, {},
       {{"[error]", "syntax_enu.top:3: unexpected \"\" at line 3 (character 11)"}}, false},
      {"undefined concept", {{Entry::File, "in/undefined_enu.top", "topic: ~undefined()\nlanguage: enu\n\nu:(~nosuch robot) yes\n", 0}}, {}, 1, {},
       {{"[error]", "undefined_enu.top:4: Cannot find concept nosuch in language enu"}}, false},
      {"unreadable file", {{Entry::Unreadable, "in/secret_enu.top", "topic: ~secret()\nlanguage: enu\n", 0}}, {}, 1,
       {}, {{"[error]", "Fail to load", "secret_enu.top", "Permission denied"}}, true},
      {"dangling link", {{Entry::Link, "in/gone_enu.top", "nowhere_enu.top", 0}}, {}, 1, {},
       {{"[error]", "gone_enu.top", "No such file or directory"}}, false},
      {"FIFO", {{Entry::Fifo, "in/p_enu.top", nullptr, 0}}, {}, 0, {}, {{"[warning]", "p_enu.top", "FIFO"}}, false},
      {"link to a device", {{Entry::Link, "in/zero_enu.top", "/dev/zero", 0}}, {}, 0, {},
       {{"[warning]", "zero_enu.top", "device"}}, false},
      {"file over the size limit", {{Entry::Sized, "in/huge_enu.top", nullptr, (qint64(64) << 20) + 1}}, {}, 1, {},
       {{"[error]", "huge_enu.top", "67108865 bytes", "limit"}}, false},
      {"nonexistent root", {}, {"missing"}, 1, {}, {{"[error]", "missing", "No such file or directory"}}, false},
      {"file instead of root", {{Entry::File, "plain.txt", "not a folder", 0}}, {"plain.txt"}, 1, {},
       {{"[error]", "plain.txt", "Not a directory"}}, false},
      {"duplicate topic name",
       {{Entry::File, "in/sub/again_enu.top", "topic: ~good()\nlanguage: enu\nu:(again) yes\n", 0}}, {}, 0,
       {{"good_enu.slm", {{"(u model:standard app: topic:good lang:enu line:3)", {"again"}}}}},
       {{"[warning]", "again_enu.top", "good_enu.top", "already written"}}, false},
      {"hidden files and folders",
       {{Entry::File, "in/.git/x_enu.top", "not a script", 0}, {Entry::File, "in/.#lock_enu.top", "not a script", 0}},
       {}, 0, {}, {}, false},
      {"topic name leaving the output folder",
       {{Entry::File, "in/hostile_enu.top", "topic: ~../../evil()\nlanguage: enu\nu:(evil) yes\n", 0}}, {}, 1, {},
       {{"[error]", "../../evil", "hostile_enu.top"}}, false},
      {"redirection file without topic", {{Entry::File, "in/redirect_enu.top", "multilanguage: good enu:good\n", 0}},
       {}, 0, {}, {}, false},
      {"rule past the determinisation budget", {{Entry::File, "in/wide_enu.top", wide.c_str(), 0}}, {}, 1,
       {{"wide_enu.slm", {{"(u model:standard app: topic:wide lang:enu line:3)", {"hello"}}}}},
       {{"[error]", "wide_enu.top:4: Skipping the sentences of u",
         "line:4: its automaton passes the determinisation budget of 64 states (raise it with the environment variable "
         "RZ_DETERMINISATION_BUDGET, or split the rule)"}},
       false},
      {"concept past the determinisation budget", {{Entry::File, "in/long_enu.top", longConcept.c_str(), 0}}, {}, 1,
       {{"long_enu.slm", {{"(u model:standard app: topic:long lang:enu line:4)", {"hello"}}}}},
       {{"[error]", "The concept long at line 3", "long_enu.top", "left without automaton",
         "determinisation budget of 64 states (raise it with the environment variable RZ_DETERMINISATION_BUDGET"},
        {"[error]", "long_enu.top:3: Skipping the sentences of concept long",
         "determinisation budget of 64 states (raise it"}},
       false},
      {"rule using a concept past the determinisation budget", {{Entry::File, "in/long_enu.top", usesLong.c_str(), 0}},
       {}, 1, {{"long_enu.slm", {{"(u model:standard app: topic:long lang:enu line:4)", {"hello"}}}}},
       {{"[error]", "The concept long at line 3", "left without automaton"},
        {"[error]", "long_enu.top:3: Skipping the sentences of concept long"},
        {"[error]", "long_enu.top:5: Skipping the sentences of u", "line:5: the concept long it uses has no automaton",
         "determinisation budget of 64 states"}},
       false},
      {"missing include",
       {{Entry::File, "in/utensils_enu.top", "topic: ~utensils()\nlanguage: enu\ninclude: forks_enu.top\nu:(fork) yes\n", 0}},
       {}, 1, {}, {{"[error]", "utensils_enu.top:3: File forks_enu.top incorrect"}}, false},
      {"empty script", {{Entry::File, "in/empty_enu.top", "", 0}}, {}, 1, {},
       {{"[error]", "empty_enu.top: The script is empty: it holds no statement"}}, false},
      {"script of comments only", {{Entry::File, "in/notes_enu.top", "# to do\n\n", 0}}, {}, 1, {},
       {{"[error]", "notes_enu.top: The script is empty"}}, false},
      {"super rule",
       {{Entry::File, "in/super_enu.top",
         "topic: ~super()\nlanguage: enu\nu:(hello) hi\nsu:(good morning) yes\n  u1:(thanks) ok\n", 0}},
       {}, 0,
       {{"super_enu.slm",
         {{"(u model:standard app: topic:super lang:enu line:3)", {"hello"}},
          {"(u1 model:supertrigger app: topic:super lang:enu line:5)", {"thanks"}}}}},
       {}, false},
      {"concepts of a broken lexicon",
       {{Entry::File, "in/lexicon_feelings_enu.top",
         "topic: ~feelings()\nlanguage: enu\nconcept:(fine) [fine]\nconcept:(bad) [~nosuch bad]\nconcept:(late) [late]\n",
         0},
        {Entry::File, "in/fine_enu.top", "topic: ~fine()\nlanguage: enu\nu:(I feel ~fine) good\n", 0},
        {Entry::File, "in/bad_enu.top", "topic: ~bad()\nlanguage: enu\nu:(I feel ~bad) sorry\n", 0},
        {Entry::File, "in/late_enu.top", "topic: ~late()\nlanguage: enu\nu:(too ~late) sorry\n", 0}},
       {}, 1, {},
       {{"[error]", "lexicon_feelings_enu.top:4: Cannot find concept nosuch in language enu"},
        {"[error]", "fine_enu.top:3: Cannot use concept fine in language enu defined in topic feelings which is broken"},
        {"[error]", "bad_enu.top:3: Cannot use concept bad in language enu defined in topic feelings which is broken"},
        {"[error]", "late_enu.top:3: Cannot find concept late in language enu"}},
       false},
      {"rule using a refused concept",
       {{Entry::File, "in/refused_enu.top", "topic: ~refused()\nlanguage: enu\nconcept:(r) [a \"a ~r\"]\nu:(~r z) ok\n", 0}},
       {}, 1, {},
       {{"[error]", "Concept r in language enu refers to itself"},
        {"[error]", "refused_enu.top:4: Cannot find concept r in language enu"}},
       false},
  };
  for (const ToolCase& c : cases) {
    if (c.needsPermissions && ::geteuid() == 0) continue;  // root reads any file
    rztest::TempDir dir;
    // The good files are written before each case's own entries.
    for (const QList<Entry>& entries : {goodFiles, c.entries})
      for (const Entry& entry : entries) makeEntry(dir, entry);
    const QString folder = QString::fromStdString(dir.path());
    // Arguments are the language, the output prefix, then the roots: "in" first, followed by the
    // case's extra roots, such as a missing folder or a plain file.
    const ToolRun run = runTool(folder, QStringList({"enu", "out/", "in"}) + c.roots,
                                {{"HOME", folder + "/home"}, {"RZ_DETERMINISATION_BUDGET", tableBudget}});
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.log.toStdString();
    QMap<QString, RuleLines> expected = {{"lexicon_enu.slm", lexiconLines}, {"good_enu.slm", goodLines}};
    for (auto file = c.files.begin(); file != c.files.end(); ++file) expected.insert(file.key(), file.value());
    const QString out = folder + "/out/enu/";
    // Hidden and system entries are listed too, so a leftover temporary file or any unexpected
    // output fails the case. QMap keys come out sorted, matching the listing's name order for
    // these lowercase names.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList(expected.keys())) << c.name;
    for (auto file = expected.begin(); file != expected.end(); ++file)
      EXPECT_EQ(readRuleLines(out + file.key()), file.value()) << c.name << " " << file.key().toStdString();
    for (const QStringList& words : c.reports)
      EXPECT_TRUE(isReported(run.log, words)) << c.name << ": " << words.join(" ").toStdString() << "\n"
                                              << run.log.toStdString();
    // With all reports required to be present, matching this count also rules out any extra error
    // or warning line.
    EXPECT_EQ(run.log.count("[error]") + run.log.count("[warning]"), c.reports.size()) << c.name << "\n"
                                                                                       << run.log.toStdString();
    // The log must hold no tab characters.
    EXPECT_FALSE(run.log.contains('\t')) << c.name;
    EXPECT_FALSE(QFileInfo::exists(folder + "/home")) << c.name << ": the run made the per-user folder";
  }
}

/// The lines of every sentence file of `folder`, each file's sorted, by file name.
QMap<QString, QStringList> sortedOutput(const QString& folder) {
  QMap<QString, QStringList> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    QFile file(folder + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    lines.sort();
    files.insert(name, lines);
  }
  return files;
}

// Both roots hold the same two scripts, written in opposite orders. The uses topic needs the
// defines topic's concept, and both runs must succeed and produce the same lines.
TEST(EndToEnd, FilesAreReadInTheSameOrderWhateverOrderTheyWereMadeIn) {
  rztest::TempDir dir;
  const char* defines = "topic: ~defines()\nlanguage: enu\nconcept:(pet) [cat dog]\n";
  const char* uses = "topic: ~uses()\nlanguage: enu\nu:(my ~pet) nice\n";
  dir.write("first/a_defines_enu.top", defines);
  dir.write("first/b_uses_enu.top", uses);
  dir.write("second/b_uses_enu.top", uses);
  dir.write("second/a_defines_enu.top", defines);
  const QString folder = QString::fromStdString(dir.path());
  for (const char* root : {"first", "second"}) {
    // Each root gets its own output prefix, first-out/ or second-out/.
    const ToolRun run = runTool(folder, {"enu", QString(root) + "-out/", root});
    EXPECT_EQ(run.status, 0) << root << "\n" << run.log.toStdString();
  }
  const QMap<QString, QStringList> first = sortedOutput(folder + "/first-out/enu");
  // Output files are named after the topic (defines, uses), not after the script files (a_defines,
  // b_uses).
  EXPECT_EQ(first.keys(), QStringList({"defines_enu.slm", "uses_enu.slm"}));
  EXPECT_EQ(first, sortedOutput(folder + "/second-out/enu"));
}

// The app root is listed before stock. Its lexicon's concept place uses ~country, which is defined
// only in stock's lexicon, and the run must still succeed with every concept expanded.
TEST(EndToEnd, ALexiconCanUseTheConceptsOfALaterRootsLexicon) {
  rztest::TempDir dir;
  dir.write("stock/lexicon_geo_enu.top", "topic: ~geo()\nlanguage: enu\nconcept:(country) [France Japan]\n");
  dir.write("app/lexicon_places_enu.top", "topic: ~places()\nlanguage: enu\nconcept:(place) [~country home]\n");
  dir.write("app/visit_enu.top", "topic: ~visit()\nlanguage: enu\nu:(I live in ~place) nice\n");
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/", "app", "stock"});
  EXPECT_EQ(run.status, 0) << run.log.toStdString();
  const QString out = QString::fromStdString(dir.file("out/enu/"));
  const RuleLines places = {
      {"(concept place model:standard app: topic:places lang:enu line:3)", {"France", "Japan", "home"}}};
  EXPECT_EQ(readRuleLines(out + "places_enu.slm"), places);
  const RuleLines visit = {{"(u model:standard app: topic:visit lang:enu line:3)",
                            {"I live in France", "I live in Japan", "I live in home"}}};
  EXPECT_EQ(readRuleLines(out + "visit_enu.slm"), visit);
}

// The first run writes 20 + 3 + 1 = 24 lines into out/. The second rewrites the same files with 1
// + 1 lines, and each file must then hold only the new lines, with no tail of the old content.
TEST(EndToEnd, ARunIntoThePrefixOfAnEarlierRunLeavesOnlyItsOwnLines) {
  rztest::TempDir dir;
  const QString folder = QString::fromStdString(dir.path());
  const struct {
    const char* shop;
    const char* greet;
    RuleLines shopLines;
    RuleLines greetLines;
  } runs[] = {
      {"topic: ~shop()\nlanguage: enu\nu:([buy sell rent lend borrow] a {big} {red} car) ok\n",
       "topic: ~greet()\nlanguage: enu\nu:(good [morning evening night] robot) hi\nu:(hello) hi\n",
       {{"(u model:standard app: topic:shop lang:enu line:3)",
         {"buy a car", "buy a big car", "buy a red car", "buy a big red car", "sell a car", "sell a big car",
          "sell a red car", "sell a big red car", "rent a car", "rent a big car", "rent a red car",
          "rent a big red car", "lend a car", "lend a big car", "lend a red car", "lend a big red car",
          "borrow a car", "borrow a big car", "borrow a red car", "borrow a big red car"}}},
       {{"(u model:standard app: topic:greet lang:enu line:3)",
         {"good morning robot", "good evening robot", "good night robot"}},
        {"(u model:standard app: topic:greet lang:enu line:4)", {"hello"}}}},
      {"topic: ~shop()\nlanguage: enu\nu:(buy a car) ok\n", "topic: ~greet()\nlanguage: enu\nu:(hi) hi\n",
       {{"(u model:standard app: topic:shop lang:enu line:3)", {"buy a car"}}},
       {{"(u model:standard app: topic:greet lang:enu line:3)", {"hi"}}}},
  };
  // The same folder is reused, so the second pass overwrites both scripts and writes into the
  // existing output files.
  for (const auto& run : runs) {
    dir.write("in/shop_enu.top", run.shop);
    dir.write("in/greet_enu.top", run.greet);
    const ToolRun result = runTool(folder, {"enu", "out/", "in"});
    EXPECT_EQ(result.status, 0) << result.log.toStdString();
    const QString out = folder + "/out/enu/";
    EXPECT_EQ(readRuleLines(out + "shop_enu.slm"), run.shopLines);
    EXPECT_EQ(readRuleLines(out + "greet_enu.slm"), run.greetLines);
    int lines = 0;
    for (const RuleLines& rules : {run.shopLines, run.greetLines})
      for (const auto& rule : rules) lines += rule.second.size();
    // The shop rule gives 5 verbs × 2 × 2 optional words = 20 lines. Counting newlines also
    // catches repeated lines, which the sets would hide.
    EXPECT_EQ(lineCount(out + "shop_enu.slm") + lineCount(out + "greet_enu.slm"), lines);
    // No hidden temporary file may remain after either run.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"greet_enu.slm", "shop_enu.slm"}));
  }
}

/// Waits until the tool has begun the hidden temporary file of `target`; false after 30 s.
bool waitForTemporary(const QString& folder, const QString& target) {
  // Polls every 10 ms, up to 3000 times, for about 30 s. A match needs the name "." + target + "."
  // as a prefix and a non-zero size, meaning writing has begun.
  for (int waited = 0; waited < 3000; ++waited) {
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
      if (entry.fileName().startsWith("." + target + ".") && entry.size() > 0) return true;
    }
    QThread::msleep(10);
  }
  return false;
}

// The concept has 50 words and the rule uses it four times, giving 50^4 = 6,250,000 sentences.
// That keeps the tool writing long enough to be signalled mid-file.
TEST(EndToEnd, AnInterruptedRunLeavesNoPartialSentenceFile) {
  const struct {
    int signal;
    const char* previous;  // content of an earlier complete file, or null
  } cases[] = {{SIGINT, nullptr}, {SIGINT, "(u model:standard app: topic:big lang:enu line:4) old\n"},
               {SIGKILL, "(u model:standard app: topic:big lang:enu line:4) old\n"}};
  QString words;
  for (int i = 0; i < 50; ++i) words += QString(" word%1").arg(i);
  const QString script = "topic: ~big()\nlanguage: enu\nconcept:(w) [" + words + "]\nu:(~w ~w ~w ~w) ok\n";
  for (const auto& c : cases) {
    rztest::TempDir dir;
    dir.write("in/big_enu.top", script.toStdString());
    // An earlier complete sentence file, which must survive the interruption unchanged.
    if (c.previous) dir.write("out/enu/big_enu.slm", c.previous);
    QProcess tool;
    tool.setWorkingDirectory(QString::fromStdString(dir.path()));
    tool.start(DIALOG_SLM, {"enu", "out/", "in"});
    ASSERT_TRUE(tool.waitForStarted());
    const QString out = QString::fromStdString(dir.file("out/enu"));
    EXPECT_TRUE(waitForTemporary(out, "big_enu.slm")) << c.signal;
    ::kill(tool.processId(), c.signal);
    EXPECT_TRUE(tool.waitForFinished(30000));
    // Both SIGINT and SIGKILL must end the process by the signal, which QProcess reports as
    // CrashExit, not as a normal exit.
    EXPECT_EQ(tool.exitStatus(), QProcess::CrashExit) << c.signal;
    QFile target(out + "/big_enu.slm");
    // The target holds the earlier content byte for byte, or, when there was none, does not exist
    // at all.
    if (c.previous) {
      ASSERT_TRUE(target.open(QIODevice::ReadOnly));
      EXPECT_EQ(target.readAll(), QByteArray(c.previous)) << c.signal;
    } else {
      EXPECT_FALSE(target.exists()) << c.signal;
    }
    // Interrupted, the tool removes its temporary file; killed, it cannot.
    const int left = QDir(out).entryList(QDir::Files | QDir::Hidden).size();
    // The count is one for the earlier target plus one for the temporary file that SIGKILL leaves.
    // For example, SIGKILL with an earlier file expects 2, and SIGINT without one expects 0.
    EXPECT_EQ(left, (c.previous ? 1 : 0) + (c.signal == SIGKILL ? 1 : 0)) << c.signal;
  }
}

TEST(EndToEnd, ARunRemovesTheTemporaryFilesThatEndedRunsLeftForItsTargets) {
  rztest::TempDir dir;
  // The removed names carry this id, which the test treats as belonging to an ended run. The kept
  // names use the test's own live process id instead.
  const QString ended = QString::number(rztest::endedProcessId());
  const QString live = QString::number(::getpid());
  // Both names follow the pattern "." + target + "." + pid + "-" + number + ".tmp", with targets
  // robot_enu.slm and lexicon_enu.slm, which this run writes from the fixtures.
  const QStringList removed = {".robot_enu.slm." + ended + "-0.tmp", ".lexicon_enu.slm." + ended + "-3.tmp"};
  // Kept are: a name carrying a live process id, a name for a target this run does not write, and
  // a name with a trailing "~" after ".tmp".
  const QStringList kept = {".robot_enu.slm." + live + "-0.tmp", ".other_enu.slm." + ended + "-0.tmp",
                            ".robot_enu.slm." + ended + "-0.tmp~"};
  for (const QString& name : removed + kept) dir.write(("out/enu/" + name).toStdString(), "left behind\n");
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/", fixtures()});
  EXPECT_EQ(run.status, 0) << run.log.toStdString();
  QStringList expected = kept + QStringList({"lexicon_enu.slm", "robot_enu.slm"});
  expected.sort();
  const QDir out(QString::fromStdString(dir.file("out/enu")));
  // Joining into one string shows the whole listing when the comparison fails. Both sides are in
  // name order.
  EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toStdString(),
            expected.join(' ').toStdString());
}

/// A topic of the language whose trigger has 3600 sentences and whose concept has 60.
QByteArray squareScript(const QString& language) {
  // Sixty words: the concept yields 60 lines, and "~w ~w" yields 60 × 60 = 3600.
  QString words;
  for (int i = 0; i < 60; ++i) words += QString(" w%1").arg(i);
  return QString("topic: ~square()\nlanguage: %1\nconcept:(w) [%2]\nu:(~w ~w) ok\n").arg(language, words).toUtf8();
}

TEST(EndToEnd, JapaneseCapsEveryRuleAt2000Lines) {
  rztest::TempDir dir;
  const struct {
    const char* language;
    int lines;
  } cases[] = {{"jpj", 2000 + 60}, {"enu", 3600 + 60}, {"JPJ", 3600 + 60}};
  for (const auto& c : cases) {
    const QString language = c.language;
    // The same folder and in/ root are shared, so a later case's run also sees the earlier cases'
    // scripts. Each run writes into out/ followed by its own language's folder.
    dir.write(("in/square_" + language + ".top").toStdString(), squareScript(language).toStdString());
    const ToolRun run = runTool(QString::fromStdString(dir.path()), {language, "out/", "in"});
    EXPECT_EQ(lineCount(QString::fromStdString(dir.file("out/")) + language + "/square_" + language + ".slm"),
              c.lines)
        << c.language << "\n" << run.log.toStdString();
  }
}

TEST(EndToEnd, NoRootWritesNothingAndWarns) {
  rztest::TempDir dir;
  // Only a language and an output prefix are given, with no root.
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(lastLogLine(run).endsWith("0 sentences generated"));
  EXPECT_TRUE(run.log.contains("[warning]") && run.log.contains("No topic script of language enu"))
      << run.log.toStdString();
  // The output folder is never created when there is nothing to write.
  EXPECT_FALSE(QDir(QString::fromStdString(dir.file("out"))).exists());
}

TEST(EndToEnd, FewerThanTwoArgumentsOrNoLanguagePrintUsage) {
  rztest::TempDir dir;
  // Three argument lists: none, a language alone, and an empty language with a prefix and a root.
  for (const QStringList& arguments : {QStringList(), QStringList({"enu"}), QStringList({"", "out/", "."})}) {
    const ToolRun run = runTool(QString::fromStdString(dir.path()), arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.log.startsWith("usage: ")) << run.log.toStdString();
    // The usage text must describe all three exit statuses.
    for (const char* status : {"0 when", "1 when", "2 for a usage error"})
      EXPECT_TRUE(run.log.contains(status)) << status << ": " << run.log.toStdString();
  }
}

TEST(EndToEnd, TheBudgetVariableTakesDigitsAloneWithinItsRange) {
  // The log must equal this text exactly, so a refused value prints nothing else.
  const QString refusal = "RZ_DETERMINISATION_BUDGET must be a whole number from 1 to 2305843009213693951, in "
                          "digits alone (no blank or sign)\n";
  const struct {
    const char* value;
    bool accepted;
  } cases[] = {{"1", true},     {"4194304", true},   {"2305843009213693951", true}, {"2305843009213693952", false},
               {"99999999999999999999999", false},   {"0", false}, {"", false},   {" 12", false},
               {"12 ", false},  {"+12", false},      {"-1", false}, {"1e6", false}};
  rztest::TempDir dir;
  for (const auto& c : cases) {
    // No root is given, so an accepted value ends like a run with no roots, with status 0. A
    // refused value must give status 2.
    const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "out/"}, {{"RZ_DETERMINISATION_BUDGET", c.value}});
    EXPECT_EQ(run.status, c.accepted ? 0 : 2) << "\"" << c.value << "\"";
    // The upper bound itself is accepted while the next integer is refused. Blanks, signs,
    // exponents, zero and the empty string are refused as well.
    EXPECT_EQ(run.log == refusal, !c.accepted) << "\"" << c.value << "\": " << run.log.toStdString();
  }
}

TEST(EndToEnd, MissingOutputFolderIsCreated) {
  rztest::TempDir dir;
  // Neither "deep" nor "deep/er" exists beforehand, so the tool must make every missing level.
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "deep/er/", fixtures()});
  // The robot fixture gives 3 + 1 + 2 + 1 = 7 lines.
  EXPECT_EQ(lineCount(QString::fromStdString(dir.file("deep/er/enu/robot_enu.slm"))), 7);
}

TEST(EndToEnd, UnwritableSentenceFileIsAnError) {
  rztest::TempDir dir;
  // A plain file named "blocked" stands where the output prefix's folder would be, so
  // "blocked/enu" cannot be made.
  dir.write("blocked", "a file where the output folder should go");
  const ToolRun run = runTool(QString::fromStdString(dir.path()), {"enu", "blocked/", fixtures()});
  EXPECT_EQ(run.status, 1);
  // Making the folder fails with "Not a directory", and the log names the folder as given on the
  // command line.
  EXPECT_TRUE(run.log.contains("Cannot create the output folder blocked/enu: Not a directory")) << run.log.toStdString();
  EXPECT_TRUE(run.log.contains("blocked/enu/robot_enu.slm")) << run.log.toStdString();
  // No file is reported as saved, the error names the target file, and the summary reports zero
  // sentences with status 1.
  EXPECT_FALSE(run.log.contains("saved to"));
  EXPECT_TRUE(lastLogLine(run).endsWith(" 0 sentences generated")) << run.log.toStdString();
}

}  // namespace
