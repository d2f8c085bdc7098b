// Composition of the exception text.
#include "value/RZError.h"

#include <sstream>

RZError::RZError() : std::runtime_error("RZError") {}

RZError::RZError(const std::string& module, const std::string& method, const std::string& description,
                 const char* file, unsigned int line)
    : std::runtime_error(compose(module, method, description, file, line)) {}

// Takes over only the composed text from what(), since the parts are not stored separately.
RZError::RZError(const RZError& other) : std::runtime_error(other.what()) {}

RZError::~RZError() = default;

std::string RZError::compose(const std::string& module, const std::string& method,
                             const std::string& description, const char* file, unsigned int line) {
  std::ostringstream text;
  if (!module.empty())
    text << '\t' << module;
  if (!method.empty())
    text << "::" << method;
  text << "\n\t" << description;
  if (file) {
    // Skips a second newline when the description already ends with one; an empty description
    // still gets one.
    if (description.empty() || description.back() != '\n')
      text << '\n';
    text << "(From : " << file;
    if (line != 0)
      text << ':' << line;
    text << ")\n";
  }
  return text.str();
}
