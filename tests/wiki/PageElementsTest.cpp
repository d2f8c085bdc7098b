// The walk of a page's records: infobox fields stored under their linked keys, missing links
// listed, value templates and links turned into words, sentences cut at full stops, and the state
// each reader keeps to itself.
#include "PlainBoxName.h"
#include "WikiFixture.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <random>

using namespace RZ::Dialog;

namespace {

const char* const PersonPage = "{{Infobox Personnalit\xC3\xA9 | nom = Zaviru Vazu }}";

class PageElements : public rztest::WikiFixture {};

TEST_F(PageElements, LinkedInfoboxFieldIsStoredWithTheBoxNameAndTheFocus) {
  WKParser reader(shared, nullptr);
  QString focus = "before";
  EXPECT_TRUE(reader.parse(QString::fromUtf8(PersonPage), &focus));
  EXPECT_EQ(memory->text("Dialog/People/name"), "Zaviru Vazu ");
  EXPECT_EQ(memory->text("Dialog/People/what"), "Personnalit\xC3\xA9");
  EXPECT_EQ(focus, "people");
  EXPECT_EQ(missingLinks(), "");
}

TEST_F(PageElements, WithoutADataManagerTheReadersOwnMapReceivesTheTrimmedValues) {
  QMap<QString, QString> first;
  QMap<QString, QString> second;
  WKParser firstReader(nullptr, &first);
  WKParser secondReader(nullptr, &second);  // built later: must not take the first one's writes
  QString focus;
  EXPECT_TRUE(firstReader.parse(QString::fromUtf8("{{Infobox Personnalit\xC3\xA9 | profession = po\xC3\xA8te }}"), &focus));
  const QMap<QString, QString> expected = {{"Dialog/People/job", QString::fromUtf8("po\xC3\xA8te")},
                                           {"Dialog/People/what", QString::fromUtf8("Personnalit\xC3\xA9")}};
  EXPECT_EQ(first, expected);
  EXPECT_TRUE(second.isEmpty());
}

TEST_F(PageElements, AReaderBuiltLaterNeverTakesAnEarlierReadersDataManager) {
  WKParser withMemory(shared, nullptr);
  QMap<QString, QString> results;
  {
    WKParser later(nullptr, &results);
  }  // gone: nothing may point into it or its map any more
  QString focus;
  EXPECT_TRUE(withMemory.parse(QString::fromUtf8(PersonPage), &focus));
  EXPECT_EQ(memory->text("Dialog/People/name"), "Zaviru Vazu ");
  EXPECT_TRUE(results.isEmpty());
}


TEST_F(PageElements, UnlinkedFieldsGoToTheMissingLinkFile) {
  WKParser reader(shared, nullptr);
  QString focus;
  EXPECT_FALSE(reader.parse(QString::fromUtf8("{{Infobox Montagne | altitude sommet = 4808 | massif = Alpes}}"), &focus));
  EXPECT_EQ(missingLinks(), "Montagne\taltitude sommet\t\nMontagne\tmassif\t\n");
  EXPECT_EQ(memory->text("Dialog/People/what"), "");  // cleared by the walk, nothing stored
}

TEST_F(PageElements, MissingLinkFileIsNeverWrittenThroughASymbolicLink) {
  const std::string target = links.folder.write("elsewhere.txt", "untouched");
  ASSERT_TRUE(QFile::link(QString::fromStdString(target), WKContext::missingLinkPath()));

  rztest::LogCapture log;
  WKParser reader(shared, nullptr);
  QString focus;
  EXPECT_FALSE(reader.parse("{{Infobox Montagne | massif = Alpes}}", &focus));
  QFile file(QString::fromStdString(target));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "untouched");
  EXPECT_TRUE(log.contains("Cannot append to "));
}

/// `word` and a blank, `count` times.
QString repeated(const QString& word, int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += word + ' ';
  return text;
}

