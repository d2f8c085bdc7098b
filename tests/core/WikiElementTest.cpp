// The wiki element: the question it asks (hyphen restored, capitalised), what it publishes in the
// robot memory, when it stays unresolved, and how it compares. Look-ups go to the loopback test
// server.
#include "AutomataFixture.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgVariable.h"
#include "core/elements/DlgWiki.h"
#include "data/DataManagerFixture.h"
#include "support/LogCapture.h"
#include "support/WikiSetup.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;
using rztest::WikiTestServer;

namespace {

// The page has a template naming the person in its "nom" field, followed by two sentences.
const char* const PersonPage =
    "{{Infobox Personnalit\xC3\xA9 | nom = Jean-Paul Sartre }}\nJean-Paul Sartre est un philosophe. Il \xC3\xA9" "crit.";

class WikiElementTest : public rztest::DataManagerFixture {
protected:
  // The tab-separated link rows map the template's "nom" field to "Name" and the template to the
  // "people" focus. Members are built in declaration order, so the server exists before the
  // endpoint scope. shared takes over the base fixture's data manager before the element manager
  // is given it.
  WikiElementTest()
      : links("Personnalit\xC3\xA9\tnom\tName\n", "Personnalit\xC3\xA9\tpeople\n"), endpoint(server, dir.path()),
        shared(data.release()), manager(shared, nullptr, ku::AnyObject(), ku::AnyObject()) {
    // Pages are keyed by their title, with underscores in place of blanks.
    server.setPage("Jean-Paul_Sartre", PersonPage);
    server.setPage("Plain_Page", "Une phrase. Une autre.");
  }

  /// A wiki call of the manager whose argument has one alternative per text.
  DlgFunction* wiki(const QString& language, const QStringList& alternatives) {
    // Each call creates a new wiki element for the topic "robot". Its argument is an automaton
    // with one single-word path per given text.
    DlgFunction* element = manager.createWiki("robot", language);
    QList<QList<DlgElement*>> paths;
    for (const QString& text : alternatives) paths.append({pool.word(text)});
    element->addArgument(NfaBuilder().build(0, paths));
    return element;
  }

  rztest::WikiLinkData links;
  WikiTestServer server{WikiTestServer::Mode::Reply};
  rztest::WikiEndpointScope endpoint;
  rztest::ElementPool pool;  // outlives the manager's elements
  boost::shared_ptr<DataManager> shared;
  DlgElementManager manager;
};

TEST(WikiElement, QuestionRewrites) {
  struct Case {
    const char* question;
    const char* source;
    const char* asked;
  };
  // Each case gives the question words, the utterance they came from, and the title that should be
  // asked. A hyphen comes back only where the source has it joined, as in "jean-paul" but not
  // "jean - paul". Every word is capitalised, a double blank stays double, and blanks at the ends
  // are trimmed.
  const Case cases[] = {
      {"jean paul sartre", "qui est jean-paul sartre", "Jean-Paul Sartre"},
      {"zaviru  vazu", "qui est zaviru vazu", "Zaviru  Vazu"},
      {"victor hugo", "qui est victor hugo", "Victor Hugo"},
      {"jean paul", "qui est jean - paul", "Jean Paul"},
      {" marie curie ", "marie-", "Marie Curie"},
  };
  for (const Case& c : cases) EXPECT_EQ(DlgWiki::prepareQuestion(c.question, c.source).toStdString(), c.asked) << c.source;

  rztest::LogCapture log;
  DlgWiki::prepareQuestion("jean paul sartre", "qui est jean-paul sartre");
  // The recovery step is logged, and every record it writes goes under the "Dialog.personalData"
  // category.
  EXPECT_TRUE(log.contains("Language character recovery: jean paul jean-Paul sartre"));
  for (const ku::log::Record& record : log.records())
    EXPECT_EQ(record.category, "Dialog.personalData") << record.text;
}

TEST(WikiElement, SiteCodes) {
  // Only known three-letter codes map to a site. An unknown code or a two-letter code gives "".
  EXPECT_EQ(DlgWiki::siteCode("frf"), "fr");
  EXPECT_EQ(DlgWiki::siteCode("enu"), "en");
  EXPECT_EQ(DlgWiki::siteCode("jpj"), "");
  EXPECT_EQ(DlgWiki::siteCode("en"), "");
}

TEST_F(WikiElementTest, AnsweredLookUpPublishesItsResultsAndGivesTheCall) {
  put("Dialog/CurrentString", "Qui est Jean-Paul Sartre");
  // The current utterance supplies the hyphen, which turns "jean paul sartre" into the title
  // Jean-Paul_Sartre.
  DlgFunction* element = wiki("enu", {"jean paul sartre"});
  EXPECT_TRUE(element->isType(ElementKind::Wiki));
  const OutputCommand item = element->instantiate();
  EXPECT_EQ(item.getType(), ItemType::Wiki);
  // The item carries the question words as given, in lower case.
  EXPECT_EQ(item.getParameters(), QStringList({"jean paul sartre"}));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].find("titles=Jean-Paul_Sartre HTTP/1.0\r\nHost: en.test.invalid\r\n"), std::string::npos);
  // From the template comes the name and the "people" focus, and the info holds the first sentence
  // without its point. Both texts end in a blank.
  EXPECT_EQ(memory->text("Dialog/People/name"), "Jean-Paul Sartre ");
  EXPECT_EQ(memory->text("Dialog/WikiFocus"), "people");
  EXPECT_EQ(memory->text("Dialog/People/info"), "Jean-Paul Sartre est un philosophe ");

  // The same question again: no request, the keys written again from the reader's sentences.
  put("Dialog/People/info", "changed");
  // The same question again makes no new request, but it writes the info again over "changed".
  EXPECT_EQ(element->instantiate().getType(), ItemType::Wiki);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(memory->text("Dialog/People/info"), "Jean-Paul Sartre est un philosophe ");
}

