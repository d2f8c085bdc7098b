// Assembles the NFA of one pattern, answer or argument as a stack machine of fragments and group
// markers: elements are pushed one by one, each group is opened by a marker and closed by one of
// three close operations that replace everything above the marker by one fragment, and the last
// fragment is closed with the rule's terminal node. The builder owns the fragments on its stack,
// nodes included, until it hands the result over; whatever it drops is freed.
#pragma once

#include "value/ArchiveAccess.h"

#include <QList>
#include <QStack>
#include <cstdint>

namespace RZ {
namespace Dialog {

class DlgElement;
class NFA;

class NfaBuilder {
private:
  RZ_ARCHIVE_ACCESS(NfaBuilder);

public:
  /// Empty stack, not building, rule id 0, tag counter 0.
  NfaBuilder();
  /// Frees whatever is left on the stack.
  ~NfaBuilder();
  NfaBuilder(const NfaBuilder&) = delete;
  NfaBuilder& operator=(const NfaBuilder&) = delete;

  /// Starts a pattern of that rule: frees what was left on the stack, resets the tag counter.
  void init(int ruleId);
  /// Pushes a one-node fragment; an open wildcard becomes one element or more. When tagged, the
  /// element gets the next capture number.
  void addElement(DlgElement* element, bool tagged);
  /// Pushes a copy of the automaton stamped with the builder's rule id.
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void addNfa(const NFA& automaton, bool tagged);
  /// Opens a group; when tagged it gets the next capture number.
  void openGroup(bool tagged);
  /// Opens a group that matches 1 to 10 times.
  void openRepeatedGroup(bool tagged);
  /// Closes the innermost group as a sequence of its parts; an empty group leaves nothing. A close
  /// without an open group logs an error and changes nothing.
  void closeSequence();
  /// Closes the innermost group as an or-group of its parts.
  void closeAlternative();
  /// Closes the innermost group as an optional or-group of its parts.
  void closeOptional();
  /// Ends building: the top fragment closed with a terminal node, or a new empty NFA when the stack
  /// is empty. The caller owns the result.
  NFA* getResult();
  bool isBuilding() const;
  /// The automaton of a list of phrases (an or-group of sequences); null for an empty list. The
  /// caller owns the result.
  NFA* build(int ruleId, const QList<QList<DlgElement*>>& alternatives);

private:
  /// Gives the fragment the next capture number.
  void xNextTag(NFA* fragment);
  /// Writes the marker's capture number into the fragment when it has one.
  void xApplyMarkerTag(const NFA* marker, NFA* fragment);
  /// Pushes nine optional copies after the fragment, so that it matches 1 to 10 times.
  void xRepeat(const NFA* fragment, std::int8_t tag);
  /// The index of the innermost open group's marker on the stack (its parts follow it in source
  /// order); -1, with an error logged, when no group is open.
  int xFindGroup() const;
  /// Pushes a closed group's result, tags and repeats it as its marker says, frees the marker.
  void xPushGroup(NFA* result, NFA* marker);
  /// Closes the innermost group with an or-group builder (alternative or optional).
  void xCloseFork(NFA* (*fork)(const QList<NFA*>&, int));
  /// Frees every fragment on the stack, nodes included.
  void xClear();

  QStack<NFA*> fragments;  // fragments and markers (markers answer isEmpty); owned with their nodes
  bool building;           // between init and getResult
  int ruleId;              // stamped on every node created
  std::int8_t tagCounter;  // last capture number handed out in this pattern
};

}  // namespace Dialog
}  // namespace RZ
