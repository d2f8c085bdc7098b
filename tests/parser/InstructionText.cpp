// Text forms of instruction lists and a grammar run over a script text, for the parser's tables.
#include "InstructionText.h"

#include "parser/ScriptNormalizer.h"
#include "parser/TopicParseDriver.h"

#include <QRegularExpression>

namespace rztest {

namespace {

// Quotes a value only when it is empty or holds whitespace or a quote, escaping quotes and
// newlines, so each value stays one readable field, e.g. a block text becomes
// "script\nx\n%script".
QString valueText(const QString& value) {
  if (value.isEmpty())
    return QStringLiteral("\"\"");
  static const QRegularExpression needsQuotes(QStringLiteral("[\\s\"]"));
  if (!value.contains(needsQuotes))
    return value;
  QString escaped = value;
  escaped.replace(QLatin1Char('"'), QStringLiteral("\\\"")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

// Writes each instruction as "name value column:line"; one value stands alone, several are joined
// as [a,b,c] without spaces, and a value equal to path becomes <path> so expected texts do not
// depend on where the file lies.
std::vector<std::string> describe(const QList<RZ::Dialog::Instruction>& instructions, const QString& path) {
  std::vector<std::string> texts;
  for (const RZ::Dialog::Instruction& instruction : instructions) {
    QStringList values;
    for (const QString& value : instruction.getValues())
      values << (!path.isEmpty() && value == path ? QStringLiteral("<path>") : valueText(value));
    const QString shown = values.size() == 1 ? values.first() : QLatin1Char('[') + values.join(',') + QLatin1Char(']');
    texts.push_back(QStringLiteral("%1 %2 %3:%4")
                        .arg(instruction.getName(), shown)
                        .arg(instruction.getColumn())
                        .arg(instruction.getLine())
                        .toStdString());
  }
  return texts;
}

// The position is always the last space-separated field, so cutting at the last space drops
// exactly it, even after a quoted value holding spaces.
std::vector<std::string> describeValues(const QList<RZ::Dialog::Instruction>& instructions) {
  std::vector<std::string> texts = describe(instructions);
  for (std::string& text : texts)
    text.erase(text.rfind(' '));
  return texts;
}

// Splits on " | " or line breaks and drops empty parts, so an expected list may span several
// lines.
std::vector<std::string> expectedList(const std::string& text) {
  std::vector<std::string> items;
  const QStringList parts =
      QString::fromStdString(text).split(QRegularExpression(QStringLiteral(" \\| |\\n")), Qt::SkipEmptyParts);
  for (const QString& part : parts)
    items.push_back(part.trimmed().toStdString());
  return items;
}

GrammarRun runGrammar(const QString& script) {
  // The driver parses the normalized text, not the raw script, so positions and errors refer to
  // that text.
  const QString text = RZ::Dialog::ScriptNormalizer::normalize(script);
  GrammarRun run;
  RZ::Dialog::TopicParseDriver driver;
  run.parsed = driver.parse(text, run.collector, run.instructions);
  // Taken from the driver's own error collector; run.collector only receives the Error entries.
  run.pendingMessage = driver.errorCollector().getLastPositionedMessage();
  return run;
}

FileParse parseFile(RZ::Dialog::DialogParser& parser, const QString& path) {
  FileParse result;
  // Starts false because parse receives it only by pointer and may set it.
  result.overloaded = false;
  result.parsed = parser.parse(path, result.instructions, result.errors, result.includes, &result.overloaded);
  return result;
}

// The header always yields newTopic t and LANGUAGE enu as the first two instructions, which
// callers skip with mid(2).
QString topicWith(const QString& body) {
  return QStringLiteral("topic: ~t()\nlanguage: enu\n") + body;
}

}  // namespace rztest
