// A topic script whose answer calls the wiki function, parsed and loaded into the model, answers
// from the loopback test server once the model is given its data manager.
#include "core/elements/DlgWiki.h"
#include "data/DataManagerFixture.h"
#include "model/ModelFixture.h"
#include "support/WikiSetup.h"

using namespace RZ::Dialog;

namespace {

// Members are built in declaration order. The link data comes first, then the server replying with
// the pages it is given, then the endpoint, which takes that server and the fixture's folder.
class WikiScript : public rztest::DataManagerFixture {
protected:
  // The base fixture's data manager is released into a shared pointer, so the model's elements can
  // hold it through setServices.
  WikiScript() : links("Personnalit\xC3\xA9\tnom\tName\n", ""), endpoint(server, dir.path()), shared(data.release()) {}

  rztest::WikiLinkData links;
  rztest::WikiTestServer server{rztest::WikiTestServer::Mode::Reply};
  rztest::WikiEndpointScope endpoint;
  boost::shared_ptr<DataManager> shared;
};

TEST_F(WikiScript, AnswerOfALoadedScriptLooksThePageUp) {
  server.setPage("Zaviru_Vazu", "{{Infobox Personnalit\xC3\xA9 | nom = Zaviru Vazu }} Zaviru Vazu est un po\xC3\xA8te.");
  rztest::ModelFixture model;
  model.load("people_enu.top",
             "topic: ~people()\n"
             "language: enu\n"
             "u:(who is zaviru vazu) ^wiki(zaviru vazu)\n");
  // The model is given the data manager only after loading, and before the answer that needs it
  // runs.
  model.elements->setServices(shared, ku::AnyObject(), ku::AnyObject());
  // The utterance is placed in memory as the current string before the rule's answer is produced.
  put("Dialog/CurrentString", "who is zaviru vazu");

  QList<OutputCommand> items;
  ASSERT_TRUE(model.rules->get(0)->nextOutput(items));
  QList<ItemType> types;
  for (const OutputCommand& item : items) types << item.getType();
  ASSERT_TRUE(types.contains(ItemType::Wiki));
  EXPECT_EQ(items[types.indexOf(ItemType::Wiki)].getParameters(), QStringList({"zaviru vazu"}));
  // Exactly one request reached the server. The infobox name, the infobox kind and the page text
  // are written to memory under Dialog/People, each text there ending in a blank.
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(memory->text("Dialog/People/name"), "Zaviru Vazu ");
  EXPECT_EQ(memory->text("Dialog/People/what"), "Personnalit\xC3\xA9");
  EXPECT_EQ(memory->text("Dialog/People/info"), "Zaviru Vazu est un po\xC3\xA8te ");
}

}  // namespace
