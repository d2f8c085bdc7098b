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

const QString kDefaultAudioLogFolder = QStringLiteral("/tmp/recordings/audioLogs");

namespace {

const ku::log::CategoryHandle kCategory = ku::log::addCategory("Dialog.LogManager");

const QString kTimeFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzzzz");
const QString kHidden = QStringLiteral("<...>");
const QString kInteractionsPath = QStringLiteral("/quelmor/api/1/interactions");
const QString kSessionsPath = QStringLiteral("/quelmor/api/1/sessions");

// Keys of a recognition entry.
const std::string kRecognition = "speech_recognition";
const std::string kGrammar = "speech_recognition_grammar";
const std::string kRawConfidence = "raw_input_confidence";
const std::string kConfidence = "speech_recognition_confidence";
const std::string kClassifierConfidence = "update_classifier_confidence";
const std::string kMisunderstoodConfidence = "update_last_misunderstood_confidence";
const std::string kPredictionConfidence = "update_sentence_prediction_confidence";
const std::string kUtteranceSize = "speech_recognition_utterance_size";

std::string utf8(const QString& text) { return text.toStdString(); }

std::string now() { return utf8(QDateTime::currentDateTime().toString(kTimeFormat)); }

// A tree in which each key of the map (a path), in ascending order, holds its value.
LogManager::Tree objectOf(const QMap<QString, QString>& values) {
  LogManager::Tree object;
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

LogManager::LogManager() : fClient(new QuelmorClient()), fAudioLogFolder(kDefaultAudioLogFolder) {}

void LogManager::startLog(const QString& sessionLogId) {
  fSessionLogId = sessionLogId;
  fAudioCounter = 0;
  fSession.clear();
  fInput.clear();
  fInteraction.clear();
  fInteractionIds.clear();
}

QString LogManager::xShown(const QString& value) const { return fHideContents ? kHidden : value; }

void LogManager::addLogValue(int kind, const QString& key, const QString& value) {
  if (!fLogging)
    return;
  switch (kind) {
    case 0:
    case 11:
      fSession.put(utf8(key), utf8(value));
      break;
    case 1:
      fSession.put_child("interactions", arrayOf(fInteractionIds));
      fSession.put(utf8(key), utf8(value));
      break;
    case 2: {
      Tree answer;
      answer.put(utf8(key), utf8(xShown(value)));
      answer.put("timestamp", now());
      answer.put("type", "answer");
      fInteraction.put_child("answer", answer);
      break;
    }
    case 3:
      fInput.put(utf8(key), utf8(xShown(value)));
      break;
    case 4:
      xCloseInput(key, value);
      break;
    case 6:
      fSession.put("robot." + utf8(key), utf8(value));
      break;
    default:
      break;
  }
}

void LogManager::xCloseInput(const QString& key, const QString& value) {
  fInput.put("timestamp", now());
  if (fRecognitions.empty())
    addLogMap(5, {{QString::fromStdString(kGrammar), QStringLiteral("ForceInput")}});
  fInput.put_child("recognitions", fRecognitions);
  fInput.put(utf8(key), utf8(value));
  fInteraction.put_child("input", fInput);
  fRecognitions.clear();
}

void LogManager::addLogMap(int kind, const QMap<QString, QString>& values) {
  if (!fLogging)
    return;
  if (kind == 5)
    fRecognitions.push_back(std::make_pair(std::string(), objectOf(values)));
  else if ((kind == 9 || kind == 10) && !values.isEmpty())
    fSession.put_child(kind == 9 ? "topic_statistics" : "languages", objectOf(values));
}

void LogManager::addLogList(int kind, const QStringList& items) {
  if (fLogging && kind == 7)
    fSession.add_child("profiles", arrayOf(items));
}

void LogManager::addRecognition(const QString& utterance, float confidence, const QString& grammar,
                                int utteranceSize) {
  QString confidenceText;
  QTextStream(&confidenceText) << confidence;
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
  for (auto& entry : fRecognitions) {
    const boost::optional<std::string> entryGrammar = entry.second.get_optional<std::string>(kGrammar);
    if (entryGrammar && *entryGrammar == utf8(grammar))
      entry.second.put(utf8(key), utf8(value));
  }
}

void LogManager::updateInput(std::int32_t, std::int32_t) {}

void LogManager::setInteractionValue(const QString& key, const QString& value) { fInteractionValues[key] = value; }

std::string LogManager::nextAudioUrl() {
  const QString name = fSessionLogId + "/" + QString::number(fAudioCounter) + ".wav";
  addLogValue(3, QStringLiteral("audio_url"), name);
  ++fAudioCounter;
  return utf8(name);
}

QString LogManager::interactionId() const { return fSessionLogId + "_" + QString::number(fInteractionIds.size()); }

void LogManager::setServerAddress(const QString& address) { fClient->setAddress(address); }

void LogManager::setClient(const boost::shared_ptr<QuelmorClient>& client) {
  if (client)
    fClient = client;
}

void LogManager::sendInteractionLogs(const QString& sessionType) {
  if (!fLogging)
    return;
  if (!fInteraction.empty()) {
    const QString id = interactionId();
    fInteraction.put("id", utf8(id));
    for (auto it = fInteractionValues.constBegin(); it != fInteractionValues.constEnd(); ++it) {
      KU_LOG_INFO("Dialog.logs") << "### add log " << it.key() << " , " << it.value();
      fInteraction.put(utf8(it.key()), utf8(it.value()));
    }
    fInteractionIds.append(id);
    xQueue([record = fInteraction, sessionType](QuelmorClient& client) {
      xSendLogs(client, kInteractionsPath, record, sessionType);
    });
  }
  fInteraction.clear();
  fInput.clear();
}

void LogManager::sendSessionLogs(const QString& sessionType) {
  if (!fLogging || fInteractionIds.isEmpty())
    return;
  xQueue([record = fSession, sessionType](QuelmorClient& client) {
    xSendSessionLogsSync(client, record, sessionType);
  });
}

void LogManager::xQueue(std::function<void(QuelmorClient&)> send) {
  ku::getEventLoop()->async([client = fClient, send = std::move(send)] {
    try {
      send(*client);
    } catch (const std::exception& e) {
      KU_LOG_AT(ku::log::Level::Error, kCategory, "RZ::Dialog::LogManager::xQueue")
          << "Log record not sent: " << e.what();
    }
  });
}

QString LogManager::recordBody(const Tree& tree, const QString& sessionType) {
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
      QDir(fAudioLogFolder).entryInfoList({QStringLiteral("*.wav.ok")}, QDir::Files, QDir::Time);
  if (files.isEmpty()) {
    KU_LOG_WARNING(kCategory) << "No log audio file found";
    return;
  }
  const QString filePath = files.first().absoluteFilePath();
  QString url;
  if (!fClient->createRecord(filePath, servicePath, recordId, url)) {
    KU_LOG_ERROR(kCategory) << "quelmor data store error for file " << filePath;
    KU_LOG_ERROR(kCategory) << "api: " << servicePath;
    KU_LOG_ERROR(kCategory) << "url: " << url;
    KU_LOG_ERROR(kCategory) << "id : " << recordId;
    return;
  }
  if (!fClient->uploadAudio(url, filePath, recordId)) {
    KU_LOG_ERROR(kCategory) << "audio data upload failed";
    KU_LOG_ERROR(kCategory) << "url: " << url;
    KU_LOG_ERROR(kCategory) << "id : " << recordId;
    return;
  }
  if (!fClient->confirmUpload(recordId)) {
    KU_LOG_ERROR(kCategory) << "status confirmation  failed";
    KU_LOG_ERROR(kCategory) << "id : " << recordId;
    return;
  }
  QFile::remove(filePath);
}

QString LogManager::escapeJson(const QString& text) {
  QString source = text;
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
      default: escaped += c; break;
    }
  }
  return escaped;
}

}  // namespace Dialog
}  // namespace RZ
