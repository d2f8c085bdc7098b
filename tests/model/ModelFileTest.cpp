// The model file: a model saved and read back answers as the original (one table of script
// fixtures), shares its words as the original, carries the two switches and the version text;
// a save that fails leaves the earlier file whole, a load that fails leaves the model as it was,
// and the errors name the path, after "Corrupted archive " with what was wrong for a damaged file.
#include "core/elements/DlgElement.h"
#include "core/rules/ModelRule.h"
#include "model/DialogModel.h"
#include "model/ModelFileFixture.h"
#include "model/SemanticModelSetup.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/Unprivileged.h"
#include "value/ModelArchive.h"

#include <QDir>
#include <QHash>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace RZ::Dialog;
using rztest::Scripts;
using rztest::Utterance;

namespace {

using rztest::lexiconScript;
using rztest::robotScript;

const char* const proposals =
    "topic: ~play()\n"
    "language: enu\n"
    "proposal: do you like robots\n"
    "    u1:(yes) great\n"
    "    u1:(no) [\"a pity\" \"too bad\"]\n"
    "u:(let us play) ^goto(play)\n";

const char* const fruit =
    "topic: ~fruit()\n"
    "language: enu\n"
    "dynamic:fruits\n"
    "u:(I eat ~fruits) yum\n";

const char* const actions =
    "topic: ~actions()\n"
    "language: enu\n"
    "def: greet($name) hello $name\n"
    "u:(dance) ^start(animations/dance) let us dance ^stop(animations/dance)\n"
    "u:(say hello to _*) ^greet($1)\n"
    "u:(count) [one two three]\n";

const char* const french =
    "topic: ~musique()\n"
    "language: frf\n"
    "concept:(genre) [jazz \"musique classique\"]\n"
    "u:(joue du _~genre) d'accord, voilà du $1\n"
    "u:(quelle est la météo) il fait beau\n";

/// A word the file first names as a call's one-word argument, inside an answer, and then as a
/// word of a later rule's input.
const char* const goPlay =
    "topic: ~go()\n"
    "language: enu\n"
    "u:(let us go) ^goto(play)\n"
    "u:(play) fine\n";

/// A "^repeat" answer makes the next group opened a repeated one, here a group of a later rule
/// that holds a wildcard: its copies hold copies of the wildcard's loop.
const char* const repeatedWildcard =
    "topic: ~again()\n"
    "language: enu\n"
    "u:(hello) ^repeat hi\n"
    "u:([my *] end) bye\n";

/// The rules that the small statistical model knows the words of.
const char* const talk = "topic: ~talk()\nlanguage: enu\nu:(hello world) hi\nu:(rain) wet\n";

const char* const japanese =
    "topic: ~aisatsu()\n"
    "language: jpj\n"
    "u:(こんにちは) はい\n"
    "u:([おはよう こんばんは] ロボット) どうも\n";

/// One fixture of the round-trip table.
struct RoundTrip {
  const char* name;
  Scripts scripts;
  QStringList languages;
  std::vector<Utterance> utterances;
};

const std::vector<RoundTrip> roundTrips = {
    {"concepts, captures, wildcards, sub-rules, proposals",
     {{"lexicon_enu.top", lexiconScript}, {"robot_enu.top", robotScript}, {"play_enu.top", proposals}},
     {"enu"},
     {{"enu", "hello robot"},
      {"enu", "my name is Paul Smith"},
      {"enu", "i like dark red"},
      {"enu", "please tell me blue things"},
      {"enu", "show me red things"},
      {"enu", "let us play"},
      {"enu", "nobody says that"}}},
    {"functions with parameters, script functions, sequential answers",
     {{"actions_enu.top", actions}},
     {"enu"},
     {{"enu", "dance"}, {"enu", "say hello to Paul"}, {"enu", "count"}, {"enu", "count"}}},
    {"a word named first by a call's argument, then by a rule",
     {{"go_enu.top", goPlay}},
     {"enu"},
     {{"enu", "play"}, {"enu", "let us go"}}},
    {"a wildcard in a repeated group",
     {{"again_enu.top", repeatedWildcard}},
     {"enu"},
     {{"enu", "my end"}, {"enu", "my name my name end"}, {"enu", "hello"}}},
    {"dynamic concept without values",
     {{"fruit_enu.top", fruit}},
     {"enu"},
     {{"enu", "I eat apple"}}},
    {"several languages, one of characters",
     {{"lexicon_enu.top", lexiconScript}, {"robot_enu.top", robotScript}, {"musique_frf.top", french},
      {"aisatsu_jpj.top", japanese}},
     {"enu", "frf", "jpj"},
     {{"frf", "joue du musique classique"},
      {"frf", "quelle est la météo"},
      {"jpj", "こんにちは"},
      {"jpj", "こんばんはロボット"},
      {"enu", "i like blue"}}},
};

/// A temporary folder and the character language of the fixtures, for every test.
class ModelFile : public ::testing::Test {
protected:
  void SetUp() override { DialogModel::addCharacterLanguage("jpj"); }
  void TearDown() override {
    DialogModel::removeCharacterLanguage("jpj");
    DialogModel::setUseSemanticModel(false);
    DialogModel::setStatisticalMatchingOnly(false);
  }

