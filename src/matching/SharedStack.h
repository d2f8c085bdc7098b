// A stack whose copies share their items: pushing onto or popping from one copy costs constant
// time and leaves the other copies as they were, and so does pushing the whole of another stack
// (its items are shared, not copied). Match paths are copied at every branch of a walk, and a
// path that comes out of a concept takes on what the concept's walk gathered; their steps,
// captures and stack of entered concepts live in such stacks, so a path thousands of steps long
// costs no more to copy or to extend than a short one. Links made while a LinkPool is current
// come from it (see LinkPool.h).
#pragma once

#include "matching/LinkPool.h"

#include <QList>
#include <new>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

template <typename T>
class SharedStack {
public:
  /// Empty.
  SharedStack() : top(nullptr) {}
  SharedStack(const SharedStack& other) : top(hold(other.top)) {}
  SharedStack(SharedStack&& other) noexcept : top(other.top) { other.top = nullptr; }
  SharedStack& operator=(SharedStack other) noexcept {
    std::swap(top, other.top);
    return *this;
  }
  ~SharedStack() { release(top); }

  void push(const T& item) { top = make(item, size() + 1, top, nullptr); }
  /// Pushes every item of the other stack, the first pushed first, in constant time.
  void pushAll(const SharedStack& above) {
    if (above.isEmpty()) return;
    top = make(above.last(), size() + above.size(), top, hold(above.top));
  }
  /// Removes the top item; only when not empty and the top item was pushed alone.
  void pop() {
    Link* popped = top;
    top = hold(popped->below);
    release(popped);
  }
  bool isEmpty() const { return !top; }
  int size() const { return top ? top->count : 0; }
  /// The item pushed last; only when not empty.
  const T& last() const { return top->item; }
  /// Every item, the first pushed first.
  QList<T> toList() const {
    QList<T> items;
    items.reserve(size());
    forEach([&items](const T& item) { items.append(item); });
    return items;
  }
  /// Calls `visit` on every item, the first pushed first, without copying them.
  template <typename Visit>
  void forEach(Visit visit) const {
    std::vector<const T*> items(std::size_t(size()), nullptr);
    std::size_t index = items.size();
    std::vector<const Link*> pending;  // where to go on once the items of a pushed stack are out
    const Link* link = top;
    while (link || !pending.empty()) {
      if (!link) {
        link = pending.back();
        pending.pop_back();
      } else if (link->stacked) {
        pending.push_back(link->below);
        link = link->stacked;
      } else {
        items[--index] = &link->item;
        link = link->below;
      }
    }
    for (const T* item : items) visit(*item);
  }

private:
  /// One item, or a whole stack pushed at once (its top item copied, for last()). The count of
  /// holds is not atomic: a stack and its copies belong to one walk, on one thread. A stack is
  /// its top link alone, which knows how many items stand from it down: a path or a concept's
  /// exit holds several stacks, and many thousands of them may be held at once.
  struct Link {
    unsigned holds : 31;  // stacks and links that point here
    unsigned pooled : 1;  // made from the LinkPool current then, which is still current while it lives
    int count;            // the items from this link down (a small item fills the gap after it)
    T item;
    Link* below;    // the link pushed before, held; null at the bottom
    Link* stacked;  // the top of the stack pushed whole, held; null for one item
  };

  /// A new link with one hold, `count` items from it down, from the current pool when there is one.
  static Link* make(const T& item, int count, Link* below, Link* stacked) {
    static_assert(alignof(Link) <= LinkPool::alignment, "a pool piece must suit a link");
    LinkPool* pool = LinkPool::current();
    void* memory = pool ? pool->allocate(sizeof(Link)) : ::operator new(sizeof(Link));
    return new (memory) Link{1, pool != nullptr, count, item, below, stacked};
  }

  /// Destroys the link and gives its memory back where it came from.
  static void destroy(Link* link) {
    const bool pooled = link->pooled;
    link->~Link();
    if (pooled) {
      LinkPool::current()->deallocate(link, sizeof(Link));
    } else {
      ::operator delete(link);
    }
  }

  /// Takes one more hold on the link, if any, and answers it.
  static Link* hold(Link* link) {
    if (link) ++link->holds;
    return link;
  }

  /// Drops one hold on the link, if any: true when that was the last.
  static bool drop(Link* link) { return link && --link->holds == 0; }

  /// Drops one hold on the link, if any; the links it frees are freed one after the other, not
  /// by recursion, as a stack may be very deep. A freed link's stacked part waits in `pending`
  /// until the links below it are freed (an item's destructor that frees a stack of its own
  /// works above the entries of this call).
  static void release(Link* link) {
    if (!drop(link)) return;  // the usual case, without the list
    thread_local std::vector<Link*> pending;
    const std::size_t base = pending.size();
    for (;;) {  // `link` has no holder left
      if (link->stacked) pending.push_back(link->stacked);
      Link* below = link->below;
      destroy(link);
      link = below;
      while (!drop(link)) {
        if (pending.size() == base) return;
        link = pending.back();
        pending.pop_back();
      }
    }
  }

  Link* top;  // held; null when empty
};

}  // namespace Dialog
}  // namespace RZ
