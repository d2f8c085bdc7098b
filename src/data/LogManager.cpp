// Interaction, session and audio log records, and their sending through the upload client.
#include "data/LogManager.h"

#include "platform/EventLoop.h"
#include "platform/Log.h"
#include "data/TreeJson.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QUrl>
#include <exception>

namespace RZ {
namespace Dialog {

// The constructor copies this into each instance; setAudioLogFolder changes only that instance's
// folder.
const QString kDefaultAudioLogFolder = QStringLiteral("/tmp/recordings/audioLogs");

namespace {

const ku::log::CategoryHandle kCategory = ku::log::addCategory("Dialog.LogManager");

const QString kTimeFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzzzz");
const QString kHidden = QStringLiteral("<...>");
const QString kInteractionsPath = QStringLiteral("/quelmor/api/1/interactions");
const QString kSessionsPath = QStringLiteral("/quelmor/api/1/sessions");

// Keys of a recognition entry.
const std::string kRecognition = "speech_recognition";
// Both updateRecognitions and the forced entry of xCloseInput match recognition entries on this
// key.
const std::string kGrammar = "speech_recognition_grammar";
const std::string kRawConfidence = "raw_input_confidence";
const std::string kConfidence = "speech_recognition_confidence";
const std::string kClassifierConfidence = "update_classifier_confidence";
const std::string kMisunderstoodConfidence = "update_last_misunderstood_confidence";
const std::string kPredictionConfidence = "update_sentence_prediction_confidence";
const std::string kUtteranceSize = "speech_recognition_utterance_size";

std::string utf8(const QString& text) { return text.toStdString(); }

// Uses local time, while the session stamps of DialogSession are UTC.
std::string now() { return utf8(QDateTime::currentDateTime().toString(kTimeFormat)); }

// A tree in which each key of the map (a path), in ascending order, holds its value.
LogManager::Tree objectOf(const QMap<QString, QString>& values) {
  LogManager::Tree object;
  // put treats the key as a "."-separated path, so a key "a.b" nests as {"a":{"b":...}}; QMap
  // gives ascending key order.
  for (auto it = values.constBegin(); it != values.constEnd(); ++it)
    object.put(utf8(it.key()), utf8(it.value()));
  return object;
}

// A tree with one unnamed child per item, in order.
LogManager::Tree arrayOf(const QList<QString>& items) {
  LogManager::Tree array;
  for (const QString& item : items)
    array.push_back(std::make_pair(std::string(), LogManager::Tree(utf8(item))));
  return array;
}

QString percentEncoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

LogManager::LogManager() : client(new QuelmorClient()), audioLogFolder(kDefaultAudioLogFolder) {}

void LogManager::startLog(const QString& logId) {
  sessionLogId = logId;
  audioCounter = 0;
  session.clear();
  input.clear();
  interaction.clear();
  sentIds.clear();
}

// Hiding is applied when a value is recorded, so switching it later does not change values already
// stored.
QString LogManager::xShown(const QString& value) const { return hideContents ? kHidden : value; }

void LogManager::addLogValue(int kind, const QString& key, const QString& value) {
  if (!logging)
    return;
  switch (kind) {
    case 0:
    case 11:
      // put replaces any value already at that path, so only the last value of a repeated key is
      // kept.
      session.put(utf8(key), utf8(value));
      break;
    case 1:
      // This snapshots the ids sent so far and replaces any earlier snapshot; for example, after
      // two sends with log id "s" it holds ["s_0","s_1"].
      session.put_child("interactions", arrayOf(sentIds));
      session.put(utf8(key), utf8(value));
      break;
    case 2: {
      // The answer is built fresh, so each kind 2 call replaces the whole answer entry, timestamp
      // included.
      Tree answer;
      answer.put(utf8(key), utf8(xShown(value)));
      answer.put("timestamp", now());
      answer.put("type", "answer");
      interaction.put_child("answer", answer);
      break;
    }
    case 3:
      input.put(utf8(key), utf8(xShown(value)));
      break;
    case 4:
      xCloseInput(key, value);
      break;
    case 6:
      // Because of the "." path separator, the key lands inside a nested "robot" object.
      session.put("robot." + utf8(key), utf8(value));
      break;
    default:
      break;
  }
}

void LogManager::xCloseInput(const QString& key, const QString& value) {
  input.put("timestamp", now());
  // This forced entry keeps the "recognitions" array of a closed input from being empty.
  if (recognitionEntries.empty())
    addLogMap(5, {{QString::fromStdString(kGrammar), QStringLiteral("ForceInput")}});
  // The entries are copied into the input, so clearing them below empties them only for the next
  // input.
  input.put_child("recognitions", recognitionEntries);
  input.put(utf8(key), utf8(value));
  interaction.put_child("input", input);
  recognitionEntries.clear();
}

void LogManager::addLogMap(int kind, const QMap<QString, QString>& values) {
  if (!logging)
    return;
  if (kind == 5)
    recognitionEntries.push_back(std::make_pair(std::string(), objectOf(values)));
  else if ((kind == 9 || kind == 10) && !values.isEmpty())
    session.put_child(kind == 9 ? "topic_statistics" : "languages", objectOf(values));
}

void LogManager::addLogList(int kind, const QStringList& items) {
  if (logging && kind == 7)
    session.add_child("profiles", arrayOf(items));
}

void LogManager::addRecognition(const QString& utterance, float confidence, const QString& grammar,
                                int utteranceSize) {
  QString confidenceText;
  // QTextStream's default float formatting gives six significant digits, e.g. 0.123456789f becomes
  // "0.123457".
  QTextStream(&confidenceText) << confidence;
  // The three update confidences start at "0"; updateRecognitions can overwrite them later by
  // grammar.
  const QString zero = QStringLiteral("0");
  addLogMap(5, {{QString::fromStdString(kRecognition), xShown(utterance)},
                {QString::fromStdString(kGrammar), grammar},
                {QString::fromStdString(kRawConfidence), confidenceText},
                {QString::fromStdString(kConfidence), confidenceText},
                {QString::fromStdString(kClassifierConfidence), zero},
                {QString::fromStdString(kMisunderstoodConfidence), zero},
                {QString::fromStdString(kPredictionConfidence), zero},
                {QString::fromStdString(kUtteranceSize), QString::number(utteranceSize)}});
}

void LogManager::updateRecognitions(const QString& grammar, const QString& key, const QString& value) {
  for (auto& entry : recognitionEntries) {
    const boost::optional<std::string> entryGrammar = entry.second.get_optional<std::string>(kGrammar);
    // Entries without a grammar key are skipped, and every entry whose grammar matches exactly
    // gets the key.
    if (entryGrammar && *entryGrammar == utf8(grammar))
      entry.second.put(utf8(key), utf8(value));
  }
}

void LogManager::updateInput(std::int32_t, std::int32_t) {}

void LogManager::setInteractionValue(const QString& key, const QString& value) { interactionValues[key] = value; }

std::string LogManager::nextAudioUrl() {
  // For example, log id "abc" with counter 2 gives "abc/2.wav".
  const QString name = sessionLogId + "/" + QString::number(audioCounter) + ".wav";
  // Going through kind 3 means that with hiding on the stored "audio_url" is "<...>", while the
  // returned name stays real.
  addLogValue(3, QStringLiteral("audio_url"), name);
  ++audioCounter;
  return utf8(name);
}

// sendInteractionLogs calls this before appending the id, so ids run from 0 without gaps: "abc_0",
// "abc_1", and so on.
QString LogManager::interactionId() const { return sessionLogId + "_" + QString::number(sentIds.size()); }

void LogManager::setServerAddress(const QString& address) { client->setAddress(address); }

void LogManager::setClient(const boost::shared_ptr<QuelmorClient>& replacement) {
  if (replacement)
    client = replacement;
}

void LogManager::sendInteractionLogs(const QString& sessionType) {
  if (!logging)
    return;
  if (!interaction.empty()) {
    const QString id = interactionId();
    // The id is put before the extra values, so an extra value keyed "id" replaces it.
    interaction.put("id", utf8(id));
    for (auto it = interactionValues.constBegin(); it != interactionValues.constEnd(); ++it) {
      KU_LOG_INFO("Dialog.logs") << "### add log " << it.key() << " , " << it.value();
      interaction.put(utf8(it.key()), utf8(it.value()));
    }
    sentIds.append(id);
    // The init-capture copies the tree, so clearing the interaction below does not touch the
    // queued record.
    xQueue([record = interaction, sessionType](QuelmorClient& sender) {
      xSendLogs(sender, kInteractionsPath, record, sessionType);
    });
  }
  // The records are emptied even when nothing was sent; recognition entries are emptied only in
  // xCloseInput.
  interaction.clear();
  input.clear();
}

void LogManager::sendSessionLogs(const QString& sessionType) {
  // A session with no sent interaction posts no session record.
  if (!logging || sentIds.isEmpty())
    return;
  xQueue([record = session, sessionType](QuelmorClient& sender) {
    xSendSessionLogsSync(sender, record, sessionType);
  });
}

void LogManager::xQueue(std::function<void(QuelmorClient&)> send) {
  // The client handle is copied when the send is queued, so a later setClient does not redirect
  // it, and the queued send keeps the client alive.
  ku::getEventLoop()->async([client = client, send = std::move(send)] {
    try {
      send(*client);
    } catch (const std::exception& e) {
      KU_LOG_AT(ku::log::Level::Error, kCategory, "RZ::Dialog::LogManager::xQueue")
          << "Log record not sent: " << e.what();
    }
  });
}

QString LogManager::recordBody(const Tree& tree, const QString& sessionType) {
  // Percent-encoding turns JSON characters into escapes, e.g. "{" into "%7B" and a double quote
  // into "%22".
  return "message=" + percentEncoded(treeToJson(tree)) + "&type=" + percentEncoded(sessionType);
}

void LogManager::xSendLogs(QuelmorClient& client, const QString& path, const Tree& tree, const QString& sessionType) {
  const QString body = recordBody(tree, sessionType);
  KU_LOG_VERBOSE("Dialog.LogManager.api") << path;
  KU_LOG_VERBOSE("Dialog.LogManager.msg") << body;
  client.sendLogs(path, body);
}

void LogManager::xSendSessionLogsSync(QuelmorClient& client, const Tree& tree, const QString& sessionType) {
  KU_LOG_INFO(kCategory) << "Send " << sessionType << " session logs";
  xSendLogs(client, kSessionsPath, tree, sessionType);
}

void LogManager::xSendAudio(const QString& servicePath, const QString& recordId) {
  const QFileInfoList files =
      QDir(audioLogFolder).entryInfoList({QStringLiteral("*.wav.ok")}, QDir::Files, QDir::Time);
  if (files.isEmpty()) {
    KU_LOG_WARNING(kCategory) << "No log audio file found";
    return;
  }
  const QString filePath = files.first().absoluteFilePath();
  QString url;
  // createRecord fills url, and the upload step below needs it.
  if (!client->createRecord(filePath, servicePath, recordId, url)) {
    KU_LOG_ERROR(kCategory) << "quelmor data store error for file " << filePath;
    KU_LOG_ERROR(kCategory) << "api: " << servicePath;
    KU_LOG_ERROR(kCategory) << "url: " << url;
    KU_LOG_ERROR(kCategory) << "id : " << recordId;
    return;
  }
  if (!client->uploadAudio(url, filePath, recordId)) {
    KU_LOG_ERROR(kCategory) << "audio data upload failed";
    KU_LOG_ERROR(kCategory) << "url: " << url;
    KU_LOG_ERROR(kCategory) << "id : " << recordId;
    return;
  }
  if (!client->confirmUpload(recordId)) {
    KU_LOG_ERROR(kCategory) << "status confirmation  failed";
    KU_LOG_ERROR(kCategory) << "id : " << recordId;
    return;
  }
  // The file is removed only after all three steps succeed, so a failed file remains for a later
  // call.
  QFile::remove(filePath);
}

QString LogManager::escapeJson(const QString& text) {
  QString source = text;
  // Collapsing "\/" first keeps escaped slashes from doubling: "a\/b" becomes "a/b", then "a\/b"
  // again.
  source.replace(QStringLiteral("\\/"), QStringLiteral("/"));
  QString escaped;
  for (const QChar c : source) {
    switch (c.unicode()) {
      case '\\': escaped += QStringLiteral("\\\\\\\\"); break;
      case '"': escaped += QStringLiteral("\\\""); break;
      case '/': escaped += QStringLiteral("\\/"); break;
      case '\b': escaped += QStringLiteral("\\b"); break;
      case '\f': escaped += QStringLiteral("\\f"); break;
      case '\n': escaped += QStringLiteral("\\n"); break;
      case '\r': escaped += QStringLiteral("\\r"); break;
      case '\t': escaped += QStringLiteral("\\t"); break;
      // Control characters other than the five above pass through unchanged.
      default: escaped += c; break;
    }
  }
  return escaped;
}

}  // namespace Dialog
}  // namespace RZ
