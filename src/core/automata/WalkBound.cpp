// The counts of the walks under way on this thread, and the errors past their bounds.
#include "core/automata/WalkBound.h"

#include "value/RZError.h"

#include <string>

namespace RZ {
namespace Dialog {

// Thread-local, so walks nested on one thread share one count while walks on other threads keep
// their own.
thread_local int WalkBound::depth = 0;
thread_local long long WalkBound::steps = 0;
thread_local const char* WalkBound::outermost = "";

namespace {
const char* const module = "walk";
const char* const method = "RZDialog";
const char* const damaged = ": the model's automata go round without end (its file may be damaged)";
}  // namespace

WalkBound::WalkBound(const char* walk) {
  // Only the outermost level resets the steps and records its name, so nested walks add their
  // steps to the outer walk's total.
  if (depth == 0) {
    steps = 0;
    outermost = walk;
  }
  // At depth 200 a new level makes 201 > 200 and throws; the decrement keeps depth consistent for
  // the levels still open.
  if (++depth > deepestNesting) {
    --depth;  // the destructor of an object whose constructor throws does not run
    xTooDeep(walk);
  }
}

void WalkBound::xTooDeep(const char* walk) {
  throw RZError(module, method,
                std::string("The ") + walk + " is nested more than " + std::to_string(deepestNesting) +
                    " levels deep: a call, function body or concept of the model reaches itself again" +
                    " (its file may be damaged)");
}

void WalkBound::xTooManyConcepts(const char* walk) {
  throw RZError(module, method,
                std::string("The ") + walk + " enters concepts more than " + std::to_string(deepestConcepts) +
                    " levels deep: a concept of the model enters itself again (its file may be damaged)");
}

// Throws without touching depth, so each level already entered still leaves through its own
// destructor.
void WalkBound::reentered(const char* walk) {
  throw RZError(module, method,
                std::string("The ") + walk + " is started again from inside itself: an item of its automaton" +
                    " walks the same automaton (its file may be damaged)");
}

// Names the outermost walk rather than the current one, since the count covers every walk nested
// in it.
void WalkBound::xTooLong() {
  throw RZError(module, method,
                std::string("The ") + outermost + " took more than " + std::to_string(mostSteps) + " steps" + damaged);
}

// Reports the bound the caller passed in, not the path length that exceeded it.
void WalkBound::xTooFar(std::size_t longest, const char* walk) {
  throw RZError(module, method,
                std::string("The ") + walk + " holds a path of more than " + std::to_string(longest) +
                    " states" + damaged);
}

}  // namespace Dialog
}  // namespace RZ
