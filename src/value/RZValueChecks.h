// Throw helpers shared by the RZValue sources: every error of the value type is an RZError with
// module "RZValue" that names the throwing source file and line.
#pragma once

#include "value/RZError.h"

#include <string>

/// Throws the RZValue error of `method` with `description`, located at the throwing line.
#define RZVALUE_THROW(method, description) throw RZError("RZValue", method, description, __FILE__, __LINE__)

/// Throws the "Assert failed" error, whose description is the file and line, when `condition`
/// does not hold.
#define RZVALUE_ASSERT(condition)                                                                  \
  do {                                                                                             \
    if (!(condition))                                                                              \
      RZVALUE_THROW("Assert failed", std::string(__FILE__) + ":" + std::to_string(__LINE__));      \
  } while (false)
