// The undoing of a model file that failed to load part-way. The file's reader made every object
// it read and deletes them itself, each once; while it does, an AbandonedLoad lives on its thread,
// and the destructors of the objects that own others through plain pointers free, walk and tell
// nothing: what they point to may be half read, claimed by a second owner in a damaged file, or
// deleted already.
#pragma once

namespace RZ {
namespace Dialog {

class AbandonedLoad {
public:
  AbandonedLoad();
  ~AbandonedLoad();
  AbandonedLoad(const AbandonedLoad&) = delete;
  AbandonedLoad& operator=(const AbandonedLoad&) = delete;

  /// True while a failed load is undone on the calling thread: an owner's destructor then leaves
  /// what it points to alone.
  static bool underway();

private:
  bool outer;  // the state before this scope, restored when it ends
};

}  // namespace Dialog
}  // namespace RZ
