// The sentence-corpus run. Each file is handled on its own: a special file, a file too large, a
// parse error, a failed load (the model throws for an undefined concept or a bad function), any
// other exception, a script that declares no topic, a topic name that would lead out of the
// output folder and a sentence file that cannot be written are each reported and cost only that
// file; a rule skipped for the determinisation budget is reported with its line and costs only
// that rule's lines, though it fails its file. What failed decides the run's answer.
#include "driver/ContentTester.h"

#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"
#include "driver/PendingFile.h"
#include "model/InstructionError.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <sys/stat.h>
#include <utility>

namespace RZ {
namespace Dialog {

QStringList rootDirectories;

namespace {

const ku::log::CategoryHandle testerLog = ku::log::addCategory("Dialog.ContentTester");

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

/// True when the list starts a topic; a language redirection file does not.
bool declaresTopic(const QList<Instruction>& instructions) {
  for (const Instruction& instruction : instructions) {
    if (instruction.getName() == "newTopic") return true;
  }
  return false;
}

/// "path:line" for a line of the file, the path alone when there is none.
QString located(const QString& path, int line) { return line > 0 ? QString("%1:%2").arg(path).arg(line) : path; }

/// The error's description on one line: an RZError's text loses its module line and its
/// "(From : ...)" line; tabs and line breaks become blanks.
QString describe(const std::exception& error) {
  QStringList lines = QString::fromUtf8(error.what()).split('\n', Qt::SkipEmptyParts);
  if (lines.size() > 1 && lines.first().startsWith('\t')) lines.removeFirst();
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const QString& line) { return line.startsWith("(From : "); }),
              lines.end());
  return lines.join(' ').simplified();
}

/// The kind of a listed entry (a DT_ code), asking the file system when the listing does not say.
unsigned char entryType(const dirent& entry, const QByteArray& path) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type;
  struct stat info;
  if (::lstat(path.constData(), &info) != 0) return DT_UNKNOWN;
  if (S_ISDIR(info.st_mode)) return DT_DIR;
  return S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
}

/// True when the path leads to a folder (through links).
bool isFolder(const QByteArray& path) {
  struct stat info;
  return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// Makes the folder and its missing parents; answers the system's reason when that fails.
QString makeFolder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  if (QFileInfo(clean).isDir()) return QString();
  const QString parent = QFileInfo(clean).path();
  if (parent != clean) {
    const QString reason = makeFolder(parent);
    if (!reason.isEmpty()) return reason;
  }
  if (::mkdir(QFile::encodeName(clean).constData(), 0777) == 0) return QString();
  const int error = errno;
  if (error != EEXIST) return systemReason(error);
  return QFileInfo(clean).isDir() ? QString() : systemReason(ENOTDIR);  // made meanwhile, or a file
}

/// What a file that is not a regular one is.
const char* specialKind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

/// Sorts paths by their bytes, the same on every file system and locale.
void sortByBytes(QStringList& paths) {
  std::sort(paths.begin(), paths.end(),
            [](const QString& a, const QString& b) { return QFile::encodeName(a) < QFile::encodeName(b); });
}

}  // namespace

ContentTester::ContentTester(bool keepTriggers) : modelLoaded(false), failures(0), sentenceCount(0) {
  DialogModel::setPassiveTriggerRules(keepTriggers);
}

ContentTester::~ContentTester() = default;

bool ContentTester::xMakeFolder(const QString& folder, const char* role) {
  const QString reason = makeFolder(folder);
  if (reason.isEmpty()) return true;
  KU_LOG_ERROR(testerLog) << "Cannot create the " << role << " folder " << folder << ": " << reason;
  return false;
}

bool ContentTester::generateSentences(const QString& language, QString prefix, int limit) {
  failures = 0;
  writtenTopics.clear();
  const QStringList files = getTopFilesPath(language);
  if (files.isEmpty()) {
    KU_LOG_WARNING(testerLog) << "No topic script of language " << language << " under "
                              << (rootDirectories.isEmpty() ? QString("no root folder") : rootDirectories.join(", "));
  } else {
    if (!xMakeFolder(prefix + language, "output")) ++failures;
  }
  sentenceCount = 0;
  for (int i = 0; i < files.size(); ++i) {
    KU_LOG_INFO(testerLog) << i + 1 << "/" << files.size();
    bool written = false;
    try {
      written = xGenerateFile(files.at(i), language, prefix, limit);
    } catch (const std::exception& error) {
      KU_LOG_ERROR(testerLog) << files.at(i) << ": " << describe(error);
    } catch (...) {
      KU_LOG_ERROR(testerLog) << files.at(i) << ": unknown error";
    }
    if (!written) ++failures;
  }
  KU_LOG_INFO(testerLog) << sentenceCount << " sentences generated";
  return failures == 0;
}

qint64 ContentTester::getSentenceCount() const { return sentenceCount; }

