// A statistical model folder small enough to reason about: dictionary hello/world/rain with the
// two-dimensional sense vectors (1,0), (0,1) and (1,1), idf 1, 2 and 0.5, lambda 0.1, wm 0.5.
#pragma once

#include "support/TempDir.h"

namespace rztest {

/// Writes the model files of the language under `root`/<language>/model/.
inline void writeSmallStatisticalModel(const TempDir& root, const std::string& language = "enu") {
  root.write(language + "/model/model", "2\n0.1\n0.5\n");
  root.write(language + "/model/model.conf", "3 2\n1 0 \n0 1 \n1 1 \n");
  root.write(language + "/model/dictionary", "hello\nworld\nrain\n");
  root.write(language + "/model/idf", "0 1\n1 2\n2 0.5\n");
}

}  // namespace rztest
