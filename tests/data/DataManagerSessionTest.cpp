/*
 * Drives DataManager sessions against the fixture's recording memory with a clock the test
 * controls. It checks which memory keys an opening writes and which user/ keys a closing moves
 * into per-user storage and restores at the next opening. It also checks how anonymous and test
 * sessions differ and what reaches the log client. SetUp fills the keys a session reads and
 * installs the clock before any test opens a session, so every time-derived value follows from
 * now.
 */
#include "data/DataManagerFixture.h"
#include "data/RecordingClient.h"
#include "platform/EventLoop.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

using RZ::Dialog::DataManager;

// The two openings lie 2 minutes 30 seconds apart, which gives the 150 seconds expected for
// user/lastconnectionsecond.
const QDateTime kFirstOpening(QDate(2024, 3, 9), QTime(10, 15, 0));
const QDateTime kSecondOpening(QDate(2024, 3, 9), QTime(10, 17, 30));

// A robot memory holding the keys a session reads, and a clock the test moves.
class DataManagerSessionTest : public rztest::DataManagerFixture {
protected:
  void SetUp() override {
    put("user/name", "Ann");
    put("Dialog/RobotModel", "R2");
    put("RobotConfig/Head/FullHeadId", "H1");
    put("Device/DeviceList/ChestBoard/BodyId", "B1");
    put("Dialog/MyRobotName", "Robo");
    // The lambda captures this, so assigning now later in a test changes the time the manager sees
    // at its next call.
    data->setClock([this] { return now; });
  }
  QDateTime now = kFirstOpening;
};

TEST_F(DataManagerSessionTest, FirstConnectionStampsTheConnectionKeys) {
  rztest::LogCapture capture;
  // The returned id begins with the digits of kFirstOpening and ends with the head id H1 put in
  // SetUp. A first opening writes user/lastconnection as day, month, year, hour and minute
  // (090320241015), with separate date and time keys, and writes no previous-connection keys
  // because none was stored.
  EXPECT_EQ(data->openSession(42, "enu", false, "real"), "20240309101500000000H1");
  EXPECT_TRUE(capture.contains("First connection"));
  EXPECT_EQ(memory->text("user/lastconnection"), "090320241015");
  EXPECT_EQ(memory->text("user/lastconnectiondate"), "09/03/2024");
  EXPECT_EQ(memory->text("user/lastconnectiontime"), "10:15");
  EXPECT_FALSE(memory->has("user/previousconnection"));
  EXPECT_FALSE(memory->has("user/lastconnectionsecond"));
  EXPECT_EQ(data->getSession().toJson().contains("Ann"), true);
  EXPECT_EQ(data->getUserId(), 42);
  EXPECT_FALSE(data->isAnonymous());
}

TEST_F(DataManagerSessionTest, UserVariablesSurviveBetweenSessions) {
  data->openSession(42, "enu", false, "real");
  // The quotes check that saving and restoring keep the text intact. xuser/a only resembles a user
  // key, so it is neither saved nor cleared.
  put("user/color", "blue \"dark\"");
  put("xuser/a", "not a user variable");
  // Closing moves every user/ key out of the memory into storage for user 42, including user/name
  // from SetUp.
  data->closeSession();
  EXPECT_FALSE(memory->has("user/color"));
  EXPECT_FALSE(memory->has("user/name"));
  EXPECT_TRUE(memory->has("xuser/a"));
  EXPECT_EQ(data->getUserList(), QSet<int>{42});
  EXPECT_EQ(data->getUserData("user/color", 42, false), "blue \"dark\"");
  EXPECT_FALSE(data->getUserVariables(42).contains("xuser/a"));

  // At 10:17:30 the stored stamp of 10:15:00 lies 150 seconds back. The old stamp is copied to
  // user/previousconnection, so it is read before lastconnection is rewritten.
  now = kSecondOpening;
  data->openSession(42, "enu", false, "real");
  EXPECT_EQ(memory->text("user/color"), "blue \"dark\"");
  EXPECT_EQ(memory->text("user/name"), "Ann");
  EXPECT_EQ(memory->text("user/previousconnection"), "090320241015");
  EXPECT_EQ(memory->text("user/lastconnectionsecond"), "150");
  EXPECT_EQ(data->getUserData("user/color", 42, false), "blue \"dark\"");
  // While 42's session is open, setUserData writes the live memory key. The flag true reads the
  // stored copy, which still holds the value saved at the last close.
  data->setUserData("user/color", "red", 42, false);
  EXPECT_EQ(memory->text("user/color"), "red");
  EXPECT_EQ(data->getUserData("user/color", 42, true), "blue \"dark\"");
}

TEST_F(DataManagerSessionTest, EmptyPreviousConnectionGivesZeroSeconds) {
  // An empty stored stamp counts as no previous connection: the copied value stays empty and the
  // elapsed seconds are 0.
  put("user/lastconnection", "");
  data->openSession(3, "enu", true, "real");
  EXPECT_EQ(memory->text("user/previousconnection"), "");
  EXPECT_EQ(memory->text("user/lastconnectionsecond"), "0");
}

TEST_F(DataManagerSessionTest, SameUser) {
  // The opened id is compared with DialogOpenSessionID. 42 matches and sets Dialog/SameUser to 1,
  // while 7 differs and sets 0.
  put("DialogOpenSessionID", "42");
  data->openSession(42, "enu", false, "real");
  EXPECT_EQ(memory->text("Dialog/SameUser"), "1");
  data->openSession(7, "enu", false, "real");
  EXPECT_EQ(memory->text("Dialog/SameUser"), "0");
}

