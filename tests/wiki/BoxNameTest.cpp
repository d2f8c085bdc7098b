// A box name gathered word by word against its plain definition: after each word holding
// "Infobox", every "Infobox_" and then every "Infobox" removed from the whole name. Compared over
// worked names and many random names made of pieces of the marks, whole marks, and marks nested
// in marks (so that removals join new marks at the end of the name, further back, across each
// other's junctions and across the two passes).
#include "PlainBoxName.h"
#include "wiki/BoxName.h"

#include <QStringList>
#include <gtest/gtest.h>

using RZ::Dialog::BoxName;

namespace {

/// Checks the name after each word, and what each word answers.
void expectPlainName(const QStringList& words) {
  SCOPED_TRACE(words.join(' ').toStdString());
  BoxName name;
  for (int i = 0; i < words.size(); ++i) {
    EXPECT_EQ(name.append(words[i]), words[i].contains("Infobox")) << "word " << i;
    ASSERT_EQ(name.text(), rztest::plainBoxName(words.mid(0, i + 1))) << "after word " << i;
  }
}

/// `depth` marks nested in one another: "Inf" × depth, "Infobox", "obox" × depth.
QString nested(int depth) { return QString("Inf").repeated(depth) + "Infobox" + QString("obox").repeated(depth); }

TEST(BoxName, WorkedNamesLoseTheirMarksOnePassPerMarkedWord) {
  struct Case {
    QStringList words;
    QString name;
  };
  const QList<Case> cases = {
      {{}, ""},
      {{"Infobox", "Artiste", "musical"}, "Artistemusical"},
      {{"Infobox_Ville"}, "Ville"},
      {{"Info", "box"}, "Infobox"},  // no word holds the mark: nothing is removed
      {{"Info", "box", "Infobox"}, ""},
      {{"InfoInfoboxbox"}, "Infobox"},
      {{"InfoInfoboxbox", "Infobox"}, ""},
      {{nested(3), "x", "Infobox", "Infobox"}, "Infoboxx"},
      {{nested(3), "x", "Infobox", "Infobox", "Infobox"}, "x"},
      // "Infobox_" taken out in the first pass joins an "Infobox" that the second pass takes out.
      {{"InfoboInfobox_x_"}, "_"},
      // The second pass joins an "Infobox_" that waits for the next marked word.
      {{"InfoboInfoboxx_z"}, "Infobox_z"},
      {{"InfoboInfoboxx_z", "Infobox"}, "z"},
  };
  for (const Case& c : cases) {
    expectPlainName(c.words);
    BoxName name;
    for (const QString& word : c.words) name.append(word);
    EXPECT_EQ(name.text(), c.name) << c.words.join(' ').toStdString();
  }
}

TEST(BoxName, DeeplyNestedMarksArePeeledOneLevelPerMarkedWord) {
  for (const int depth : {1, 2, 7, 40}) {
    QStringList words = {"a" + nested(depth) + "b", "x", "y"};
    for (int i = 0; i < depth + 1; ++i) words << "Infobox";
    expectPlainName(words);
    // Nested on both sides of a junction and around "Infobox_" marks.
    expectPlainName({"Infobo" + nested(depth) + "x_", "Infobox_" + nested(depth), "Infobox", "Infobox", "Infobox"});
  }
}

TEST(BoxName, RandomNamesOfMarkPiecesMatchTheRemovalOverTheWholeName) {
  const QStringList pieces = {"Info", "box", "bo", "_", "Infobox", "Infobox_", "In", "fobox", "x", "Inf",
                              "obox", "Infobo", "x_", "I", "nfobox", "InfoInfoboxbox", nested(2), "z"};
  std::mt19937 random(59);
  for (int round = 0; round < 4000; ++round) {
    expectPlainName(rztest::randomWords(random, pieces, 12));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
