// Bounds on the walks over a model's automata: an answer's instantiation with the calls, arguments,
// function bodies, enumeration items and concepts it enters, a sentence listing, and a match's
// descent into concepts. A model read from a file may hold graphs that no compile makes (a call
// reached again inside its own body or arguments, an automaton that goes round, concepts entering
// one another without end), and the check after the load may miss a shape; these bounds are the
// net under it. Each walk counts how deeply it is nested in the walks that started it and how many
// steps they took together, and how long its path is. Past a bound, far above what any compiled
// model needs, the walk throws an RZError that names the walk and the bound: that one answer,
// listing or match fails, the model and the process go on.
//
// The counts are per thread, as walks nested inside one answer run on its thread; a walk's cost
// is an increment and a comparison per level and per step.
#pragma once

#include <cstddef>

namespace RZ {
namespace Dialog {

class WalkBound {
public:
  // The bounds, with the most that compiled models were measured to need: the examples, the
  // scripts of the test suites and the benchmarks' models, answered, listed and matched.

  /// Levels of walks nested inside one another: an answer, a call's argument or a function's body
  /// inside it, a concept's answer or an enumeration's item inside those, and so on. Measured: 2.
  /// Each level takes about 1.2 KB of the call stack (more under the sanitizers).
  static const int deepestNesting = 200;
  /// Steps taken by one outermost walk and those nested in it: states made and passed in answer
  /// automata, three for each word of an answer. Measured: 300,001, for an answer of 100,000 words.
  static const long long mostSteps = 5000000;
  /// States on one path of an answer through its automaton and the concepts it enters. Measured:
  /// 100,001, for an answer of 100,000 words. (A listing's path is bounded by the states of its
  /// automaton with its concepts spelt out, which an acyclic path never passes.)
  static const std::size_t longestPath = 500000;
  /// Concepts entered one inside another on one path of a match, a frame of the walk each.
  /// Measured: 21 (the benchmarks' concepts nested 20 deep); the chain of 5,000 concepts that a
  /// benchmark lists may be matched too.
  static const int deepestConcepts = 100000;

  /// Enters one more level of the walk named `walk` (a literal, such as "answer"); throws RZError
  /// when that nests more than deepestNesting levels. The outermost level starts the count of
  /// steps afresh.
  explicit WalkBound(const char* walk);
  /// Leaves the level.
  ~WalkBound() { --depth; }
  WalkBound(const WalkBound&) = delete;
  WalkBound& operator=(const WalkBound&) = delete;

  /// Counts one step of the walks under way; throws RZError past mostSteps.
  static void step() {
    if (++steps > mostSteps) xTooLong();
  }
  /// Throws RZError when a path of the walk named `walk` holds more than `longest` states.
  static void checkPath(std::size_t length, std::size_t longest, const char* walk) {
    if (length > longest) xTooFar(longest, walk);
  }

  /// Throws RZError when a path of the walk named `walk` is inside more than deepestConcepts
  /// concepts.
  static void checkConcepts(int entered, const char* walk) {
    if (entered > deepestConcepts) xTooManyConcepts(walk);
  }

  /// Throws RZError: the walk named `walk` was started again from inside itself, which it cannot
  /// take (a listing whose item lists the same automaton).
  [[noreturn]] static void reentered(const char* walk);

private:
  [[noreturn]] static void xTooDeep(const char* walk);
  [[noreturn]] static void xTooManyConcepts(const char* walk);
  [[noreturn]] static void xTooLong();
  [[noreturn]] static void xTooFar(std::size_t longest, const char* walk);

  static thread_local int depth;              // levels entered and not left on this thread
  static thread_local long long steps;        // steps since the outermost level was entered
  static thread_local const char* outermost;  // the name of the outermost walk under way
};

}  // namespace Dialog
}  // namespace RZ
