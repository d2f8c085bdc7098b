// Field storage of a reader's walks. The missing-link file is appended with O_NOFOLLOW, so a
// symbolic link planted at its name cannot redirect the write elsewhere.
#include "wiki/WKContext.h"

#include "data/DataManager.h"
#include "platform/Log.h"
#include "platform/Path.h"
#include "wiki/WKEndpoint.h"
#include "wiki/WKParser.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace RZ {
namespace Dialog {

namespace {
// Every stored field writes its box name here, so this key holds the box of the latest linked
// field.
const QString WhatKey = QStringLiteral("Dialog/People/what");
}  // namespace

WKContext::WKContext(const boost::shared_ptr<DataManager>& dataManager, QMap<QString, QString>* fallback)
    : dataManager(dataManager), fallback(fallback), found(false) {}

void WKContext::setDataManager(const boost::shared_ptr<DataManager>& manager) { dataManager = manager; }

const boost::shared_ptr<DataManager>& WKContext::getDataManager() const { return dataManager; }

QMap<QString, QString>* WKContext::getFallback() const { return fallback; }

void WKContext::startWalk() {
  // Only the per-walk state is reset; word counts carry over from one walk to the next.
  found = false;
  focus.clear();
}

void WKContext::storeField(const QString& box, const QString& field, const QString& text) {
  const QString topic = WKParser::findTopicLink(box);
  // Only a non-empty topic replaces the focus, so a later box without one leaves the earlier focus
  // in place.
  if (!topic.isEmpty()) focus = topic;
  const QString key = WKParser::findLink(box, field);
  // An unlinked field leaves `found` as it was and stores no text.
  if (key.isEmpty()) {
    xAppendMissingLink(box.trimmed(), field.trimmed());
    return;
  }
  found = true;
  // The data manager comes first. It gets the text untrimmed, while the fallback map gets it
  // trimmed.
  if (dataManager) {
    dataManager->insertData(memoryKey(key), text);
    dataManager->insertData(WhatKey, box.trimmed());
  } else if (fallback) {
    fallback->insert(memoryKey(key), text.trimmed());
    fallback->insert(WhatKey, box.trimmed());
  }
}

// operator[] inserts 0 for a new word before the increment, so the first sighting counts 1.
void WKContext::countWord(const QString& word) { ++wordCounts[word]; }

bool WKContext::isFound() const { return found; }

QString WKContext::getFocus() const { return focus; }

// Counts start at 1, so -1 tells a word never seen from any counted word.
int WKContext::getWordCount(const QString& word) const { return wordCounts.value(word, -1); }

QString WKContext::memoryKey(const QString& linkKey) {
  // The trim runs after the prefix is joined, so it removes only trailing blanks. For example, "
  // Birth Date " gives "Dialog/People/ birth date".
  return (QStringLiteral("Dialog/People/") + linkKey.toLower()).trimmed();
}

QString WKContext::missingLinkPath() {
  QString folder = WKEndpoint::current().workFolder;
  if (folder.isEmpty()) folder = QString::fromStdString(ku::path::userWritableDataPath("dialog", ""));
  return QDir(folder).filePath(QStringLiteral("missing.txt"));
}

void WKContext::xAppendMissingLink(const QString& box, const QString& field) {
  const QString path = missingLinkPath();
  // The line ends with a tab before the newline, e.g. "Infobox Person\tborn\t\n".
  const QByteArray line = (box + '\t' + field + "\t\n").toUtf8();
  // O_APPEND puts every write at the current end, O_CREAT makes the file with mode 0644, and
  // O_CLOEXEC keeps the descriptor out of child processes.
  const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // Both a failed open and a short write are only logged; the field is dropped and nothing is
  // thrown.
  if (file < 0 || ::write(file, line.constData(), static_cast<size_t>(line.size())) != line.size()) {
    KU_LOG_AT(ku::log::Level::Error, "Dialog", "RZ::Dialog::InfoBox::eat") << "Cannot append to " << path;
  }
  if (file >= 0) ::close(file);
}

}  // namespace Dialog
}  // namespace RZ
