// Preparation, guarded run and error hand-over of one topic grammar run. The scanner reads a copy
// of the script's UTF-8 bytes in place, which must end with two NUL bytes; a NUL inside the
// script would end the input there, so it is reported instead of silently cutting the script.
#include "parser/TopicParseDriver.h"

#include "TopicGrammar.hpp"
#include "value/RZError.h"

#include <QByteArray>
#include <exception>

namespace RZ {
namespace Dialog {

namespace {

// The token text of the error reported for a NUL byte.
const QString nulToken = QStringLiteral("\\0");

}  // namespace

TopicParseDriver::TopicParseDriver() : state(scanner) {}

bool TopicParseDriver::parse(const QString& text, ParserErrorCollector& collector,
                             QList<Instruction>& instructions) {
  if (scan(text)) {
    // Hand the list over rather than share it, so the caller's appends never copy it.
    if (instructions.isEmpty())
      instructions.swap(state.instructionList);
    else
      instructions.append(state.instructionList);
    return true;
  }
  collector = errorCollector();
  collector.commitError();
  collector.resolveErrors(text);
  return false;
}

bool TopicParseDriver::scan(const QString& text) {
  QByteArray bytes = text.toUtf8();
  state.start(bytes.size());
  errors = ParserErrorCollector();
  scanner.resetCounters();
  const int nul = bytes.indexOf('\0');
  if (nul >= 0) {
    reportNul(bytes, nul);
    return false;
  }
  bytes.append('\0').append('\0');
  const bool parsed = xRunGuarded(bytes);
  scanner.releaseBuffer();
  return parsed;
}

ParserErrorCollector TopicParseDriver::errorCollector() const { return errors; }

QString TopicParseDriver::strayByteWarning() const {
  const TopicStrayByte stray = scanner.firstStrayByte();
  if (stray.byte < 0)
    return QString();
  const QString hex = QStringLiteral("%1").arg(stray.byte, 2, 16, QLatin1Char('0')).toUpper();
  return QStringLiteral("unexpected character 0x%1 at line %2").arg(hex).arg(stray.line);
}

int TopicParseDriver::runGrammar() { return topicparse(scanner, state, errors); }

bool TopicParseDriver::xRunGuarded(QByteArray& bytes) {
  try {
    if (!scanner.setBuffer(bytes.data(), static_cast<std::size_t>(bytes.size())))
      throw RZError("Parser", "RZDialog", "the scanner refused the script buffer");
    return runGrammar() == 0;
  } catch (const std::exception& error) {
    reportFailure(QString::fromUtf8(error.what()));
  } catch (...) {
    reportFailure(QStringLiteral("Parser failed with an unknown exception"));
  }
  return false;
}

// Records a NUL byte at byte index `index` of `bytes` as the pending error.
void TopicParseDriver::reportNul(const QByteArray& bytes, int index) {
  const int line = 1 + bytes.left(index).count('\n');
  const int column = index + 1;
  errors.setError(QStringLiteral("Error %1 line %2 character %3 NUL byte").arg(nulToken).arg(line).arg(column),
                  nulToken, column, line);
}

// Records a failure that has no position in the script.
void TopicParseDriver::reportFailure(const QString& text) {
  errors.setError(text, QString(), ParserErrorCollector::NoPosition, ParserErrorCollector::NoPosition);
}

}  // namespace Dialog
}  // namespace RZ
