// The texts a model file's reader made last, so that a text read again shares the copy made
// before. A model repeats a few texts hundreds of thousands of times (its topic and language
// names, the names of the functions its rules call); in the model that was saved they share one
// copy, as Qt's texts do, and a text per occurrence would make the loaded model a fifth larger.
// The cache is a fixed table indexed by a hash of the bytes: a short text that comes back while
// still in its slot is shared, any other is made anew and takes the slot. Long texts (rules' own
// lines, which rarely repeat) are made anew without a slot. It costs a hash per short text and
// never grows.
#pragma once

#include <QString>
#include <array>
#include <string>

namespace RZ {
namespace Dialog {

class TextCache {
public:
  /// The text of these UTF-8 bytes (up to the first NUL), sharing the copy made last time when the
  /// same bytes are still in their slot.
  QString text(const std::string& bytes);

private:
  static constexpr std::size_t slotCount = 4096;  // a power of two
  static constexpr std::size_t longest = 15;      // bytes of the longest text kept (kept inline)

  struct Slot {
    std::size_t hash = 0;  // of the bytes
    std::string bytes;     // the bytes the text was made of
    QString text;          // null while the slot is unused
  };
  std::array<Slot, slotCount> table;  // by hash of the bytes
};

}  // namespace Dialog
}  // namespace RZ
