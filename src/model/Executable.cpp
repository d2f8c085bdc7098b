// The handler interface holds nothing; its destructor lives here so every handler shares one
// virtual table anchor.
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

Executable::~Executable() = default;

}  // namespace Dialog
}  // namespace RZ
