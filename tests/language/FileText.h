// The whole text of a file, for the language suite's assertions on written files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace rztest {

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace rztest
