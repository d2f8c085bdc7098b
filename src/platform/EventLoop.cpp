// A FIFO of functions drained by one worker thread.
#include "platform/EventLoop.h"

#include <exception>

namespace ku {

EventLoop::EventLoop() : fThread([this] { run(); }) {}

EventLoop::~EventLoop() {
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fStopping = true;
    for (Job& job : fJobs)
      job.promise.setError("event loop stopped");
    fJobs.clear();
  }
  fWake.notify_all();
  if (fThread.joinable())
    fThread.join();
}

Future<void> EventLoop::async(std::function<void()> task) {
  Job job{std::move(task), Promise<void>()};
  Future<void> future = job.promise.future();
  {
    std::lock_guard<std::mutex> lock(fMutex);
    if (fStopping) {
      job.promise.setError("event loop stopped");
      return future;
    }
    fJobs.push_back(std::move(job));
  }
  fWake.notify_one();
  return future;
}

bool EventLoop::isLoopThread() const { return std::this_thread::get_id() == fThread.get_id(); }

void EventLoop::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(fMutex);
      fWake.wait(lock, [this] { return fStopping || !fJobs.empty(); });
      if (fStopping)
        return;
      job = std::move(fJobs.front());
      fJobs.pop_front();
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
  static EventLoop loop;
  return &loop;
}

}  // namespace ku
