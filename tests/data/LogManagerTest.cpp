/*
 * Checks how LogManager builds and sends its log records. addLogValue and related calls sort
 * values by kind into the session, input and interaction records and the recognitions.
 * sendInteractionLogs and sendSessionLogs turn the records into form-encoded requests queued on
 * the event loop, and audio uploads report their failures. Each fixture test starts with logging
 * on and session id S, and the recording client keeps each request's path and body. Tests that
 * send drain the event loop before reading the client.
 */
#include "data/LogManager.h"
#include "platform/EventLoop.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "data/RecordingClient.h"

#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <boost/make_shared.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using RZ::Dialog::LogManager;
using Tree = LogManager::Tree;

// Waits until every task queued on the event loop so far has run.
void drainEventLoop() { ku::getEventLoop()->async([] {}).wait(); }

// Missing paths read as <absent> instead of throwing, so a test can assert that a value is absent.
std::string get(const Tree& tree, const std::string& path) { return tree.get<std::string>(path, "<absent>"); }

// The fields of a request body, decoded.
QUrlQuery fieldsOf(const QString& body) {
  // QUrlQuery splits the body at & and =, so each field can be read back decoded.
  return QUrlQuery(body);
}

Tree parseJson(const QString& text) {
  std::istringstream in(text.toStdString());
  Tree tree;
  // read_json throws on invalid JSON, which fails the test at the parse.
  boost::property_tree::read_json(in, tree);
  return tree;
}

class LogManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    client = boost::make_shared<rztest::RecordingClient>();
    log.setClient(client);
    log.setLogging(true);
    // The log id S seeds interaction ids S_0, S_1 and audio names S/0.wav, S/1.wav.
    log.startLog(QStringLiteral("S"));
  }
  QString message(size_t index) const {
    // Takes the decoded message field of the request at index, which holds the record as JSON.
    return fieldsOf(client->sent().at(index).second).queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded);
  }

  boost::shared_ptr<rztest::RecordingClient> client;
  LogManager log;
};

TEST_F(LogManagerTest, LoggingOffRecordsNothingButAudioNamesStillCount) {
  // With logging off nothing is recorded, yet each nextAudioUrl call still advances the audio
  // number.
  log.setLogging(false);
  log.addLogValue(0, QStringLiteral("a"), QStringLiteral("1"));
  log.addLogList(7, {QStringLiteral("p")});
  log.addRecognition(QStringLiteral("hi"), 0.5f, QStringLiteral("G"), 1);
  EXPECT_TRUE(log.sessionRecord().empty());
  EXPECT_TRUE(log.recognitions().empty());
  EXPECT_EQ(log.nextAudioUrl(), "S/0.wav");
  EXPECT_EQ(log.nextAudioUrl(), "S/1.wav");
  EXPECT_TRUE(log.inputRecord().empty());
}

