// The framework's event loop: one worker thread that runs posted functions one at a time, in the
// order they were posted. Used by the log manager to send records off the caller's thread.
#pragma once

#include "platform/Future.h"

#include <deque>
#include <functional>
#include <thread>

namespace ku {

class EventLoop {
public:
  EventLoop();
  /// Stops the worker: functions not yet started are dropped, the running one is waited for.
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  /// Runs `task` later on the loop's thread. The future finishes when it has run; an exception
  /// it throws becomes the future's error. Dropping the future never waits.
  Future<void> async(std::function<void()> task);

private:
  void run();

  struct Job {
    std::function<void()> task;
    Promise<void> promise;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;  // posted and not yet started, oldest first
  bool stopping = false;
  std::thread thread;    // started last, joined by the destructor
};

/// The process-wide event loop, made on first use.
EventLoop* getEventLoop();

}  // namespace ku