  std::string path(const std::string& name) const { return folder.file(name); }

  rztest::TempDir folder;
  rztest::ScopedEnv userData{"KU_USER_DATA_PATH", folder.path()};  // where data managers keep their files
};

/// For each language, the word texts of every rule's input paths, each with the elements that
/// bear it; a shared word has one element.
QHash<QString, QSet<const DlgElement*>> wordElements(DialogModel& model) {
  QHash<QString, QSet<const DlgElement*>> words;
  for (Rule* rule : model.getRules()) {
    QList<QList<DlgElement*>> paths;
    rule->getInputPaths(paths);
    for (const QList<DlgElement*>& path : paths) {
      for (const DlgElement* element : path) {
        if (element->isType(ElementKind::Word)) words[rule->getLanguage() + ":" + element->getText()].insert(element);
      }
    }
  }
  return words;
}

TEST_F(ModelFile, AModelReadBackAnswersAsTheOriginal) {
  for (const RoundTrip& fixture : roundTrips) {
    SCOPED_TRACE(fixture.name);
    // With a data manager, as a host runs them: a script function's call binds its parameters.
    DialogModel original(rztest::recordingDataManager());
    rztest::loadScripts(original, folder, fixture.scripts);
    const std::string file = path("model.bin");
    original.save(file.c_str());
    // Saving starts every answer over, so both models answer from their first answers.
    const rztest::Snapshot expected = rztest::snapshot(original, fixture.languages, fixture.utterances, folder);

    DialogModel loaded(file.c_str(), rztest::recordingDataManager());
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_TRUE(loaded.isCompiled());
    EXPECT_EQ(rztest::snapshot(loaded, fixture.languages, fixture.utterances, folder), expected);

    const QHash<QString, QSet<const DlgElement*>> words = wordElements(loaded);
    const QStringList loadedWords = words.keys(), originalWords = wordElements(original).keys();
    EXPECT_EQ(QSet<QString>(loadedWords.begin(), loadedWords.end()),
              QSet<QString>(originalWords.begin(), originalWords.end()));
    for (auto it = words.cbegin(); it != words.cend(); ++it) EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
  }
}

TEST_F(ModelFile, FilesOfTheEarlierFormatsLoadAndAnswerAsTheirScript) {
  const std::vector<Utterance> utterances = {
      {"enu", "i like red"}, {"enu", "i like blue very much"}, {"enu", "yes"}, {"enu", "i like green"}};
  DialogModel compiled;
  rztest::loadScripts(compiled, folder, {{"small_enu.top", rztest::smallScript}});
  const rztest::Snapshot expected = rztest::snapshot(compiled, {"enu"}, utterances, folder);
  // Automata with their nodes as objects of the archive: reached from each other (version 0),
  // then in a flat list (version 1), before each automaton's nodes became one record.
  for (const char* earlier : {"small_model.bin", "small_model_flat_lists.bin"}) {
    DialogModel loaded((std::string(RZ_SOURCE_DIR) + "/fuzz/corpus/model_fuzz/" + earlier).c_str());
    EXPECT_EQ(rztest::snapshot(loaded, {"enu"}, utterances, folder), expected) << earlier;
  }
}

TEST_F(ModelFile, AModelWithAStatisticalModelAnswersAfterLoadingAndIsDestroyedCleanly) {
  const std::string file = path("semantic.bin");
  {
    DialogModel original;
    rztest::loadScripts(original, folder, {{"talk_enu.top", talk}});
    rztest::useSmallSemanticModel(original, folder, {0, 1});
    original.compile();
    ASSERT_EQ(original.match("hello world", "enu", ModelKind::Standard, 3, 0.0f)->getRuleId(), 0);
    original.save(file.c_str());
    DialogModel::setUseSemanticModel(false);
  }
  // The file turns the switch back on; the statistical model's index holds a table and a set,
  // whose elements the reader builds on its stack and must not take for objects it made.
  DialogModel loaded(file.c_str());
  ASSERT_NE(loaded.getStatisticalSim("enu"), nullptr);
  EXPECT_EQ(loaded.getStatisticalSim("frf"), nullptr);
  EXPECT_EQ(loaded.match("hello world", "enu", ModelKind::Standard, 3, 0.0f)->getRuleId(), 0);
  EXPECT_EQ(loaded.match("rain", "enu", ModelKind::Standard, 3, 0.0f)->getRuleId(), 1);
}

TEST_F(ModelFile, ALoadedModelIsCompiledOnceItHasItsRuntimeBack) {
  DialogModel original;
  rztest::loadScripts(original, folder, {{"actions_enu.top", actions}});
  const std::string file = path("model.bin");
  original.save(file.c_str());
  DialogModel model;
  EXPECT_FALSE(model.isLoaded());
  model.load(file.c_str());
  EXPECT_TRUE(model.isLoaded());
  EXPECT_FALSE(model.isCompiled());
  // Without its instruction table the model refuses a topic, and says what it lacks.
  const QList<Instruction> more =
      rztest::parseScript(folder, "more_enu.top", "topic: ~more()\nlanguage: enu\nu:(jump) ok\n");
  EXPECT_EQ(rztest::errorOf([&] { model.loadTopic(more); }),
            "\tloadTopic::RZDialog\n\tThe model was read from a model file: call restoreRuntime before loading a "
            "topic");
  EXPECT_EQ(model.getRules().size(), original.getRules().size());
  model.restoreRuntime(boost::shared_ptr<DataManager>(), ku::AnyObject(), ku::AnyObject());
  EXPECT_TRUE(model.isCompiled());
  const int dance = original.match("dance", "enu", ModelKind::Standard, 0, 0.0f)->getRuleId();
  EXPECT_EQ(model.match("dance", "enu", ModelKind::Standard, 0, 0.0f)->getRuleId(), dance);
  // The instruction table is back: a topic loads after the file.
  model.loadTopic(more)->activateAll();
  model.compile();
  EXPECT_EQ(model.match("jump", "enu", ModelKind::Standard, 0, 0.0f)->getRuleId(), original.getRules().size());
}

TEST_F(ModelFile, AFileSavedBeforeCallsKeptTheirArgumentsStillLoads) {
  // The actions script with a data manager, saved when a script function's call record had no
  // arguments: the call comes back without them, everything else as it was saved.
  DialogModel loaded((std::string(RZ_TEST_DIR) + "/fixtures/actions_before_call_arguments.bin").c_str(),
                     rztest::recordingDataManager());
  DialogModel compiled(rztest::recordingDataManager());
  rztest::loadScripts(compiled, folder, {{"actions_enu.top", actions}});
  for (const char* text : {"dance", "count"})
    EXPECT_EQ(rztest::describeMatch(loaded, {"enu", text}), rztest::describeMatch(compiled, {"enu", text})) << text;
  const QString call = rztest::describeMatch(compiled, {"enu", "say hello to Paul"});
  ASSERT_NE(call.indexOf("79:{1:hello 1:Paul}"), -1) << call.toStdString();
  EXPECT_EQ(rztest::describeMatch(loaded, {"enu", "say hello to Paul"}),
            QString(call).replace("79:{1:hello 1:Paul}", "79:"));
}

TEST_F(ModelFile, WhatChangesWhileRunningTravelsInTheFileButDynamicConceptValues) {
  DialogModel original;
  rztest::loadScripts(original, folder,
                      {{"fruit_enu.top", fruit}, {"lexicon_enu.top", lexiconScript}, {"robot_enu.top", robotScript}});
  original.setConcept("fruits", "enu", {"apple", "green pear"});
  original.setTranslation("enu", "greeting", "hello");
  original.getTree("enu", "robot")->deactivate();
  const std::string file = path("model.bin");
  original.save(file.c_str());

  DialogModel loaded(file.c_str());
  // A dynamic concept's values belong to the running host, which sets them again.
  EXPECT_TRUE(loaded.match("I eat green pear", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty());
  loaded.setConcept("fruits", "enu", {"green pear"});
  EXPECT_EQ(loaded.match("I eat green pear", "enu", ModelKind::Standard, 0, 0.0f)->getRuleId(), loaded.getRules().at(1)->getId());
  EXPECT_EQ(loaded.translate("enu", "greeting"), "hello");
  EXPECT_TRUE(loaded.match("hello robot", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty());  // its topic is off
  loaded.getTree("enu", "robot")->activateAll();
  EXPECT_FALSE(loaded.match("hello robot", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty());
}

TEST_F(ModelFile, SavingStartsEveryAnswerOver) {
  DialogModel model;
  rztest::loadScripts(model, folder, {{"actions_enu.top", actions}});
  const QString first = rztest::describeMatch(model, {"enu", "count"});
  EXPECT_NE(rztest::describeMatch(model, {"enu", "count"}), first);
  model.save(path("model.bin").c_str());
  EXPECT_EQ(rztest::describeMatch(model, {"enu", "count"}), first);
}

TEST_F(ModelFile, TheTwoSwitchesComeBackFromTheFile) {
  DialogModel model;
  rztest::loadScripts(model, folder, {{"actions_enu.top", actions}});
  const std::string file = path("model.bin");
  for (const bool on : {true, false}) {
    DialogModel::setUseSemanticModel(on);
    DialogModel::setStatisticalMatchingOnly(on);
    model.save(file.c_str());
    DialogModel::setUseSemanticModel(!on);
    DialogModel::setStatisticalMatchingOnly(!on);
    DialogModel loaded(file.c_str());
    // Only the statistical mode answers when the switch is on; the exact one then answers nothing.
    EXPECT_EQ(loaded.match("dance", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty(), on) << on;
  }
}

TEST_F(ModelFile, TheVersionTextComesFirstAndATextIsSavedUpToItsFirstNul) {
  rztest::TempDir data;
  rztest::ScopedEnv paths("KU_DATA_PATHS", data.path());
  DialogModel model;
  model.setTranslation("enu", "key", QString("ab") + QChar(0) + "cd");
  const std::string file = path("model.bin");
  model.save(file.c_str());
  std::ifstream in(file, std::ios::binary);
  ModelIArchive archive(in, 0);
  std::string version;
  archive & version;
  EXPECT_EQ(version, "-1");  // no "version.ini" in any data folder
  EXPECT_EQ(DialogModel(file.c_str()).translate("enu", "key"), "ab");
}

TEST_F(ModelFile, VersionTextIsTheFirstKeyOfItsGroup) {
  const struct {
    const char* ini;
    const char* version;
  } cases[] = {
      {"[VERSION]\nversion=2.4.1\n", "2.4.1"},
      // The INI reader lists keys in sorted order.
      {"[VERSION]\nversion=2.4.1\nbuild=17\n", "17"},
      {"[VERSION]\n", "-1"},
      {"[OTHER]\nversion=1\n", "-1"},
  };
  for (const auto& c : cases) {
    rztest::TempDir data;
    data.write("dialog/version.ini", c.ini);
    rztest::ScopedEnv paths("KU_DATA_PATHS", data.path());
    EXPECT_EQ(readModelVersion().toStdString(), c.version) << c.ini;
  }
  rztest::TempDir empty;
  rztest::ScopedEnv paths("KU_DATA_PATHS", empty.path());
  EXPECT_EQ(readModelVersion(), "-1");
}

TEST_F(ModelFile, LoadErrorsNameThePathOrTheDamage) {
  DialogModel model;
  rztest::loadScripts(model, folder, {{"actions_enu.top", actions}});
  const std::string good = path("model.bin");
  model.save(good.c_str());
  const QByteArray bytes = rztest::fileBytes(good);
  const std::string cut = path("cut.bin");
  // The header, the version text and a few bytes of the model.
  const QByteArray version = readModelVersion().toUtf8();
  rztest::writeBytes(cut, bytes.left(bytes.indexOf(version) + version.size() + 6));
  const std::string text = path("text.bin");
  rztest::writeBytes(text, "topic: ~t()\n");
  const std::string missing = path("missing.bin");

  const struct {
    std::string file;
    std::string error;
  } cases[] = {
      {missing, "\tD-serialization::RZDialog\n\tCannot open the model file " + missing + ": No such file or directory"},
      {text, "\tD-serialization::RZDialog\n\tNot a model file " + text +
                 ": input stream error-string longer than the archive"},
      {folder.path(), "\tD-serialization::RZDialog\n\tCannot open the model file " + folder.path() + ": Is a directory"},
      {cut, "\tD-serialization::RZDialog\n\tCorrupted archive " + cut + ": input stream error"},
  };
  for (const auto& c : cases) {
    DialogModel target;
    EXPECT_EQ(rztest::errorOf([&] { target.load(c.file.c_str()); }), c.error);
    EXPECT_EQ(rztest::errorOf([&] { DialogModel constructed(c.file.c_str()); }), c.error);
  }
}

TEST_F(ModelFile, AFailedLoadLeavesTheModelAsItWas) {
  DialogModel model;
  rztest::loadScripts(model, folder, {{"lexicon_enu.top", lexiconScript}, {"robot_enu.top", robotScript}});
  const std::string file = path("other.bin");
  {
    DialogModel other;
    rztest::loadScripts(other, folder, {{"actions_enu.top", actions}});
    DialogModel::setUseSemanticModel(true);
    other.save(file.c_str());
    DialogModel::setUseSemanticModel(false);
  }
  const QByteArray bytes = rztest::fileBytes(file);
  rztest::writeBytes(file, bytes.left(bytes.size() - 1));
  const std::vector<Utterance> utterances = {{"enu", "hello robot"}, {"enu", "i like red"}, {"enu", "dance"}};
  const rztest::Snapshot before = rztest::snapshot(model, {"enu"}, utterances, folder);
  EXPECT_EQ(rztest::errorOf([&] { model.load(file.c_str()); }),
            "\tD-serialization::RZDialog\n\tCorrupted archive " + file + ": input stream error");
  EXPECT_FALSE(model.isLoaded());
  model.reset();  // the snapshot moved the answers on
  EXPECT_EQ(rztest::snapshot(model, {"enu"}, utterances, folder), before);
  EXPECT_FALSE(DialogModel(DialogModel()).isLoaded());
  // The switch in the file was not applied.
  EXPECT_FALSE(model.match("hello robot", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty());
}

TEST_F(ModelFile, AFailedSaveLeavesTheEarlierFileWhole) {
  DialogModel small;
  rztest::loadScripts(small, folder, {{"actions_enu.top", actions}});
  DialogModel large;
  rztest::loadScripts(large, folder,
                      {{"lexicon_enu.top", lexiconScript}, {"robot_enu.top", robotScript}, {"fruit_enu.top", fruit}});
  const std::string target = folder.file("models/model.bin");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.file("models"))));
  small.save(target.c_str());
  const QByteArray good = rztest::fileBytes(target);

  const std::string prefix = "\tD-serialization::RZDialog\n\t";
  {
    // A disk that fills up part-way through the file.
    rztest::FileSizeLimit limit(good.size() + 16);
    const std::string error = rztest::errorOf([&] { large.save(target.c_str()); });
    EXPECT_EQ(error.rfind(prefix + "Cannot write the model file " + target + ": ", 0), 0u) << error;
  }
  // A folder the saving user may not write, holding a file it may (the superuser writes anyway,
  // so the save runs as nobody).
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder.file("models").c_str(), 0555), 0);
  const std::string error =
      rztest::runUnprivileged([&] { return rztest::errorOf([&] { large.save(target.c_str()); }); });
  EXPECT_EQ(error.rfind(prefix + "Cannot create the model file " + target + ": ", 0), 0u) << error;
  ::chmod(folder.file("models").c_str(), 0755);
  EXPECT_EQ(rztest::fileBytes(target), good);
  EXPECT_EQ(QDir(QString::fromStdString(folder.file("models"))).entryList(QDir::Files | QDir::Hidden),
            QStringList({"model.bin"}));  // no temporary file left behind
  EXPECT_EQ(DialogModel(target.c_str()).getRules().size(), small.getRules().size());
}

TEST_F(ModelFile, ALoadedBuilderStillRefusesAConceptThatReachesItself) {
  DialogModel original;
  rztest::loadScripts(original, folder,
                      {{"lexicon_enu.top", "topic: ~lexicon()\nlanguage: enu\nconcept:(b) [y]\nconcept:(a) [x ~b]\n"}});
  const std::string file = path("model.bin");
  original.save(file.c_str());
  DialogModel loaded(file.c_str());
  rztest::LogCapture log;
  loaded.loadTopic(rztest::parseScript(folder, "more_enu.top",
                                       "topic: ~more()\nlanguage: enu\nconcept:(b) [z ~a]\nu:(say ~a) ok\n"))
      ->activateAll();
  EXPECT_TRUE(log.contains("Concept b in language enu refers to itself through concept a"));
  loaded.compile();
  EXPECT_FALSE(loaded.match("say y", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty());  // b keeps its first definition
}

TEST_F(ModelFile, ConceptsUsingTheLevelBelowSeveralTimesTravelAndAnswer) {
  DialogModel original;
  rztest::loadScripts(original, folder, {{"doubling_enu.top", rztest::doublingScript(20)}});
  const std::string file = path("model.bin");
  original.save(file.c_str());
  DialogModel loaded(file.c_str());
  ASSERT_TRUE(loaded.isLoaded());
  const QList<Rule*> rules = loaded.getRules();
  ASSERT_EQ(rules.size(), 22);
  EXPECT_EQ(static_cast<const ModelRule*>(rules[20])->getReferencedConcepts().size(), 20) << "c0 to c19, once each";
  for (const char* said : {"a z", "x20 z", "x3 x3 z"})
    EXPECT_EQ(loaded.match(said, "enu", ModelKind::Standard, 0, 0.0f)->getRuleId(), 21) << said;
}

}  // namespace
