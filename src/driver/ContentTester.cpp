// The sentence-corpus run. Each file is handled on its own: a parse error, a failed load (the
// model throws RZError for an undefined concept or a bad function), a script that declares no
// topic, a topic name that would lead out of the output folder and a sentence file that cannot be
// written are each logged and cost only that file.
#include "driver/ContentTester.h"

#include "core/rules/RuleTree.h"
#include "platform/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <exception>

namespace RZ {
namespace Dialog {

QStringList rootDirectories;

namespace {

const ku::log::CategoryHandle testerLog = ku::log::addCategory("Dialog.ContentTester");

/// True when the list starts a topic; a language redirection file does not.
bool declaresTopic(const QList<Instruction>& instructions) {
  for (const Instruction& instruction : instructions) {
    if (instruction.getName() == "newTopic") return true;
  }
  return false;
}

}  // namespace

ContentTester::ContentTester(bool keepTriggers) : modelLoaded(false) {
  DialogModel::setPassiveTriggerRules(keepTriggers);
}

ContentTester::~ContentTester() = default;

void ContentTester::generateSentences(const QString& language, QString prefix, int limit) {
  const QStringList files = getTopFilesPath(language);
  if (!files.isEmpty() && !QDir().mkpath(prefix + language)) {
    KU_LOG_ERROR(testerLog) << "Cannot create the output folder " << prefix + language;
  }
  int total = 0;
  for (int i = 0; i < files.size(); ++i) {
    KU_LOG_INFO(testerLog) << i + 1 << "/" << files.size();
    QList<Instruction> instructions = parse(files.at(i));
    if (!instructions.isEmpty()) total += xGenerateFile(files.at(i), instructions, language, prefix, limit);
  }
  KU_LOG_INFO(testerLog) << total << " sentences generated";
}

int ContentTester::xGenerateFile(const QString& path, QList<Instruction>& instructions,
                                 const QString& language, const QString& prefix, int limit) {
  if (!declaresTopic(instructions)) {
    KU_LOG_INFO(testerLog) << path << " declares no topic: no sentence file";
    return 0;
  }
  boost::shared_ptr<RuleTree> tree;
  try {
    tree = model.loadTopic(instructions);
    instructions.clear();  // the model holds what it needs: the list goes before the sentences
  } catch (const std::exception& error) {
    KU_LOG_ERROR(testerLog) << "Cannot load " << path << ": " << error.what();
    return 0;
  }
  const QString topic = tree->getName();
  if (!isSafeTopicName(topic)) {
    KU_LOG_ERROR(testerLog) << "Refusing the topic name \"" << topic << "\" of " << path
                            << ": its sentence file would leave the output folder";
    return 0;
  }
  const QString output = prefix + language + "/" + topic + "_" + language + ".slm";
  return model.generateSentences(output, tree, limit);
}

bool ContentTester::isSafeTopicName(const QString& name) {
  return !name.isEmpty() && !name.contains("..") && !name.contains('/') && !name.contains('\\') &&
         !name.contains(QChar(0));
}

QStringList ContentTester::getTopFilesPath(const QString& language) {
  QStringList files;
  const QString suffix = language + ".top";
  for (const QString& root : rootDirectories) {
    const QString absolute = QDir(root).absolutePath();
    KU_LOG_INFO(testerLog) << "Root dir: " << absolute;
    QDirIterator entries(absolute, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
      const QString file = entries.next();
      const QString fileName = entries.fileName();
      if (!fileName.endsWith(suffix)) continue;
      if (fileName.startsWith("lexicon_"))
        files.prepend(file);
      else
        files.append(file);
    }
  }
  return files;
}

QList<Instruction> ContentTester::parse(QString path) {
  QList<Instruction> instructions;
  QList<Error> errors;
  QStringList includes;
  const bool parsed = parser.parse(path, instructions, errors, includes);
  if (!errors.isEmpty()) {
    // The message gives line and column; the path says which of the run's files they belong to.
    KU_LOG_ERROR(testerLog) << path << ": " << errors.first().getMessage().trimmed();
    return QList<Instruction>();
  }
  if (!parsed) return QList<Instruction>();
  return instructions;
}

}  // namespace Dialog
}  // namespace RZ