// A reply under the size bound may hold one name or value of some 149,000 words: it is gathered
// whole (the time it takes is a benchmark's figure, WikiBench).
TEST_F(PageElements, NamesAndValuesOfManyWordsAreGatheredWhole) {
  const int words = 149000;
  const QString xs = repeated("x", words);
  WKParser reader(shared, nullptr);
  QString focus;

  EXPECT_FALSE(reader.parse("{{Infobox Ville|" + xs + "}}", &focus));
  EXPECT_EQ(missingLinks(), ("Ville\t" + xs.trimmed() + "\t\n").toStdString());

  EXPECT_TRUE(reader.parse(QString::fromUtf8("{{Infobox Personnalit\xC3\xA9 | nom = ") + xs + "}}", &focus));
  EXPECT_EQ(memory->text("Dialog/People/name"), xs.toStdString());

  // Each word of the box name holds the mark that is taken out of it.
  EXPECT_TRUE(reader.parse("{{" + repeated("aInfobox", words / 4) + "| maire = M}}", &focus));
  EXPECT_EQ(memory->text("Dialog/People/what"), std::string(words / 4, 'a'));

  // 10,000 marks nested in the first word, 74,800 words "x", then 10,000 words each taking one
  // nested mark out: a page of 299.6 KB.
  const int depth = 10000;
  const QString nested = QString("Inf").repeated(depth) + "Infobox" + QString("obox").repeated(depth);
  const QString page = "{{" + nested + " " + repeated("x", 74800) + repeated("Infobox", depth) + "| maire = M}}";
  EXPECT_TRUE(reader.parse(page, &focus));
  EXPECT_EQ(memory->text("Dialog/People/what"), std::string(74800, 'x'));
}

// Worked names, then names of random pieces of the mark, whole marks and marks nested in marks,
// so that removals join pieces into new marks at the end of the name and further back.
TEST_F(PageElements, BoxNamesLoseTheirMarksAsARemovalOverTheWholeNameWould) {
  QList<QStringList> names = {
      {"Infobox", "Artiste", "musical"},
      {"Infobox_Ville"},
      {"InfoInfoboxbox"},
      {"Info", "Infobox"},
      // A removal joins a new mark that begins before the part of the name it looked at; the
      // next word's removal takes it out.
      {"zzzzzzzzzzzz", "InfoInfoboInfoboInfobox", "x_xboxInfoboxzzzzzzzzzzzz", "Infobox"},
      // Marks nested in marks: each later word's removal takes one level out.
      {"InfInfInfoboxoboxobox", "x", "Infobox", "Infobox"},
      {"InfInfInfoboxoboxobox", "x", "Infobox", "Infobox", "Infobox"},
  };
  const QStringList pieces = {"Info", "box", "bo", "_", "Infobox", "Infobox_", "In", "fobox", "x", "InfoInfoboxbox"};
  std::mt19937 random(37);
  for (int round = 0; round < 3000; ++round) names << rztest::randomWords(random, pieces, 8);
  QMap<QString, QString> results;
  WKParser reader(nullptr, &results);
  QString focus;
  for (const QStringList& words : names) {
    SCOPED_TRACE(words.join(' ').toStdString());
    reader.parse("{{" + words.join(' ') + " | maire = M}}", &focus);
    if (!words.join(' ').contains("Infobox")) {
      EXPECT_TRUE(results.isEmpty());  // not an infobox: nothing stored
      continue;
    }
    const QString name = rztest::plainBoxName(words);
    EXPECT_EQ(results.value("Dialog/People/what"), name.isEmpty() ? "emptyboxname" : name);
  }
}

TEST_F(PageElements, FieldOfAnUnknownBoxIsSearchedInEveryBox) {
  WKParser reader(shared, nullptr);
  QString focus;
  EXPECT_TRUE(reader.parse("{{Infobox Commune | maire = Anne Martin}}", &focus));
  EXPECT_EQ(memory->text("Dialog/People/mayor"), "Anne Martin ");
  EXPECT_EQ(memory->text("Dialog/People/what"), "Commune");
  EXPECT_EQ(focus, "");
}

TEST_F(PageElements, ATemplateThatIsNoInfoboxStoresNothing) {
  WKParser reader(shared, nullptr);
  QString focus;
  EXPECT_FALSE(reader.parse(QString::fromUtf8("{{Personnalit\xC3\xA9 | nom = Zaviru}}"), &focus));
  EXPECT_EQ(memory->text("Dialog/People/name"), "");  // cleared by the walk, nothing stored
  EXPECT_EQ(missingLinks(), "");
}