// A page with no template still gives a wiki item. Only the info is written, the focus is left
// empty, and a French language asks the "fr" host.
TEST_F(WikiElementTest, PageWithSentencesButNoLinkedFieldStillGivesTheCall) {
  put("Dialog/CurrentString", "parle moi de plain page");
  const OutputCommand item = wiki("frf", {"plain page"})->instantiate();
  EXPECT_EQ(item.getType(), ItemType::Wiki);
  EXPECT_EQ(memory->text("Dialog/People/info"), "Une phrase ");
  EXPECT_EQ(memory->text("Dialog/WikiFocus"), "");
  EXPECT_NE(server.requests().at(0).find("Host: fr.test.invalid"), std::string::npos);
}

TEST_F(WikiElementTest, TheArgumentIsInstantiatedOncePerLookUp) {
  server.setPage("Other_Page", "Autre chose.");
  put("Dialog/CurrentString", "qui est plain page");
  DlgFunction* element = wiki("enu", {"plain page", "other page"});
  QStringList asked;
  // Each instantiation instantiates the argument once, asks exactly that question, and names it in
  // the item. Over two calls both alternatives were asked.
  for (int call = 0; call < 2; ++call) {
    const OutputCommand item = element->instantiate();
    ASSERT_EQ(item.getType(), ItemType::Wiki);
    ASSERT_EQ(server.requests().size(), static_cast<std::size_t>(call + 1));
    // The item names the very question that was asked.
    const QString title = DlgWiki::prepareQuestion(item.getParameter(0), "").replace(' ', '_');
    EXPECT_TRUE(QString::fromStdString(server.requests().back()).contains("titles=" + title + " ")) << title.toStdString();
    asked << title;
  }
  EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()), QSet<QString>({"Plain_Page", "Other_Page"}));
}

