// The group delimiter that the NFA builder pushes on its fragment stack. It never has nodes, so
// isEmpty is always true, which is how the builder tells it from a fragment; it carries the
// group's capture number and whether the group repeats.
#pragma once

#include "core/automata/NFA.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class Marker : public NFA {
private:
  RZ_ARCHIVE_ACCESS(Marker);
  Marker() : Marker(false) {}

public:
  explicit Marker(bool repeat);

  bool isEmpty() const override;
  /// Stores the tag in the marker.
  void setTag(std::int8_t tag) override;
  std::int8_t getTag() const override;
  bool isRepeated() const override;

private:
  std::int8_t tag;  // the group's capture number; 0 for none
  bool repeat;      // the group matches 1 to 10 times
};

}  // namespace Dialog
}  // namespace RZ