struct Sentences {
  const char* page;
  QStringList sentences;
};

TEST_F(PageElements, SentencesAreCutAtEachFullStop) {
  const Sentences cases[] = {
      {"Zaviru Vazu est n\xC3\xA9. Il \xC3\xA9" "crit. Reste", {QString::fromUtf8("Zaviru Vazu est né "), "Il écrit "}},
      {"Il vit \xC3\xA0 [[Paris]].", {QString::fromUtf8("Il vit à Paris  ")}},
      {"Voir [[Paris|la capitale]].", {"Voir la capitale   "}},
      {"Vue [[Fichier:x.jpg|vignette|Une vue]] ici.", {"Vue  ici "}},
      {"N\xC3\xA9 le {{date|26|f\xC3\xA9vrier|1802}}.", {QString::fromUtf8("Né le 26  février  1802   ")}},
      {"Dit {{lang|en|Hello}} et {{lang|en}} fin.", {"Dit Hello  et fin "}},
      {"Soit {{formatnum:1234}} m.", {"Soit 1234   m "}},
      {"Rien. . Fin.", {"Rien ", "", "Fin "}},
      {"Pas de point", {}},
  };
  for (const Sentences& c : cases) {
    SCOPED_TRACE(c.page);
    WKParser reader(shared, nullptr);
    QString focus;
    reader.parse(QString::fromUtf8(c.page), &focus);
    EXPECT_EQ(*reader.getSentences(), c.sentences);
  }
}

TEST_F(PageElements, DateInsideAFieldGivesTheFieldItsParts) {
  QMap<QString, QString> results;
  WKParser reader(nullptr, &results);
  QString focus;
  rztest::LogCapture log;
  EXPECT_TRUE(reader.parse(QString::fromUtf8("{{Infobox Ville | maire = {{date|26|f\xC3\xA9vrier|1802}} }}"), &focus));
  EXPECT_EQ(results.value("Dialog/People/mayor"), QString::fromUtf8("26  février  1802"));
}

TEST_F(PageElements, EachWalkStartsFromClearedKeysAndAnEmptySentenceList) {
  QMap<QString, QString> results;
  WKParser withMemory(shared, nullptr);
  WKParser withMap(nullptr, &results);
  QString focus;
  for (WKParser* reader : {&withMemory, &withMap}) {
    EXPECT_TRUE(reader->parse(QString::fromUtf8(PersonPage) + " Un. Deux.", &focus));
    EXPECT_FALSE(reader->parse("Trois.", &focus));
    EXPECT_EQ(*reader->getSentences(), QStringList({"Trois "}));
  }
  EXPECT_EQ(memory->text("Dialog/People/name"), "");
  EXPECT_EQ(memory->text("Dialog/People/what"), "");
  EXPECT_TRUE(results.isEmpty());
}

TEST_F(PageElements, WordsAreCountedPerReader) {
  WKParser reader(shared, nullptr);
  WKParser other(shared, nullptr);
  QString focus;
  reader.parse("chat chien chat.", &focus);
  EXPECT_EQ(reader.getWordCount("chat"), 2);
  EXPECT_EQ(reader.getWordCount("chien"), 1);
  EXPECT_EQ(reader.getWordCount("oiseau"), -1);
  EXPECT_EQ(other.getWordCount("chat"), -1);
}

TEST_F(PageElements, LinkFilesFillTheSharedTablesAndReportBadLines) {
  rztest::LogCapture log;
  WKParser reader(shared, nullptr);
  EXPECT_EQ(WKParser::findLink(QString::fromUtf8(" Personnalité "), " nom "), "Name");
  EXPECT_EQ(WKParser::findLink(QString::fromUtf8("Personnalité"), "maire"), "");
  EXPECT_EQ(WKParser::findLinkInAllBoxes("maire"), "Mayor");
  EXPECT_EQ(WKParser::findTopicLink(QString::fromUtf8("Personnalité")), "people");
  EXPECT_EQ(WKParser::findTopicLink("lonely"), "");
  EXPECT_TRUE(log.contains("Incorrect linker broken line"));
}

}  // namespace
