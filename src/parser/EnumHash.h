// Hashing of the code enumerations, so that they key Qt hash tables as their codes would: the
// table adds its seed to this hash as it does to an int's.
#pragma once

#include <QHashFunctions>

#include <type_traits>

namespace RZ {
namespace Dialog {

template <typename Code, typename = typename std::enable_if<std::is_enum<Code>::value>::type>
inline uint qHash(Code code) noexcept {
  return ::qHash(static_cast<typename std::underlying_type<Code>::type>(code));
}

}  // namespace Dialog
}  // namespace RZ
