// The walk of a page's records: infobox fields stored under their linked keys, missing links
// listed, value templates and links turned into words, sentences cut at full stops, and the state
// each reader keeps to itself.
#include "WikiFixture.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QFile>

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
