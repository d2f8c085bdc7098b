// The input buffer of the model file's reader: it reads its source stream in blocks and always
// knows how many bytes of the source remain unread, so that the reader can refuse a length or a
// count that the rest of the file cannot hold before it allocates anything for it.
#pragma once

#include <cstdint>
#include <streambuf>
#include <vector>

namespace RZ {
namespace Dialog {

class ModelInputBuffer : public std::streambuf {
public:
  /// Reads `source` from its current position. The size of what remains is asked of the source
  /// once, by seeking; a source that cannot seek counts as unbounded.
  explicit ModelInputBuffer(std::streambuf& source);

  /// The bytes not yet handed out: what remains in the source plus what is buffered.
  std::uint64_t remaining() const;

protected:
  int_type underflow() override;
  std::streamsize xsgetn(char_type* target, std::streamsize count) override;

private:
  std::streambuf& source;     // the stream being read; never seeked after construction
  std::uint64_t sourceLeft;   // bytes of the source not yet pulled into `block`; max when unknown
  std::vector<char> block;    // the buffered bytes; [gptr, egptr) are not handed out yet
};

}  // namespace Dialog
}  // namespace RZ
