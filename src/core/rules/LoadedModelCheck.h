// What a model file's reader learns record by record and can only judge once the whole file is
// read: how deep the sub-rules go, the activity counts of the deterministic nodes and the
// automaton groups against the active rules registered with them, and the concepts that name one
// another. In a file the program wrote, a sub-rule lies no deeper under top rules than its level
// (it goes under the last rule of a level above it), the counts equal what the active rules give,
// and no concept reaches itself through the concepts its automaton names (the builder refuses
// such a definition). Otherwise switching a rule recurses down its sub-rules without bound, a
// count that is off leaves an automaton on or off for good or overflows, and a matcher
// descending into concepts goes round for ever.
//
// One pass over what was noted, without recursion: the rules in the order they were made (a
// sub-rule after its parent, which the reader checked), the counts by address, the concepts
// numbered and taken in topological order (GraphCycles.h).
#pragma once

#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgConcept;
class ModelRule;

class LoadedModelCheck {
public:
  /// Notes a rule read, whose sub-rules were made after it.
  void noteRule(const ModelRule* rule);
  /// Notes that an active rule registers with `counted` (a node or a group): its activity count
  /// must hold one more.
  void expectActive(const void* counted);
  /// Notes the activity count read for `counted`; each object is noted once.
  void noteCount(const void* counted, int count);
  /// Notes a concept read; its automaton is looked at by findFault.
  void noteConcept(const DlgConcept* concept);
  /// Null when no noted rule lies deeper under top rules than its level, the noted counts equal
  /// what the active rules give and no noted concept reaches itself; otherwise what is wrong.
  const char* findFault() const;

private:
  /// True when a rule lies deeper under top rules than its level.
  bool hasRuleTooDeep() const;
  /// True when a noted count is not the number of active registrations with its object.
  bool hasCountOff() const;
  /// True when the concepts' automata name one another in a cycle.
  bool hasConceptCycle() const;

  std::vector<const ModelRule*> rules;                      // every rule read, in file order
  std::vector<const void*> expected;                        // one entry per active registration
  std::vector<std::pair<const void*, int>> counts;          // each counted object with its count
  std::vector<const DlgConcept*> concepts;                  // every concept read, in file order
};

/// The reader's check, kept among the archive's helpers under a key of its own (the library's
/// helpers take the key null).
template <class Archive>
LoadedModelCheck& loadedModelCheck(Archive& ar) {
  static char key;
  return ar.template get_helper<LoadedModelCheck>(&key);
}

}  // namespace Dialog
}  // namespace RZ
