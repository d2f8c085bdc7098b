// A FIFO of functions drained by one worker thread.
#include "platform/EventLoop.h"

#include <exception>

namespace ku {

// The thread member is declared last, so it starts only after the mutex, condition, queue and flag
// it reads are built.
EventLoop::EventLoop() : thread([this] { run(); }) {}

EventLoop::~EventLoop() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Set under the lock so run returns on its next wake; queued jobs are failed so their waiters
    // do not block forever.
    stopping = true;
    for (Job& job : jobs)
      job.promise.setError("event loop stopped");
    jobs.clear();
  }
  wake.notify_all();
  if (thread.joinable())
    thread.join();
}

Future<void> EventLoop::async(std::function<void()> task) {
  Job job{std::move(task), Promise<void>()};
  Future<void> future = job.promise.future();
  {
    std::lock_guard<std::mutex> lock(mutex);
    // A task posted once shutdown has begun is never queued; its future is already failed.
    if (stopping) {
      job.promise.setError("event loop stopped");
      return future;
    }
    jobs.push_back(std::move(job));
  }
  wake.notify_one();
  return future;
}

void EventLoop::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      // Checked before the queue, so no job starts after shutdown begins even if some remain.
      if (stopping)
        return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    try {
      job.task();
      job.promise.setValue();
    } catch (const std::exception& e) {
      job.promise.setError(e.what());
    } catch (...) {
      job.promise.setError("unknown exception");
    }
  }
}

EventLoop* getEventLoop() {
  // A function-local static: built once on the first call, even with concurrent callers, and
  // destroyed at program exit.
  static EventLoop loop;
  return &loop;
}

}  // namespace ku
