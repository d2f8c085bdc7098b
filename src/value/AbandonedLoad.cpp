// The per-thread state of a failed model load being undone.
#include "value/AbandonedLoad.h"

namespace RZ {
namespace Dialog {

namespace {
thread_local bool undoing = false;
}  // namespace

AbandonedLoad::AbandonedLoad() : outer(undoing) { undoing = true; }

AbandonedLoad::~AbandonedLoad() { undoing = outer; }

bool AbandonedLoad::underway() { return undoing; }

}  // namespace Dialog
}  // namespace RZ