TEST_F(DataManagerSessionTest, AnonymousSessionsSaveNothing) {
  // Each anonymous opening takes the next negative id, -1 then -2. It drops the user/ keys of the
  // previous anonymous user instead of saving them, so the user list stays empty.
  data->openAnonymousSession("enu");
  EXPECT_EQ(data->getUserId(), -1);
  put("user/mood", "happy");
  data->openAnonymousSession("enu");
  EXPECT_EQ(data->getUserId(), -2);
  EXPECT_FALSE(memory->has("user/mood"));
  data->closeSession();
  EXPECT_TRUE(data->getUserList().isEmpty());
  data->openSession(5, "enu", false, "real");
  // An anonymous request while user 5's session is open leaves user 5 as the current user.
  data->openAnonymousSession("enu");
  EXPECT_EQ(data->getUserId(), 5);
}

TEST_F(DataManagerSessionTest, ClosingClearsTheAnswerKeysAndTheEntryTable) {
  const char* keys[] = {"Dialog/Answered",  "Dialog/LastAnswer", "Dialog/MatchedInput",      "Dialog/MatchedTopic",
                        "Dialog/MatchedLine", "Dialog/MatchedApp", "Dialog/MatchedAppVersion", "Dialog/UsedGrammar"};
  for (const char* key : keys)
    put(key, "set");
  data->openSession(5, "enu", false, "real");
  // entryTable returns a reference, so this appended entry is what closing must empty.
  data->entryTable()["e"].append(DataManager::Entry{"t", 1.5, 2});
  data->closeSession();
  for (const char* key : keys)
    EXPECT_EQ(memory->text(key), "") << key;
  EXPECT_TRUE(data->entryTable().isEmpty());
  rztest::LogCapture capture;
  // A second close finds no open session and only logs one error.
  data->closeSession();
  EXPECT_EQ(capture.texts(ku::log::Level::Error), std::vector<std::string>{"DataManager: No session was open"});
}

TEST_F(DataManagerSessionTest, ValuesWrittenOutsideASessionNeverReachTheNextUser) {
  data->openSession(5, "enu", false, "real");
  data->closeSession();
  data->setUserData("user/late", "for five", 5, false);
  EXPECT_FALSE(memory->has("user/late"));
  EXPECT_EQ(data->getUserData("user/late", 5, false), "for five");
  data->openSession(7, "enu", false, "real");
  data->closeSession();
  EXPECT_FALSE(data->getUserVariables(7).contains("user/late"));
  EXPECT_TRUE(data->getUserVariables(5).contains("user/late"));
}

TEST_F(DataManagerSessionTest, UnreadableKeyStaysInTheMemoryAndTheSessionStillCloses) {
  rztest::LogCapture capture;
  data->openSession(5, "enu", false, "real");
  put("user/bad", "x");
  put("user/good", "y");
  // Reading user/bad fails, so it cannot be saved and stays in the memory with one warning.
  // user/good is still saved and cleared. The failed read of the robot name, used only for the
  // log, gives the single error.
  memory->unreadable = {"user/bad", "Dialog/MyRobotName"};
  data->closeSession();
  EXPECT_FALSE(data->getSession().isOpen());
  EXPECT_TRUE(memory->has("user/bad")) << "a value that cannot be saved is kept";
  EXPECT_FALSE(memory->has("user/good"));
  EXPECT_EQ(data->getUserData("user/good", 5, true), "y");
  EXPECT_FALSE(data->getUserVariables(5).contains("user/bad"));
  const std::vector<std::string> warnings = capture.texts(ku::log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings.front().rfind("DataManager: user/bad cannot be saved and stays in the memory", 0), 0u);
  EXPECT_EQ(capture.texts(ku::log::Level::Error).size(), 1u) << "only the robot's name, read for the log";
}

TEST_F(DataManagerSessionTest, TestSessionLogIsSentAtClose) {
  auto client = boost::make_shared<rztest::RecordingClient>();
  data->logManager().setClient(client);
  // Profiles set before opening end up in the session log's profiles list.
  data->setProfiles({"kid"});
  const QString logId = data->openTestSession(9, "enu", "http://server");
  EXPECT_TRUE(data->isLogging());
  EXPECT_TRUE(data->isTestSession());
  EXPECT_EQ(client->getAddress(), "http://server");
  data->addLogValue(2, "text", "hello");
  // One interaction send before closing makes the interactions list hold logId followed by _0. It
  // also puts the interaction request first in sent, so the session request is sent[1].
  data->sendInteractionLogs();
  data->closeSession();
  // Sends run on the event loop, so waiting on an empty task queued after them lets both requests
  // reach the client first.
  ku::getEventLoop()->async([] {}).wait();
  const auto sent = client->sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].first, "/quelmor/api/1/sessions");
  const QString json = QUrlQuery(sent[1].second).queryItemValue("message", QUrl::FullyDecoded);
  // rhm_id joins the head id H1 and the body id B1 from SetUp with a dash, and name comes from
  // Dialog/MyRobotName.
  for (const QString& part : {"\"session_id\":\"" + logId + "\"", QString("\"profiles\":[\"kid\"]"),
                              QString("\"rhm_id\":\"H1-B1\""), QString("\"name\":\"Robo\""),
                              QString("\"interactions\":[\"" + logId + "_0\"]"), QString("\"session_type\":\"test\"")})
    EXPECT_TRUE(json.contains(part)) << part.toStdString() << " in " << json.toStdString();
}

}  // namespace
