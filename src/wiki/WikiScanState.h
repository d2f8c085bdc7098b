// What one run of the wiki-text scanner and grammar shares: the scanner's position, its memory
// budget and the records the grammar yields. Each WKGrammar owns one, so two grammars never
// share parse state and a run needs no process-wide variable.
#pragma once

#include "parser/Instruction.h"
#include "parser/ParserErrorCollector.h"

#include <QList>
#include <cstddef>
#include <set>

namespace RZ {
namespace Dialog {

/// A text value of the wiki grammar: `size` bytes of UTF-8 at `data`, inside the scanned buffer
/// (not owned; valid while the run lasts).
struct WikiText {
  const char* data;  // first byte; may be null when size is 0
  int size;          // number of bytes
};

/// Where a lexeme stands: its line (after the lexeme's own line breaks) and its 1-based byte
/// offsets in the text.
struct WikiLocation {
  int first_line;
  int first_column;
  int last_line;
  int last_column;
};

struct WikiScanState {
  int line = 1;                   // line of the scan position
  int column = 1;                 // 1-based byte offset of the scan position
  std::size_t memoryLimit = 0;    // bytes the scanner may allocate in one run; 0: no limit
  std::size_t memoryUsed = 0;     // bytes the scanner allocated in this run
  std::set<void*> live;           // the scanner's blocks not yet freed; what a failed run leaves is
                                  // freed with the run
  QList<Instruction> records;     // records yielded so far, in text order
  ParserErrorCollector errors;    // holds the run's error as the pending one
};

}  // namespace Dialog
}  // namespace RZ
