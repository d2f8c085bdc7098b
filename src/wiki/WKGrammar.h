// Runs the wiki-text scanner and grammar over one page text and keeps the records they yield.
// Each grammar object holds its own run state (position, records, error), so readers never share
// parse state; one object parses one text at a time.
#pragma once

#include "parser/Instruction.h"
#include "parser/ParserErrorCollector.h"
#include "wiki/WikiScanState.h"

#include <QList>
#include <QString>
#include <cstddef>

namespace RZ {
namespace Dialog {

class WKGrammar {
public:
  WKGrammar() = default;
  WKGrammar(const WKGrammar&) = delete;
  WKGrammar& operator=(const WKGrammar&) = delete;

  /// Empties the records and the pending error, then scans and parses the text (up to its first
  /// NUL character); positions start at line 1, offset 1. Answers false when the run ended with
  /// an error (syntax, a parser stack deeper than 10000 entries, or the scanner's memory): the
  /// records yielded before it stay, and the error is the collector's pending one.
  bool parse(const QString& text);
  /// The records of the last run, in text order; the caller may append to them.
  QList<Instruction>* getInstructions();
  /// A copy of the error collector of the last run.
  ParserErrorCollector getErrors() const;
  /// Bounds the bytes the scanner may allocate in one run (0, the default: no bound). A run that
  /// needs more fails as a memory error.
  void setScannerMemoryLimit(std::size_t bytes);

private:
  /// Runs the generated parser over `buffer` (the text's bytes and two NUL bytes); throws RZError
  /// when the scanner cannot be set up.
  bool xRun(QByteArray& buffer);

  WikiScanState state;  // the run's position, records and error
};

}  // namespace Dialog
}  // namespace RZ
