// Instruction lists as short texts for table tests: "name value column:line", where a single
// empty value is written "", a value holding blanks or quotes is quoted with \n and \" escapes,
// and several values are written [a,b]. Expected lists are written the same way, separated by
// " | " or line breaks.
#pragma once

#include "parser/DialogParser.h"
#include "parser/Instruction.h"
#include "parser/ParserErrorCollector.h"

#include <QList>
#include <QString>
#include <string>
#include <vector>

namespace rztest {

/// One text per instruction; a value equal to `path` (when not empty) is written <path>.
std::vector<std::string> describe(const QList<RZ::Dialog::Instruction>& instructions,
                                  const QString& path = QString());

/// As `describe`, without the positions: "name value".
std::vector<std::string> describeValues(const QList<RZ::Dialog::Instruction>& instructions);

/// The items of an expected list written as above.
std::vector<std::string> expectedList(const std::string& text);

/// The result of running the topic grammar over a script text.
struct GrammarRun {
  bool parsed;                                 // the driver's answer
  QList<RZ::Dialog::Instruction> instructions;  // appended on success
  RZ::Dialog::ParserErrorCollector collector;  // holds the resolved error on failure
  QString pendingMessage;                      // the error routine's own text
};

/// Normalises `script` as the parser does and runs the grammar over it.
GrammarRun runGrammar(const QString& script);

/// The result of parsing a file with the overload form of DialogParser::parse.
struct FileParse {
  bool parsed;                                 // the parser's answer
  bool overloaded;                             // the overload result (false unless set)
  QList<RZ::Dialog::Instruction> instructions;  // endTopic included
  QList<RZ::Dialog::Error> errors;
  QStringList includes;
};

/// Parses the file at `path` with `parser`.
FileParse parseFile(RZ::Dialog::DialogParser& parser, const QString& path);

/// "topic: ~t()\nlanguage: enu\n" followed by `body`.
QString topicWith(const QString& body);

}  // namespace rztest
