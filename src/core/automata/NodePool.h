// Storage for the small objects that automata are made of. A large script makes millions of NFA
// nodes, fragment handles and split nodes' branch arrays of a few dozen bytes each, which live as
// long as the model; taken one by one from the general allocator, each would pay the allocator's
// own header and rounding, a third of its size. Here each size has its own list of freed objects
// and carves new ones out of 64 KiB blocks. Blocks are never given back: freed objects serve the
// next automata of their size, whichever thread makes them (the lists are shared behind one
// spin lock). Under the address sanitizer every object goes to the general allocator, so that
// misuse is still caught.
#pragma once

#include <cstddef>

namespace RZ {
namespace Dialog {

class NodePool {
public:
  /// Storage for an object of `size` bytes, aligned as a pointer (only for objects that need no
  /// more); throws std::bad_alloc when no memory is left.
  static void* allocate(std::size_t size);
  /// Takes back storage that `allocate` gave for the same size.
  static void release(void* memory, std::size_t size);
};

}  // namespace Dialog
}  // namespace RZ
