// The model's Markov generators: one per language, taught the example sentences of its rules.
#include "model/DialogModel.h"
#include "model/ModelTestScripts.h"
#include "value/RZError.h"

#include <QSet>
#include <QtGlobal>

using namespace RZ::Dialog;

namespace {

QSet<QString> sentencesOf(DialogModel& model, const QString& language, int length) {
  QSet<QString> seen;
  for (int i = 0; i < 100; ++i) seen.insert(model.generateMarkovSentences(language, length).join(' '));
  return seen;
}

TEST(ModelMarkov, GeneratorsLearnTheRulesExampleSentences) {
  rztest::TempDir folder;
  DialogModel model;
  model.loadTopic(rztest::parseScript(folder, "robot_enu.top",
                                      "topic: ~robot()\nlanguage: enu\n"
                                      "u:(hello [robot friend]) hi\n"
                                      "u:(my name is *) nice to meet you\n"));
  model.loadTopic(rztest::parseScript(folder, "robot_frf.top",
                                      "topic: ~robot()\nlanguage: frf\nu:(bonjour robot) salut\n"));
  EXPECT_TRUE(model.generateMarkovSentences("enu", 2).isEmpty());  // nothing made yet
  model.initMarkovGenerators();
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  qsrand(1);
  QT_WARNING_POP
  // The sentence with an open slot teaches nothing: no sentence of three or four words exists.
  EXPECT_EQ(sentencesOf(model, "enu", 2), (QSet<QString>{"hello robot", "hello friend"}));
  EXPECT_EQ(sentencesOf(model, "enu", 4), (QSet<QString>{"hello robot", "hello friend"}));
  EXPECT_EQ(sentencesOf(model, "frf", 3), QSet<QString>{"bonjour robot"});
  EXPECT_TRUE(model.generateMarkovSentences("jpj", 2).isEmpty());
  EXPECT_THROW(model.generateMarkovSentences("enu", 1), RZError);
}

TEST(ModelMarkov, EachRuleTeachesAtMostItsShareOfSentences) {
  // One rule of 40 x 40 = 1600 sentences: only the first 1000 of its shuffled list are learned.
  rztest::TempDir folder;
  std::string words;
  for (int i = 0; i < 40; ++i) words += " a" + std::to_string(i);
  DialogModel model;
  model.loadTopic(rztest::parseScript(folder, "big_enu.top",
                                      "topic: ~big()\nlanguage: enu\nconcept:(w) [" + words +
                                          "]\nu:(~w ~w) ok\nu:(alone) yes\n"));
  model.initMarkovGenerators();
  QSet<QString> seen;
  for (int i = 0; i < 20000; ++i) seen.insert(model.generateMarkovSentences("enu", 2).join(' '));
  EXPECT_TRUE(seen.contains("alone"));
  EXPECT_TRUE(seen.contains("a7"));  // the concept's own rule teaches its words
  // At most the 1000 learned pairs, the 40 concept words and "alone"; without the cap all 1600
  // pairs would come out of 20000 draws.
  EXPECT_LE(seen.size(), 1000 + 40 + 1);
  EXPECT_GT(seen.size(), 900);
}

}  // namespace
