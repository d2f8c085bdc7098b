// The refusal of a model file whose records are damaged, saying why. The archive library's own
// exception keeps the reason of most of its codes, but drops it for the one that says "any other
// reason", which is what most of the model file's refusals are: this one keeps its reason whole
// and gives it as its description, so that the loader's error can say what was wrong.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <string>

namespace RZ {
namespace Dialog {

class ArchiveRefusal : public boost::archive::archive_exception {
public:
  /// A refusal for the reason given.
  explicit ArchiveRefusal(std::string reason);
  /// The reason.
  const char* what() const noexcept override;

private:
  std::string reason;  // what was wrong, as the reader found it
};

}  // namespace Dialog
}  // namespace RZ
