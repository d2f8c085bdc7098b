// The glue between a page text and the generated reentrant scanner and pure parser: the text is
// scanned in place from a buffer ending with two NUL bytes, the scanner lives exactly as long as
// the run, and whatever a run throws (the scanner's memory) becomes a failed run.
#include "wiki/WKGrammar.h"

#include "WikiGrammar.hpp"
#include "WikiScanner.hpp"
#include "value/RZError.h"

#include <QByteArray>
#include <cstdlib>

namespace RZ {
namespace Dialog {

namespace {

/// The scanner of one run, destroyed with every block it allocated whatever happens.
class ScannerGuard {
public:
  explicit ScannerGuard(WikiScanState& state) : state(state) {
    if (wklex_init_extra(&state, &scanner) != 0)
      throw RZError("Parser", "RZDialog", "out of dynamic memory in wklex_init_extra()");
  }
  ~ScannerGuard() {
    wklex_destroy(scanner);
    for (void* block : state.live) std::free(block);
    state.live.clear();
  }
  ScannerGuard(const ScannerGuard&) = delete;
  ScannerGuard& operator=(const ScannerGuard&) = delete;

  WikiScanState& state;
  yyscan_t scanner = nullptr;
};

}  // namespace

bool WKGrammar::parse(const QString& text) {
  state.records.clear();
  state.errors = ParserErrorCollector();
  state.line = 1;
  state.column = 1;
  state.memoryUsed = 0;
  QByteArray buffer = text.toUtf8();
  const int end = buffer.indexOf('\0');
  if (end >= 0) buffer.truncate(end);
  buffer.append('\0').append('\0');
  try {
    return xRun(buffer);
  } catch (const std::exception& error) {
    state.errors.setError(QString::fromUtf8(error.what()), QString(), ParserErrorCollector::NoPosition, 0);
    return false;
  }
}

bool WKGrammar::xRun(QByteArray& buffer) {
  ScannerGuard guard(state);
  wk_scan_buffer(buffer.data(), static_cast<std::size_t>(buffer.size()), guard.scanner);
  return wkparse(guard.scanner, state) == 0;
}

QList<Instruction>* WKGrammar::getInstructions() { return &state.records; }

ParserErrorCollector WKGrammar::getErrors() const { return state.errors; }

void WKGrammar::setScannerMemoryLimit(std::size_t bytes) { state.memoryLimit = bytes; }

}  // namespace Dialog
}  // namespace RZ
