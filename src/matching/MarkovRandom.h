// The draws of the Markov generator come from the process-wide generator of the string library,
// which the dialog model seeds: a host (or a test) that seeds it gets the same sentences.
#pragma once

#include <QtGlobal>

namespace RZ {
namespace Dialog {

/// A number from 0 to size - 1; size must be at least 1.
inline int markovDraw(int size) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  const int value = qrand();
  QT_WARNING_POP
  return value % size;
}

}  // namespace Dialog
}  // namespace RZ
