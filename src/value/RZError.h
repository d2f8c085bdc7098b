// The one exception type of the system. It carries a single composed text: the module and method
// on the first line, the description on the second, and the throwing source file and line on a
// third when a file is given. The parts are folded into the text and not kept apart.
#pragma once

#include <stdexcept>
#include <string>

class RZError : public std::runtime_error {
public:
  /// The text "RZError".
  RZError();
  /// Composes the text: "\t" module (when not empty), "::" method (when not empty), "\n",
  /// "\t" description, then, when `file` is not null, "\n" (unless the description already ends
  /// with one), "(From : " file, ":" line (when not 0), ")\n".
  RZError(const std::string& module, const std::string& method, const std::string& description,
          const char* file = nullptr, unsigned int line = 0);
  RZError(const RZError& other);
  RZError& operator=(const RZError& other) = default;
  ~RZError() override;

private:
  static std::string compose(const std::string& module, const std::string& method,
                             const std::string& description, const char* file, unsigned int line);
};
