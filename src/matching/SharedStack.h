// A stack whose copies share their items: pushing onto or popping from one copy costs constant
// time and leaves the other copies as they were, and so does pushing the whole of another stack
// (its items are shared, not copied). Match paths are copied at every branch of a walk, and a
// path that comes out of a concept takes on what the concept's walk gathered; their steps,
// captures and stack of entered concepts live in such stacks, so a path thousands of steps long
// costs no more to copy or to extend than a short one.
#pragma once

#include <QList>
#include <QVector>
#include <memory>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

template <typename T>
class SharedStack {
public:
  /// Empty.
  SharedStack() : count(0) {}

  void push(const T& item) {
    top = std::make_shared<Link>(item, top, nullptr);
    ++count;
  }
  /// Pushes every item of the other stack, the first pushed first, in constant time.
  void pushAll(const SharedStack& above) {
    if (above.isEmpty()) return;
    top = std::make_shared<Link>(above.last(), top, above.top);
    count += above.count;
  }
  /// Removes the top item; only when not empty and the top item was pushed alone.
  void pop() {
    top = top->below;
    --count;
  }
  bool isEmpty() const { return count == 0; }
  int size() const { return count; }
  /// The item pushed last; only when not empty.
  const T& last() const { return top->item; }
  /// Every item, the first pushed first.
  QList<T> toList() const {
    QVector<T> items(count);
    int index = count;
    std::vector<const Link*> pending;  // where to go on once the items of a pushed stack are out
    const Link* link = top.get();
    while (link || !pending.empty()) {
      if (!link) {
        link = pending.back();
        pending.pop_back();
      } else if (link->stacked) {
        pending.push_back(link->below.get());
        link = link->stacked.get();
      } else {
        items[--index] = link->item;
        link = link->below.get();
      }
    }
    return items.toList();
  }

private:
  /// One item, or a whole stack pushed at once (its top item copied, for last()).
  struct Link {
    Link(const T& item, std::shared_ptr<Link> below, std::shared_ptr<Link> stacked)
        : item(item), below(std::move(below)), stacked(std::move(stacked)) {}
    /// Frees the links no other stack shares one after the other: a stack may be very deep.
    ~Link() {
      release(std::move(below));
      release(std::move(stacked));
    }

    T item;
    std::shared_ptr<Link> below;    // the link pushed before; null at the bottom
    std::shared_ptr<Link> stacked;  // the top of the stack pushed whole; null for one item
  };

  /// Drops one hold on a link; a link freed by it frees its own links through the same list,
  /// so that no chain of links is freed by recursion.
  static void release(std::shared_ptr<Link>&& link) {
    thread_local std::vector<std::shared_ptr<Link>> pending;
    thread_local bool releasing = false;
    if (!link) return;
    pending.push_back(std::move(link));
    if (releasing) return;
    releasing = true;
    while (!pending.empty()) {
      std::shared_ptr<Link> next = std::move(pending.back());
      pending.pop_back();
      next.reset();
    }
    releasing = false;
  }

  std::shared_ptr<Link> top;  // null when empty
  int count;                  // number of items
};

}  // namespace Dialog
}  // namespace RZ
