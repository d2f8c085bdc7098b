// A standard output stream buffer over a Qt device, so that a writer made for std::ostream (the
// model file's archive) can write into a QSaveFile. Bytes are gathered in a block of its own and
// handed to the device a block at a time; a write the device refuses makes the stream fail.
#pragma once

#include <QIODevice>
#include <streambuf>
#include <vector>

namespace RZ {
namespace Dialog {

class DeviceOutputBuffer : public std::streambuf {
public:
  /// Writes to `device`, which must be open for writing and outlive the buffer.
  explicit DeviceOutputBuffer(QIODevice& device);
  DeviceOutputBuffer(const DeviceOutputBuffer&) = delete;
  DeviceOutputBuffer& operator=(const DeviceOutputBuffer&) = delete;

protected:
  int_type overflow(int_type c) override;
  /// Hands the gathered bytes to the device; -1 when it does not take them all.
  int sync() override;

private:
  QIODevice& device;       // where the bytes go
  std::vector<char> block; // bytes gathered for the next write; [pbase, pptr) are pending
};

}  // namespace Dialog
}  // namespace RZ
