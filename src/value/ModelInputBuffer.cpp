/*
 * Reads a source streambuf through a 64 KiB block and keeps count of the source bytes not yet
 * pulled in, so remaining() can report how much input is left. The constructor measures the source
 * once by seeking to its end and back. underflow refills the block with one sgetn and subtracts
 * what it got from that count. xsgetn copies straight out of the block and calls underflow
 * whenever the block runs dry.
 */
#include "value/ModelInputBuffer.h"

#include <algorithm>
#include <limits>

namespace RZ {
namespace Dialog {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// Means "size unknown" as well as "no limit"; remaining() passes it through unchanged instead of
// adding buffered bytes to it.
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

/// The bytes between the source's read position and its end, or kUnbounded when it cannot seek.
std::uint64_t bytesLeftIn(std::streambuf& source) {
  const auto here = source.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  if (here == std::streampos(-1)) return kUnbounded;
  const auto end = source.pubseekoff(0, std::ios_base::end, std::ios_base::in);
  // Seeks back so that reading starts where the caller left the source; only the two offsets are
  // kept.
  source.pubseekpos(here, std::ios_base::in);
  if (end == std::streampos(-1) || end < here) return kUnbounded;
  return static_cast<std::uint64_t>(end - here);
}

}  // namespace

ModelInputBuffer::ModelInputBuffer(std::streambuf& source)
    : source(source), sourceLeft(bytesLeftIn(source)), block(kBlockSize) {
  // An empty get area makes the first read call underflow, which fills the block.
  setg(block.data(), block.data(), block.data());
}

std::uint64_t ModelInputBuffer::remaining() const {
  const std::uint64_t buffered = static_cast<std::uint64_t>(egptr() - gptr());
  // For example, 1000 bytes left in the source plus 24 still in the block gives 1024.
  return sourceLeft == kUnbounded ? kUnbounded : sourceLeft + buffered;
}

ModelInputBuffer::int_type ModelInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::streamsize got = source.sgetn(block.data(), static_cast<std::streamsize>(block.size()));
  if (got <= 0) return traits_type::eof();
  // The min keeps the unsigned count at zero if the source yields more than was measured, instead
  // of letting it wrap.
  if (sourceLeft != kUnbounded) sourceLeft -= std::min<std::uint64_t>(sourceLeft, static_cast<std::uint64_t>(got));
  setg(block.data(), block.data(), block.data() + got);
  return traits_type::to_int_type(*gptr());
}

std::streamsize ModelInputBuffer::xsgetn(char_type* target, std::streamsize count) {
  std::streamsize copied = 0;
  while (copied < count) {
    // A source at its end ends the copy early, so the caller gets a short count.
    if (gptr() == egptr() && underflow() == traits_type::eof()) break;
    const std::streamsize chunk = std::min<std::streamsize>(count - copied, egptr() - gptr());
    std::copy(gptr(), gptr() + chunk, target + copied);
    // chunk is at most the block size, so it fits gbump's int.
    gbump(static_cast<int>(chunk));
    copied += chunk;
  }
  return copied;
}

}  // namespace Dialog
}  // namespace RZ
