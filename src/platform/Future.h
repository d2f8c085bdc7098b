// A value that will be known later: the answer of an asynchronous call on the event loop, of a
// service look-up or of a signal connection. Futures share one state with their promise; a
// future that nobody reads is simply dropped (destroying it never waits).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ku {

/// The error a future answers when its call failed; `what()` is the failure's text.
class FutureError : public std::runtime_error {
public:
  explicit FutureError(const std::string& text) : std::runtime_error(text) {}
};

namespace detail {
template <typename T>
struct FutureState {
  using Stored = std::conditional_t<std::is_void<T>::value, bool, T>;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;            // set once, with either value or error
  std::optional<Stored> value;      // the answer of a successful call
  std::string error;                // the text of a failed call; empty on success
};
}  // namespace detail

template <typename T>
class Future {
public:
  /// A future with no state: `isValid()` is false and `value()` throws.
  Future() = default;
  explicit Future(std::shared_ptr<detail::FutureState<T>> shared) : state(std::move(shared)) {}

  bool isValid() const { return static_cast<bool>(state); }

  /// Waits until the call has finished.
  void wait() const {
    if (!state) return;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->done.wait(lock, [this] { return state->finished; });
  }

  /// Waits, then answers true when the call failed.
  bool hasError() const {
    wait();
    return !state || !state->error.empty();
  }

  /// Waits, then answers the failure's text ("" on success).
  std::string error() const {
    wait();
    return state ? state->error : std::string("invalid future");
  }

  /// Waits, then answers the value; throws FutureError when the call failed.
  T value() const {
    if (hasError()) throw FutureError(error());
    if constexpr (!std::is_void<T>::value) return *state->value;
  }

private:
  std::shared_ptr<detail::FutureState<T>> state;  // shared with the promise; null when invalid
};

template <typename T>
class Promise {
public:
  Promise() : state(std::make_shared<detail::FutureState<T>>()) {}

  Future<T> future() const { return Future<T>(state); }

  template <typename U = T, typename = std::enable_if_t<!std::is_void<U>::value>>
  void setValue(U value) { finish([&] { state->value.emplace(std::move(value)); }); }

  template <typename U = T, typename = std::enable_if_t<std::is_void<U>::value>>
  void setValue() { finish([&] { state->value.emplace(true); }); }

  void setError(const std::string& text) {
    finish([&] { state->error = text.empty() ? std::string("unknown error") : text; });
  }

private:
  template <typename F>
  void finish(F&& store) {
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      if (state->finished) return;
      store();
      state->finished = true;
    }
    state->done.notify_all();
  }

  std::shared_ptr<detail::FutureState<T>> state;
};

/// A future that already holds its value or its error.
template <typename T>
Future<T> makeReadyFuture(T value) {
  Promise<T> promise;
  promise.setValue(std::move(value));
  return promise.future();
}

template <typename T>
Future<T> makeFutureError(const std::string& text) {
  Promise<T> promise;
  promise.setError(text);
  return promise.future();
}

}  // namespace ku
