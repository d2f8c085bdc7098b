// Runs a piece of code and answers the parts of the RZError it throws, so that tables of cases
// can name the expected method and description without the throwing file and line.
#pragma once

#include "value/RZError.h"

#include <functional>
#include <string>

struct ThrownText {
  bool thrown = false;
  std::string method;       // text between "::" and the first line break
  std::string description;  // text after the first "\n\t" up to "\n(From : "
};

inline ThrownText thrownBy(const std::function<void()>& code) {
  ThrownText result;
  try {
    code();
  } catch (const RZError& e) {
    const std::string text = e.what();
    const std::size_t colons = text.find("::");
    const std::size_t firstBreak = text.find("\n\t");
    const std::size_t from = text.rfind("\n(From : ");
    result.thrown = true;
    result.method = text.substr(colons + 2, firstBreak - colons - 2);
    result.description = text.substr(firstBreak + 2, from == std::string::npos ? std::string::npos : from - firstBreak - 2);
  }
  return result;
}
