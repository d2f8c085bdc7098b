/*
 * Runs the work on a new QThread sized to that stack, blocking until it finishes.
 */
#include "support/SmallStack.h"

#include <QThread>
#include <memory>

namespace rztest {

void onSmallStack(const std::function<void()>& work, std::size_t bytes) {
  std::unique_ptr<QThread> thread(QThread::create(work));
  thread->setStackSize(uint(bytes));
  thread->start();
  thread->wait();
}

}  // namespace rztest
