// A stack whose copies share their items: pushing onto or popping from one copy costs constant
// time and leaves the other copies as they were. Match paths are copied at every branch of a
// walk; their steps and their stack of entered concepts live in such stacks, so a path thousands
// of steps long costs no more to copy than a short one.
#pragma once

#include <QList>
#include <QVector>
#include <memory>
#include <utility>

namespace RZ {
namespace Dialog {

template <typename T>
class SharedStack {
public:
  /// Empty.
  SharedStack() : count(0) {}
  /// Frees the items no other copy shares, one after the other (a stack may be very deep).
  ~SharedStack() {
    std::shared_ptr<Link> link = std::move(top);
    while (link && link.use_count() == 1) link = std::move(link->below);
  }
  SharedStack(const SharedStack&) = default;
  SharedStack& operator=(const SharedStack&) = default;
  SharedStack(SharedStack&&) noexcept = default;
  SharedStack& operator=(SharedStack&&) noexcept = default;

  void push(const T& item) {
    top = std::make_shared<Link>(Link{item, top});
    ++count;
  }
  /// Removes the top item; only when not empty.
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
    for (const Link* link = top.get(); link; link = link->below.get()) items[--index] = link->item;
    return items.toList();
  }

private:
  struct Link {
    T item;
    std::shared_ptr<Link> below;  // the item pushed before; null at the bottom
  };

  std::shared_ptr<Link> top;  // null when empty
  int count;                  // number of items
};

}  // namespace Dialog
}  // namespace RZ
