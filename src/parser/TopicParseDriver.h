// Runs the topic grammar once over a whole normalised script. It owns everything a run needs, the
// scanner, the grammar's parse state and the error collector, runs the parser with every exception
// caught, and turns a failed run into resolved errors in the caller's collector. Drivers share
// nothing, so scripts may be parsed on several threads at once, one driver each.
#pragma once

#include "parser/Instruction.h"
#include "parser/ParserErrorCollector.h"
#include "parser/TopicParseState.h"
#include "parser/TopicScanner.h"

#include <QList>
#include <QString>

namespace RZ {
namespace Dialog {

class TopicParseDriver {
public:
  TopicParseDriver();
  virtual ~TopicParseDriver() = default;
  TopicParseDriver(const TopicParseDriver&) = delete;
  TopicParseDriver& operator=(const TopicParseDriver&) = delete;

  /// Parses `text`. On success hands the script's instructions over to the end of `instructions`
  /// (the parse state keeps none of them) and answers true. On failure appends nothing, replaces
  /// `collector` by the run's collector with its error committed (a syntax error resolved to a
  /// column within its line) and answers false.
  bool parse(const QString& text, ParserErrorCollector& collector, QList<Instruction>& instructions);
  /// Resets the scanner, parse state and error collector and runs the grammar over `text`;
  /// answers whether the whole text forms a script. A NUL byte fails the run with an error at its
  /// line; an exception fails it with an error carrying the exception's text.
  bool scan(const QString& text);
  /// A copy of the last run's error collector.
  ParserErrorCollector errorCollector() const;
  /// After a run: "unexpected character 0x1B at line 3" for the first byte that the scanner
  /// skipped because no token accepts it; empty when there was none.
  QString strayByteWarning() const;

protected:
  /// Runs the generated parser over the prepared buffer; answers its result (0 on success).
  virtual int runGrammar();

private:
  bool xRunGuarded(QByteArray& bytes);
  void reportNul(const QByteArray& bytes, int index);
  void reportFailure(const QString& text);

  TopicScanner scanner;         // cuts the run's script into tokens
  TopicParseState state;        // what the grammar's actions build; reads the scanner's positions
  ParserErrorCollector errors;  // the run's pending error
};

}  // namespace Dialog
}  // namespace RZ
