#include "support/RealReader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace rztest {

bool hasTool(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

namespace {
/// "" when the program ran on the arguments and exited with status 0; else why not. What it
/// wrote to its standard output goes to `output` when given.
std::string runTool(const QString& program, const QStringList& arguments, std::string* output = nullptr) {
  if (!hasTool(program.toUtf8().constData()))
    return program.toStdString() + " is not on PATH (scripts/install-deps.sh installs it)";
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return program.toStdString() + " did not finish";
  if (output) *output = process.readAllStandardOutput().toStdString();
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return std::string();
  return program.toStdString() + " exited with " + std::to_string(process.exitCode()) + ": " +
         process.readAllStandardError().toStdString();
}
}  // namespace

std::string msgfmtCheck(const std::string& path) {
  return runTool("msgfmt", {"--check", "-o", "/dev/null", QString::fromStdString(path)});
}

std::string dotCheck(const std::string& path) {
  return runTool("dot", {"-Tsvg", "-o", "/dev/null", QString::fromStdString(path)});
}

std::string dotSvg(const std::string& path, std::string& svg) {
  return runTool("dot", {"-Tsvg", QString::fromStdString(path)}, &svg);
}

}  // namespace rztest