TEST_F(LogManagerTest, EachValueKindReachesItsRecord) {
  enum Target { Session, Input, Interaction, Nowhere };
  // Kinds 0, 1, 6 and 11 land in the session record, 2 in the interaction and 3 in the input. Kind
  // 4 writes into the interaction and leaves the input record non-empty. The other kinds,
  // including -1, are dropped by addLogValue.
  const struct {
    int kind;
    Target target;
  } cases[] = {{0, Session}, {1, Session}, {2, Interaction}, {3, Input}, {4, Interaction}, {5, Nowhere},
               {6, Session}, {7, Nowhere}, {8, Nowhere},      {9, Nowhere}, {10, Nowhere},  {11, Session},
               {12, Nowhere}, {-1, Nowhere}};
  for (const auto& c : cases) {
    // A fresh manager for each kind keeps records from earlier kinds out of the check.
    LogManager fresh;
    fresh.setLogging(true);
    fresh.addLogValue(c.kind, QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(!fresh.sessionRecord().empty(), c.target == Session) << "kind " << c.kind;
    EXPECT_EQ(!fresh.inputRecord().empty(), c.target == Input || c.kind == 4) << "kind " << c.kind;
    EXPECT_EQ(!fresh.interactionRecord().empty(), c.target == Interaction) << "kind " << c.kind;
  }
}

TEST_F(LogManagerTest, SessionKinds) {
  // Kind 6 values go under robot and kind 10 maps under languages. An empty kind 9 map adds no
  // topic_statistics node.
  log.addLogValue(6, QStringLiteral("model"), QStringLiteral("R2"));
  log.addLogMap(9, {});
  log.addLogMap(10, {{QStringLiteral("enu"), QStringLiteral("3")}});
  log.addLogList(7, {QStringLiteral("a"), QStringLiteral("b")});
  // Each kind 7 list adds its own profiles node, so two calls give two children of that name.
  // get_child returns the first, which holds a and b.
  log.addLogList(7, {QStringLiteral("c")});
  EXPECT_EQ(get(log.sessionRecord(), "robot.model"), "R2");
  EXPECT_EQ(log.sessionRecord().count("topic_statistics"), 0u);
  EXPECT_EQ(get(log.sessionRecord(), "languages.enu"), "3");
  EXPECT_EQ(log.sessionRecord().count("profiles"), 2u);
  EXPECT_EQ(log.sessionRecord().get_child("profiles").size(), 2u);
}

TEST_F(LogManagerTest, HiddenContents) {
  // Hiding replaces the answer text and the asr with <...> but leaves input as it is. The answer
  // still gets its type and timestamp.
  log.setHideContents(true);
  log.addLogValue(2, QStringLiteral("text"), QStringLiteral("secret"));
  log.addLogValue(3, QStringLiteral("asr"), QStringLiteral("secret"));
  log.addLogValue(4, QStringLiteral("input"), QStringLiteral("plain"));
  const Tree& interaction = log.interactionRecord();
  EXPECT_EQ(get(interaction, "answer.text"), "<...>");
  EXPECT_EQ(get(interaction, "answer.type"), "answer");
  EXPECT_NE(get(interaction, "answer.timestamp"), "<absent>");
  EXPECT_EQ(get(interaction, "input.asr"), "<...>");
  EXPECT_EQ(get(interaction, "input.input"), "plain");
}

TEST_F(LogManagerTest, ClosingAnInputWithoutRecognitionForcesOne) {
  // An input closed with no recognition gets one with grammar ForceInput, written straight into
  // the interaction, so the pending recognitions stay empty.
  log.addLogValue(4, QStringLiteral("input"), QStringLiteral("x"));
  const Tree& recognitions = log.interactionRecord().get_child("input.recognitions");
  ASSERT_EQ(recognitions.size(), 1u);
  EXPECT_EQ(get(recognitions.front().second, "speech_recognition_grammar"), "ForceInput");
  EXPECT_TRUE(log.recognitions().empty());
}

TEST_F(LogManagerTest, RecognitionsAndTheirUpdate) {
  log.addRecognition(QStringLiteral("hello"), 1.0f / 3.0f, QStringLiteral("G"), 5);
  log.addRecognition(QStringLiteral("yellow"), 0.5f, QStringLiteral("G"), 6);
  // Kind 5 maps become recognition entries too, which gives the third entry.
  log.addLogMap(5, {{QStringLiteral("other"), QStringLiteral("1")}});
  // The update reaches only entries with grammar G, so the map entry gets none.
  log.updateRecognitions(QStringLiteral("G"), QStringLiteral("update_classifier_confidence"), QStringLiteral("0.7"));
  std::vector<Tree> entries;
  for (const auto& child : log.recognitions())
    entries.push_back(child.second);
  ASSERT_EQ(entries.size(), 3u);
  // Floats print with six significant digits, so 1/3 becomes 0.333333. The utterance size counts
  // characters: yellow has 6.
  EXPECT_EQ(get(entries[0], "speech_recognition_confidence"), "0.333333");
  EXPECT_EQ(get(entries[1], "raw_input_confidence"), "0.5");
  EXPECT_EQ(get(entries[1], "speech_recognition_utterance_size"), "6");
  EXPECT_EQ(get(entries[0], "update_classifier_confidence"), "0.7");
  EXPECT_EQ(get(entries[1], "update_classifier_confidence"), "0.7");
  EXPECT_EQ(get(entries[2], "update_classifier_confidence"), "<absent>");
  EXPECT_EQ(entries[0].front().first, "raw_input_confidence");  // a map's keys in ascending order
}

TEST_F(LogManagerTest, LoggingOffSendsAndEmptiesNothing) {
  log.addLogValue(2, QStringLiteral("text"), QStringLiteral("a"));
  // Turning logging off after recording stops the send and keeps the record.
  log.setLogging(false);
  log.sendInteractionLogs(QStringLiteral("real"));
  drainEventLoop();
  EXPECT_TRUE(client->sent().empty());
  EXPECT_FALSE(log.interactionRecord().empty());
}

TEST_F(LogManagerTest, EmptyInteractionSendsNothingButEmptiesTheInput) {
  log.addLogValue(3, QStringLiteral("asr"), QStringLiteral("a"));
  // An interaction holding only input is not sent, and its input is discarded. The id stays S_0,
  // and the session send sends nothing either.
  log.sendInteractionLogs(QStringLiteral("real"));
  log.sendSessionLogs(QStringLiteral("real"));
  drainEventLoop();
  EXPECT_TRUE(client->sent().empty());
  EXPECT_TRUE(log.inputRecord().empty());
  EXPECT_EQ(log.interactionId(), "S_0");
}

TEST_F(LogManagerTest, InteractionsAndSessionAreSentWithTheirIdsAndBodies) {
  // The context value set before the loop shows up in the first interaction.
  log.setInteractionValue(QStringLiteral("context.topic"), QStringLiteral("weather"));
  for (const char* text : {"first", "second"}) {
    log.addLogValue(2, QStringLiteral("text"), QString::fromUtf8(text));
    log.sendInteractionLogs(QStringLiteral("test"));
  }
  log.addLogValue(1, QStringLiteral("close_time"), QStringLiteral("t"));
  // The session record lists the ids of the sent interactions in order. The interaction record is
  // empty after the last send.
  log.sendSessionLogs(QStringLiteral("test"));
  drainEventLoop();
  const auto sent = client->sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].first, "/quelmor/api/1/interactions");
  EXPECT_EQ(sent[2].first, "/quelmor/api/1/sessions");
  // Each body has the form message=<encoded JSON>&type=<session type>.
  EXPECT_TRUE(sent[0].second.startsWith("message="));
  EXPECT_TRUE(sent[0].second.endsWith("&type=test"));
  const Tree first = parseJson(message(0));
  EXPECT_EQ(get(first, "id"), "S_0");
  EXPECT_EQ(get(first, "answer.text"), "first");
  EXPECT_EQ(get(first, "context.topic"), "weather");
  EXPECT_EQ(get(parseJson(message(1)), "id"), "S_1");
  const Tree session = parseJson(message(2));
  std::vector<std::string> ids;
  for (const auto& child : session.get_child("interactions"))
    ids.push_back(child.second.data());
  EXPECT_EQ(ids, (std::vector<std::string>{"S_0", "S_1"}));
  EXPECT_TRUE(log.interactionRecord().empty());
}

