/*
 * Keeps the whole block as the put area: overflow sends the full block to the device, restarts it
 * and stores the character, while sync writes any pending bytes.
 */
#include "model/DeviceOutputBuffer.h"

namespace RZ {
namespace Dialog {

namespace {
/// Bytes gathered before they go to the device.
const std::size_t blockSize = 1 << 16;
}  // namespace

DeviceOutputBuffer::DeviceOutputBuffer(QIODevice& device) : device(device), block(blockSize) {
  setp(block.data(), block.data() + block.size());
}

DeviceOutputBuffer::int_type DeviceOutputBuffer::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  // An eof argument only asks for the flush, so not_eof reports success without storing anything.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DeviceOutputBuffer::sync() {
  const qint64 pending = pptr() - pbase();
  if (pending > 0 && device.write(pbase(), pending) != pending) return -1;
  setp(block.data(), block.data() + block.size());
  return 0;
}

}  // namespace Dialog
}  // namespace RZ
