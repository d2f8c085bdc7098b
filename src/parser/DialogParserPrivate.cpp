// Search folders, file reading, include resolution and the overload test of the topic parser.
// The grammar run itself is TopicParseDriver's; this file only prepares its text and hands on
// what it answers.
#include "parser/DialogParserPrivate.h"

#include "parser/InstructionNames.h"
#include "parser/ScriptNormalizer.h"
#include "parser/TopicParseDriver.h"
#include "platform/Log.h"
#include "platform/Path.h"

#include <QFile>
#include <QFileInfo>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle parserLog = ku::log::addCategory("Dialog.Parser");

// The dialog packages installed with the robot platform, under the user-writable data path's
// "PackageManager/apps/". Each one's folder is an include search folder.
const char* const builtInPackages[] = {
    "dialog-lexicon",   "dialog-greetings", "dialog-farewell", "dialog-smalltalk",
    "dialog-time",      "dialog-date",      "dialog-weather",  "dialog-volume",
    "dialog-battery",   "dialog-posture",   "dialog-movement", "dialog-language",
    "dialog-apps",      "dialog-help",      "dialog-settings", "dialog-system",
};

QString packageRoot() {
  return QString::fromStdString(ku::path::userWritableDataPath("", "")) +
         QStringLiteral("/PackageManager/apps/");
}

}  // namespace

DialogParserPrivate::DialogParserPrivate() {
  addSearchPath(QString());
  const QString root = packageRoot();
  for (const char* package : builtInPackages)
    addSearchPath(root + QLatin1String(package) + QLatin1Char('/'));
  addSearchPath(root);
}

bool DialogParserPrivate::parse(const QString& path, QList<Instruction>& instructions,
                                QList<Error>& errors, QStringList& includes) {
  return parse(path, instructions, errors, includes, nullptr);
}

bool DialogParserPrivate::parse(const QString& path, QList<Instruction>& instructions,
                                QList<Error>& errors, QStringList& includes, bool* overloaded) {
  addSearchPath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    KU_LOG_AT(ku::log::Level::Error, parserLog, "RZ::Dialog::DialogParserPrivate::parse")
        << "Fail to load: " << path << ": " << file.errorString();
    return false;
  }
  const QString text = ScriptNormalizer::normalize(ScriptNormalizer::decode(file.readAll()));
  file.close();
  if (ScriptNormalizer::isBlank(text)) {
    // The grammar would only report an unexpected end of input.
    errors.append(Error(QStringLiteral("The script is empty: it holds no statement"), QString(), -1, -1));
    return false;
  }
  ParserErrorCollector collector;
  QList<Instruction> parsed;
  TopicParseDriver driver;
  const bool parsedWell = driver.parse(text, collector, parsed);
  const QString stray = driver.strayByteWarning();
  if (!stray.isEmpty()) {
    KU_LOG_AT(ku::log::Level::Warning, parserLog, "RZ::Dialog::DialogParserPrivate::parse")
        << path << ": " << stray;
  }
  if (!parsedWell) {
    errors.append(collector.getErrors());
    return false;
  }
  if (overloaded)
    *overloaded = overload(parsed);
  resolveIncludes(collector, parsed, includes);
  instructions.append(parsed);
  errors.append(collector.getErrors());
  return true;
}

void DialogParserPrivate::addSearchPath(const QString& folder) {
  if (folder.isEmpty()) {
    for (const std::string& data : ku::path::dataPaths("", false))
      searchPaths.append(QDir(QString::fromStdString(data) + QStringLiteral("/dialog/concept/")));
    searchPaths.append(QDir(QString::fromStdString(ku::path::sdkPrefix()) +
                            QStringLiteral("/share/velkor/dialog/concept")));
    for (const QDir& added : searchPaths) addedFolders.insert(added.absolutePath());
    return;
  }
  // A run parses thousands of scripts from as many folders: a look-up by path text keeps each
  // addition cheap, where comparing folders would resolve every path on disk each time.
  const QDir dir(folder);
  if (addedFolders.contains(dir.absolutePath())) return;
  addedFolders.insert(dir.absolutePath());
  searchPaths.prepend(dir);
}

bool DialogParserPrivate::resolveIncludes(ParserErrorCollector& collector,
                                          const QList<Instruction>& instructions,
                                          QStringList& includes) {
  for (const Instruction& instruction : instructions) {
    if (instruction.getName() == QLatin1String(InstructionName::Include))
      findInclude(instruction, collector, includes);
  }
  return true;
}

bool DialogParserPrivate::findInclude(const Instruction& include,
                                      ParserErrorCollector& collector, QStringList& includes) {
  const QString name = include.getValue(0);
  for (const QDir& folder : searchPaths) {
    const QFileInfo candidate(folder, name);
    if (candidate.exists()) {
      includes.append(candidate.filePath());
      return true;
    }
  }
  collector.reset();
  // The line is the include statement's, so that the error can be located in the script.
  collector.setError(QStringLiteral("File ") + name + QStringLiteral(" incorrect"), name,
                     include.getColumn(), include.getLine());
  collector.commitError();
  return false;
}

bool DialogParserPrivate::overload(const QList<Instruction>& instructions) {
  if (instructions.isEmpty())
    return false;
  const QString topic = instructions.first().getValue(0);
  for (const Instruction& instruction : instructions) {
    if (instruction.getName() != QLatin1String(InstructionName::Overload))
      continue;
    if (instruction.getValue(0) == topic)
      return true;
    KU_LOG_AT(ku::log::Level::Info, parserLog, "RZ::Dialog::DialogParserPrivate::overload")
        << "Topic " << topic << " can't overload the topic " << instruction.getValue(0)
        << " : they should have the same name";
  }
  return false;
}

QList<Instruction>& DialogParserPrivate::storedInstructions(const QString& name) {
  return storedByName[name];
}

bool DialogParserPrivate::hasStoredInstructions(const QString& name) const {
  return storedByName.contains(name);
}

void DialogParserPrivate::storeInstructions(const QString& name, const QList<Instruction>& instructions) {
  if (!storedByName.contains(name))
    storedByName.insert(name, instructions);
}

const QList<QDir>& DialogParserPrivate::searchFolders() const { return searchPaths; }

}  // namespace Dialog
}  // namespace RZ
