// The refusal of a damaged model file.
#include "value/ArchiveRefusal.h"

#include <utility>

namespace RZ {
namespace Dialog {

ArchiveRefusal::ArchiveRefusal(std::string reason)
    : boost::archive::archive_exception(other_exception), reason(std::move(reason)) {}

const char* ArchiveRefusal::what() const noexcept { return reason.c_str(); }

}  // namespace Dialog
}  // namespace RZ