TEST_F(LogManagerTest, FieldSeparatorsInsideAValueStayInTheirField) {
  // &, =, + and % are percent-encoded in the body, so only one type field exists and the JSON
  // decodes back to the exact value.
  log.addLogValue(3, QStringLiteral("asr"), QStringLiteral("a&type=test+b=c %41"));
  log.addLogValue(4, QStringLiteral("input"), QStringLiteral("x"));
  log.sendInteractionLogs(QStringLiteral("real"));
  drainEventLoop();
  ASSERT_EQ(client->sent().size(), 1u);
  const QUrlQuery fields = fieldsOf(client->sent()[0].second);
  EXPECT_EQ(fields.allQueryItemValues(QStringLiteral("type")), QStringList{QStringLiteral("real")});
  EXPECT_EQ(get(parseJson(message(0)), "input.asr"), "a&type=test+b=c %41");
}

TEST_F(LogManagerTest, QueuedSendOutlivesItsLogManager) {
  std::atomic<bool> release(false);
  // This task blocks the event loop until release, so the send below is queued but cannot run yet.
  ku::getEventLoop()->async([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  {
    LogManager shortLived;
    shortLived.setClient(client);
    shortLived.setLogging(true);
    shortLived.startLog(QStringLiteral("T"));
    shortLived.addLogValue(2, QStringLiteral("text"), QStringLiteral("bye"));
    shortLived.sendInteractionLogs(QStringLiteral("real"));
  }
  // The manager is gone and the test drops its client handle. The fixture's log still refers to
  // the same client, which held keeps for reading afterwards.
  client.reset();
  boost::shared_ptr<rztest::RecordingClient> held = boost::dynamic_pointer_cast<rztest::RecordingClient>(log.getClient());
  release = true;
  // The queued send still delivers T_0 after its manager was destroyed.
  drainEventLoop();
  ASSERT_EQ(held->sent().size(), 1u);
  EXPECT_EQ(get(parseJson(QUrlQuery(held->sent()[0].second).queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded)), "id"), "T_0");
}

TEST_F(LogManagerTest, UnwritableRecordIsLoggedAndTheLoopGoesOn) {
  rztest::LogCapture capture;
  log.addLogValue(2, QStringLiteral("text"), QStringLiteral("a"));
  // Giving answer a value while it has children makes the tree impossible to write as JSON,
  // because boost's JSON writer throws for a node that has both.
  log.setInteractionValue(QStringLiteral("answer"), QStringLiteral("value beside children"));
  log.sendInteractionLogs(QStringLiteral("real"));
  drainEventLoop();
  EXPECT_TRUE(client->sent().empty());
  EXPECT_TRUE(capture.contains("Log record not sent"));
  // A task queued after the failure runs without error, so the failure stays inside the send.
  EXPECT_FALSE(ku::getEventLoop()->async([] {}).hasError());
}

TEST_F(LogManagerTest, AudioUploadWithoutFilesWarns) {
  rztest::LogCapture capture;
  rztest::TempDir dir;
  // The folder does not exist, which gives one warning and no error.
  log.setAudioLogFolder(QString::fromStdString(dir.file("missing")));
  log.xSendAudio(QStringLiteral("/api"), QStringLiteral("r1"));
  EXPECT_EQ(capture.texts(ku::log::Level::Warning), std::vector<std::string>{"No log audio file found"});
}

TEST_F(LogManagerTest, AudioUploadStopsAtTheFailingClientAndKeepsTheFiles) {
  rztest::LogCapture capture;
  rztest::TempDir dir;
  for (const char* name : {"a.wav.ok", "b.wav.ok", "c.wav.ok", "d.wav"})
    dir.write(std::string("audio/") + name, "RIFF");
  log.setAudioLogFolder(QString::fromStdString(dir.file("audio")));
  // The four error lines name the file, the api path, an empty url and the id, and they appear
  // once, so uploading stops after the first failure.
  log.xSendAudio(QStringLiteral("/api"), QStringLiteral("r1"));
  const std::vector<std::string> errors = capture.texts(ku::log::Level::Error);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].rfind("quelmor data store error for file " + dir.file("audio/"), 0), 0u);
  EXPECT_EQ(errors[1], "api: /api");
  EXPECT_EQ(errors[2], "url: ");
  EXPECT_EQ(errors[3], "id : r1");
  for (const char* name : {"a.wav.ok", "b.wav.ok", "c.wav.ok"})
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file(std::string("audio/") + name))));
  // A manager that was never given a folder uses a fixed default path.
  EXPECT_EQ(LogManager().getAudioLogFolder(), "/tmp/recordings/audioLogs");
}

TEST(LogManagerEscape, EscapeJsonTable) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {{"\\/", "\\/"}, {"\t", "\\t"}, {"a\"b", "a\\\"b"}, {"\\", "\\\\\\\\"},
               {"x/y", "x\\/y"}, {"\b\f\n\r", "\\b\\f\\n\\r"}, {"\u00e9", "\u00e9"}};
  // escapeJson escapes the slash, the quote, tab and the controls b, f, n and r. It leaves an
  // already escaped slash and non-ASCII letters alone, and turns a lone backslash into four.
  for (const auto& c : cases)
    EXPECT_EQ(LogManager::escapeJson(QString::fromUtf8(c.text)).toStdString(), c.escaped) << c.text;
}

}  // namespace
