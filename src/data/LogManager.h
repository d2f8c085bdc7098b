// The interaction log of dialog sessions: one session record, the interaction record under
// construction (an answer and the input that led to it) and the speech recognitions of the
// current input, all property trees whose keys are "."-separated paths. Record operations act
// only while logging is on. Finished interaction records and, at a session's close, the session
// record are written as JSON and posted to the log-collection service through the upload client;
// the posts run later on the framework's event loop, on copies of the records and on a shared
// handle of the client, so a pending post never depends on this object.
#pragma once

#include "data/QuelmorClient.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <boost/property_tree/ptree.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <string>

namespace RZ {
namespace Dialog {

class LogManager {
public:
  using Tree = boost::property_tree::ptree;

  /// Logging, hiding and audio off, empty records, the transport-less upload client, and the
  /// audio log folder "/tmp/recordings/audioLogs".
  LogManager();
  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;

  /// Begins a session's log: stores the id, resets the audio counter, empties the session, input
  /// and interaction records and the interaction ids (recognitions and extra values stay).
  void startLog(const QString& logId);

  /// Records a value by kind: 0 and 11 session record, 1 session record after the interaction
  /// ids, 2 answer entry, 3 input value, 4 closes the input, 6 session record under "robot.";
  /// other kinds do nothing. Nothing while logging is off.
  void addLogValue(int kind, const QString& key, const QString& value);
  /// Kind 5 appends a recognition entry made of the map; 9 and 10 set "topic_statistics" and
  /// "languages" of the session record to it when it is not empty. Nothing while logging is off.
  void addLogMap(int kind, const QMap<QString, QString>& values);
  /// Kind 7 adds one more "profiles" array to the session record. Nothing while logging is off.
  void addLogList(int kind, const QStringList& items);
  /// Appends one recognition entry of the current input. Nothing while logging is off.
  void addRecognition(const QString& utterance, float confidence, const QString& grammar, int utteranceSize);
  /// Sets the key in every recognition entry of that grammar, whether logging is on or not.
  void updateRecognitions(const QString& grammar, const QString& key, const QString& value);
  /// Has no effect; kept for the callers.
  void updateInput(std::int32_t first, std::int32_t second);
  /// Sets a value added to every interaction record when it is sent (replacing that key).
  void setInteractionValue(const QString& key, const QString& value);
  /// The next audio name, "<log id>/<counter>.wav", also recorded as the input's "audio_url";
  /// the counter goes up even while logging is off.
  std::string nextAudioUrl();

  /// Finishes the current interaction record and queues its send; empties the interaction and
  /// input records. Nothing at all while logging is off.
  void sendInteractionLogs(const QString& sessionType);
  /// Queues the send of the session record when logging is on and an interaction was sent.
  void sendSessionLogs(const QString& sessionType);
  /// Uploads the newest "*.wav.ok" file of the audio log folder, if any, on the caller's thread;
  /// logs the step that fails and leaves the file in place then. Deletes the file on success.
  void xSendAudio(const QString& servicePath, const QString& recordId);
  /// The next interaction id: the session log id, "_", the number of ids recorded so far.
  QString interactionId() const;

  void setLogging(bool on) { logging = on; }
  bool isLogging() const { return logging; }
  void setHideContents(bool on) { hideContents = on; }
  bool isHidingContents() const { return hideContents; }
  void setAudioLogging(bool on) { audio = on; }
  bool isAudioLogging() const { return audio; }
  /// Hands the address to the upload client.
  void setServerAddress(const QString& address);
  /// Replaces the upload client (a real transport, or a test double); a null handle is ignored.
  /// Sends already queued keep the client they were queued with.
  void setClient(const boost::shared_ptr<QuelmorClient>& replacement);
  boost::shared_ptr<QuelmorClient> getClient() const { return client; }
  /// The folder where the recording side leaves audio logs.
  void setAudioLogFolder(const QString& folder) { audioLogFolder = folder; }
  QString getAudioLogFolder() const { return audioLogFolder; }

  const Tree& sessionRecord() const { return session; }
  const Tree& inputRecord() const { return input; }
  const Tree& interactionRecord() const { return interaction; }
  const Tree& recognitions() const { return recognitionEntries; }

  /// The request body of a record: "message=", the percent-encoded JSON of the tree, "&type=",
  /// the percent-encoded type. Throws the JSON writer's error for a tree it cannot write.
  static QString recordBody(const Tree& tree, const QString& sessionType);
  /// Builds the body and posts it to the path through the client; the answer is not looked at.
  static void xSendLogs(QuelmorClient& client, const QString& path, const Tree& tree, const QString& sessionType);
  /// Logs the session send and posts the session record.
  static void xSendSessionLogsSync(QuelmorClient& client, const Tree& tree, const QString& sessionType);
  /// The text escaped for a JSON string ("\/" first becomes "/").
  static QString escapeJson(const QString& text);

private:
  /// Runs `send` later on the event loop with a shared handle of the current client; an error it
  /// raises is logged there and ends only that send.
  void xQueue(std::function<void(QuelmorClient&)> send);
  void xCloseInput(const QString& key, const QString& value);
  QString xShown(const QString& value) const;

  Tree session;                              // the session's values
  Tree input;                                // the values of the current input
  Tree interaction;                          // the interaction being built
  Tree recognitionEntries;                   // array of recognition entries of the current input
  QList<QString> sentIds;                    // ids of the interactions handed to sending, in order
  QMap<QString, QString> interactionValues;  // added to every interaction record when sent
  QString sessionLogId;                      // set by startLog; base of interaction ids and audio names
  int audioCounter = 0;                      // audio names handed out since startLog
  boost::shared_ptr<QuelmorClient> client;   // never null; shared with queued sends
  bool logging = false;                      // record operations and sends act only when set
  bool hideContents = false;                 // answers, input values and utterances become "<...>"
  bool audio = false;                        // kept for the data manager; nothing here reads it
  QString audioLogFolder;                    // where "*.wav.ok" audio logs are found
};

/// The default folder of the audio logs.
extern const QString kDefaultAudioLogFolder;

}  // namespace Dialog
}  // namespace RZ