bool ContentTester::xGenerateFile(const QString& path, const QString& language, const QString& prefix, int limit) {
  bool failed = false;
  if (!xIsScript(path, failed)) return !failed;
  QList<Instruction> instructions = parse(path);
  if (instructions.isEmpty()) return false;
  if (!declaresTopic(instructions)) {
    KU_LOG_INFO(testerLog) << path << " declares no topic: no sentence file";
    return true;
  }
  boost::shared_ptr<RuleTree> tree;
  try {
    tree = model.loadTopic(std::move(instructions));  // each instruction goes once it ran
  } catch (const InstructionError& error) {
    KU_LOG_ERROR(testerLog) << located(path, error.getLine()) << ": " << describe(error);
    return false;
  }
  const QString topic = tree->getName();
  if (!isSafeTopicName(topic)) {
    KU_LOG_ERROR(testerLog) << "Refusing the topic name \"" << topic << "\" of " << path
                            << ": its sentence file would leave the output folder";
    return false;
  }
  const QString output = prefix + language + "/" + topic + "_" + language + ".slm";
  return xWriteSentenceFile(path, output, tree, limit);
}

bool ContentTester::xIsScript(const QString& path, bool& failed) {
  struct stat info;
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    KU_LOG_ERROR(testerLog) << path << ": Cannot read the file: " << systemReason(errno);
    failed = true;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    KU_LOG_WARNING(testerLog) << path << ": skipped, " << specialKind(info.st_mode);
    return false;
  }
  if (info.st_size > maxScriptBytes) {
    KU_LOG_ERROR(testerLog) << path << ": Refusing a file of " << qint64(info.st_size) << " bytes, over the limit of "
                            << maxScriptBytes << " bytes";
    failed = true;
    return false;
  }
  return true;
}

bool ContentTester::xWriteSentenceFile(const QString& script, const QString& output,
                                       const boost::shared_ptr<RuleTree>& tree, int limit) {
  const QString topic = tree->getName();
  const auto earlier = writtenTopics.constFind(topic);
  if (earlier != writtenTopics.constEnd()) {
    KU_LOG_WARNING(testerLog) << script << ": the topic " << topic << " was already written from " << earlier.value()
                              << "; " << output << " is replaced";
  }
  PendingFile file(output);
  QList<const ModelRule*> skipped;
  const qint64 count =
      file.file().isOpen() ? model.generateSentences(file.file(), file.path(), tree, limit, skipped) : -1;
  if (count < 0 || !file.commit()) {
    KU_LOG_ERROR(testerLog) << script << ": Cannot write the sentence file " << output
                            << (file.error().isEmpty() ? QString() : ": " + file.error());
    return false;
  }
  KU_LOG_INFO(testerLog) << output << " written";
  writtenTopics.insert(topic, script);
  sentenceCount += count;
  for (const ModelRule* rule : skipped)
    KU_LOG_ERROR(testerLog) << located(script, rule->getLine()) << ": " << rule->getSkippedMessage();
  return skipped.isEmpty();
}

bool ContentTester::isSafeTopicName(const QString& name) {
  return !name.isEmpty() && !name.contains("..") && !name.contains('/') && !name.contains('\\') &&
         !name.contains(QChar(0));
}

QStringList ContentTester::getTopFilesPath(const QString& language) {
  QStringList lexicons;
  QStringList others;
  const QString suffix = language + ".top";
  for (const QString& root : rootDirectories) {
    const QString absolute = QDir(root).absolutePath();
    KU_LOG_INFO(testerLog) << "Root dir: " << absolute;
    QStringList found;
    xListFolder(absolute, suffix, found);
    sortByBytes(found);
    for (const QString& file : found) (QFileInfo(file).fileName().startsWith("lexicon_") ? lexicons : others).append(file);
  }
  // Lexicons of later roots load first, so that a lexicon can build on the concepts of those
  // listed after it: an application's lexicons on a stock root's.
  std::reverse(lexicons.begin(), lexicons.end());
  return lexicons + others;
}

void ContentTester::xListFolder(const QString& folder, const QString& suffix, QStringList& found) {
  DIR* handle = ::opendir(QFile::encodeName(folder).constData());
  if (!handle) {
    KU_LOG_ERROR(testerLog) << "Cannot read the folder " << folder << ": " << systemReason(errno);
    ++failures;
    return;
  }
  const QString base = folder.endsWith('/') ? folder : folder + "/";
  while (const dirent* entry = ::readdir(handle)) {
    if (entry->d_name[0] == '.') continue;  // hidden entries, "." and ".."
    const QString name = QFile::decodeName(entry->d_name);
    const QByteArray path = QFile::encodeName(base + name);
    const unsigned char type = entryType(*entry, path);
    // Linked folders are not followed, nor taken as scripts; special files are taken here and
    // reported when their turn comes.
    if (type == DT_DIR)
      xListFolder(base + name, suffix, found);
    else if (name.endsWith(suffix) && !(type == DT_LNK && isFolder(path)))
      found.append(base + name);
  }
  ::closedir(handle);
}

QList<Instruction> ContentTester::parse(QString path) {
  QList<Instruction> instructions;
  QList<Error> errors;
  QStringList includes;
  const bool parsed = parser.parse(path, instructions, errors, includes);
  if (!errors.isEmpty()) {
    const Error& first = errors.first();
    KU_LOG_ERROR(testerLog) << located(path, first.getLine()) << ": " << first.getMessage().simplified();
    return QList<Instruction>();
  }
  if (!parsed) return QList<Instruction>();
  return instructions;
}

}  // namespace Dialog
}  // namespace RZ
