// The group delimiter of the NFA builder.
#include "core/automata/Marker.h"

namespace RZ {
namespace Dialog {

Marker::Marker(bool repeat) : tag(0), repeat(repeat) {}

bool Marker::isEmpty() const { return true; }

void Marker::setTag(std::int8_t value) { tag = value; }

std::int8_t Marker::getTag() const { return tag; }

bool Marker::isRepeated() const { return repeat; }

}  // namespace Dialog
}  // namespace RZ