TEST_F(WikiElementTest, BlankQuestionsRepublishNothing) {
  put("Dialog/CurrentString", "qui est jean-paul sartre");
  // The argument is a variable, so each case sets the question through setValue.
  DlgVariable* subject = pool.own(new DlgVariable("subject", shared));
  DlgFunction* element = manager.createWiki("robot", "enu");
  element->addArgument(NfaBuilder().build(0, {{subject}}));
  struct Case {
    const char* subject;
    ItemType type;
    const char* info;  // "Dialog/People/info" afterwards, set to "kept" before
  };
  // A blank or empty subject gives Unresolved and leaves the memory as it was. Only the first case
  // sends a request.
  const Case cases[] = {
      {"jean paul sartre", ItemType::Wiki, "Jean-Paul Sartre est un philosophe "},
      {" ", ItemType::Unresolved, "kept"},
      {"", ItemType::Unresolved, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    subject->setValue(c.subject);
    put("Dialog/People/info", "kept");
    EXPECT_EQ(element->instantiate().getType(), c.type);
    EXPECT_EQ(memory->text("Dialog/People/info"), c.info);
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(WikiElementTest, UnresolvedWithoutWhatALookUpNeeds) {
  struct Case {
    const char* language;
    const char* utterance;  // null: not a string
    const char* log;
  };
  // A language without a site code, an empty utterance, and a current string that is not a string
  // all end before any connection. The last one also logs.
  const Case cases[] = {
      {"jpj", "who is plain page", nullptr},
      {"enu", "", nullptr},
      {"enu", nullptr, "Cannot read Dialog/CurrentString"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    if (c.utterance)
      put("Dialog/CurrentString", c.utterance);
    else
      memory->insertData("Dialog/CurrentString", RZValue(42));
    rztest::LogCapture log;
    const OutputCommand item = wiki(c.language, {"plain page"})->instantiate();
    EXPECT_EQ(item.getType(), ItemType::Unresolved);
    // An unresolved item always carries the parameter "wiki".
    EXPECT_EQ(item.getParameters(), QStringList({"wiki"}));
    if (c.log) {
      EXPECT_TRUE(log.contains(c.log));
    }
  }
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(WikiElementTest, FailedLookUpWithoutSentencesIsUnresolved) {
  put("Dialog/CurrentString", "who is nobody");
  rztest::LogCapture log;
  // A title the server does not know leaves no sentences, so the item is unresolved and the reason
  // is logged.
  EXPECT_EQ(wiki("enu", {"nobody"})->instantiate().getType(), ItemType::Unresolved);
  EXPECT_TRUE(log.contains("no sentence in sentence list"));
}

TEST_F(WikiElementTest, WithoutADataManagerUntilServicesAreGiven) {
  DlgElementManager bare(nullptr, nullptr, ku::AnyObject(), ku::AnyObject());
  rztest::LogCapture log;
  // Creating the element without a data manager logs at once, and the element stays unresolved.
  DlgFunction* element = bare.createWiki("robot", "enu");
  element->addArgument(NfaBuilder().build(0, {{pool.word("plain page")}}));
  EXPECT_TRUE(log.contains("no datamanager"));
  EXPECT_EQ(element->instantiate().getType(), ItemType::Unresolved);
  put("Dialog/CurrentString", "who is plain page");
  // Services given to the manager later reach the element that already exists, which then resolves
  // and publishes.
  bare.setServices(shared, ku::AnyObject(), ku::AnyObject());
  EXPECT_EQ(element->instantiate().getType(), ItemType::Wiki);
  EXPECT_EQ(memory->text("Dialog/People/info"), "Une phrase ");
}

TEST_F(WikiElementTest, EqualityTakesTheFocusIntoAccount) {
  DlgWiki first("robot", shared, "enu");
  DlgWiki second("robot", shared, "enu");
  DlgWiki otherTopic("other", shared, "enu");
  DlgFunction plain("wiki", ItemType::Wiki, "robot");
  // Equality needs the same class, topic and language, so a plain wiki function is never equal.
  EXPECT_TRUE(first.isEqual(&second));
  EXPECT_FALSE(first.isEqual(&otherTopic));
  EXPECT_FALSE(first.isEqual(&plain));

  put("Dialog/CurrentString", "qui est jean-paul sartre");
  first.addArgument(NfaBuilder().build(0, {{pool.word("jean paul sartre")}}));
  second.addArgument(NfaBuilder().build(0, {{pool.word("jean paul sartre")}}));
  // After a look-up has set the focus of one element, two otherwise identical elements no longer
  // compare equal.
  first.instantiate();  // its focus becomes "people"
  EXPECT_FALSE(first.isEqual(&second));
}

}  // namespace
