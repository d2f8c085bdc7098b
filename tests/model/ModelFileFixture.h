// Models for the model-file tests: scripts loaded, switched on and compiled, and a snapshot of
// what a host sees of a model (topics, rule descriptions, sentence files, and per utterance the
// winner, score, captures and first answer), so that a model read back from its file can be
// compared with the one saved as a whole.
#pragma once

#include "core/rules/MatchingResult.h"
#include "core/rules/Rule.h"
#include "core/rules/RuleTree.h"
#include "data/DataManager.h"
#include "data/RecordingMemory.h"
#include "model/DialogModel.h"
#include "model/ModelTestScripts.h"
#include "support/TempDir.h"
#include "value/RZError.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <boost/make_shared.hpp>
#include <string>
#include <utility>
#include <vector>

namespace rztest {

/// Topic scripts, each as (file name, text).
using Scripts = std::vector<std::pair<std::string, std::string>>;

/// One utterance to match: language and text.
struct Utterance {
  const char* language;
  const char* text;
};

/// Loads the scripts in order, switches every rule on and compiles.
inline void loadScripts(RZ::Dialog::DialogModel& model, const TempDir& folder, const Scripts& scripts) {
  for (const auto& script : scripts) model.loadTopic(parseScript(folder, script.first, script.second))->activateAll();
  model.compile();
}

/// The lines of a file as a set.
inline QSet<QString> fileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  return QSet<QString>(lines.begin(), lines.end());
}

/// The text of one item list: "type:parameters" each, joined by blanks; a group's children
/// follow it in braces.
inline QString describeItems(const QList<RZ::Dialog::OutputCommand>& items) {
  QStringList texts;
  for (const RZ::Dialog::OutputCommand& item : items) {
    QString text = QString::number(RZ::Dialog::toCode(item.getType())) + ":" + item.getParameters().join("|");
    const QList<RZ::Dialog::OutputCommand> children = item.getChildren();
    if (!children.isEmpty()) text += "{" + describeItems(children) + "}";
    texts << text;
  }
  return texts.join(" ");
}

/// A data manager over a recording memory, as a host hands to its models. Its long-term memory
/// opens its files in the user-data folder, which the caller points at a temporary one.
inline boost::shared_ptr<RZ::Dialog::DataManager> recordingDataManager() {
  return boost::make_shared<RZ::Dialog::DataManager>(boost::make_shared<RecordingMemory>(),
                                                     boost::make_shared<ku::PreferenceService>());
}

/// What a host sees of a model.
struct Snapshot {
  QStringList topics;                      // "language/topic", languages in the given order
  QStringList rules;                       // every rule's description, in id order
  QMap<QString, QSet<QString>> sentences;  // each topic's sentence-file lines
  QStringList matches;                     // per utterance: winner, score, captures, first answer

  bool operator==(const Snapshot& other) const {
    return topics == other.topics && rules == other.rules && sentences == other.sentences &&
           matches == other.matches;
  }
};

/// One utterance's match in one line: winner id, score, sorted captures and its first answer.
inline QString describeMatch(RZ::Dialog::DialogModel& model, const Utterance& utterance) {
  const boost::shared_ptr<RZ::Dialog::MatchingResult> result =
      model.match(QString::fromUtf8(utterance.text), utterance.language, RZ::Dialog::ModelKind::Standard, 0, 0.0f);
  QStringList captures;
  const RZ::Dialog::MatchingResult::Variables variables = result->getVariables();
  for (auto it = variables.cbegin(); it != variables.cend(); ++it) captures << it.key() + "=" + it.value();
  captures.sort();
  QList<RZ::Dialog::OutputCommand> answer;
  if (!result->isEmpty()) model.getOutput(result, answer);
  return QString("%1 %2 [%3] %4")
      .arg(result->getRuleId())
      .arg(double(result->getScore()))
      .arg(captures.join(","), describeItems(answer));
}

/// The snapshot of the model over the languages; sentence files are written under `folder`.
inline Snapshot snapshot(RZ::Dialog::DialogModel& model, const QStringList& languages,
                         const std::vector<Utterance>& utterances, const TempDir& folder) {
  Snapshot shot;
  for (const QString& language : languages) {
    for (const boost::shared_ptr<RZ::Dialog::RuleTree>& tree : model.getTopics(language)) {
      const QString name = language + "/" + tree->getName();
      shot.topics << name;
      const QString path = QString::fromStdString(folder.file("sentences_" + tree->getName().toStdString() + "_" +
                                                              language.toStdString() + ".slm"));
      model.generateSentences(path, tree, -1);
      shot.sentences.insert(name, fileLines(path));
    }
  }
  for (RZ::Dialog::Rule* rule : model.getRules()) shot.rules << rule->toString();
  for (const Utterance& utterance : utterances) shot.matches << describeMatch(model, utterance);
  return shot;
}

/// The whole content of a file.
inline QByteArray fileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Writes the bytes to the file, replacing it.
inline void writeBytes(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

/// The text of the RZError that `action` throws; "" when it throws none.
template <class Action>
std::string errorOf(Action action) {
  try {
    action();
  } catch (const RZError& error) {
    return error.what();
  }
  return std::string();
}

}  // namespace rztest

inline void PrintTo(const rztest::Snapshot& shot, std::ostream* out) {
  *out << "topics " << shot.topics.join(", ").toStdString() << "\nrules\n  " << shot.rules.join("\n  ").toStdString()
       << "\nmatches\n  " << shot.matches.join("\n  ").toStdString() << "\n";
  for (auto it = shot.sentences.cbegin(); it != shot.sentences.cend(); ++it)
    *out << it.key().toStdString() << ": " << QStringList(it.value().values()).join(" | ").toStdString() << "\n";
}
