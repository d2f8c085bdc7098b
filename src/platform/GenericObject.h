// A framework object reached by name: its methods are called by method name with dynamic
// arguments, and its signals deliver dynamic arguments to subscribers. Services of a session
// (the knowledge and user-information services, the robot memory, ...) are such objects; test
// doubles are plain GenericObjects whose methods script the replies.
#pragma once

#include "platform/AnyValue.h"
#include "platform/Future.h"
#include "platform/SignalSubscriber.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ku {

/// The failure of a call by name: an unknown method, arguments that do not fit, or the error
/// that the method itself raised.
class CallError : public std::runtime_error {
public:
  explicit CallError(const std::string& text) : std::runtime_error(text) {}
};

class GenericObject {
public:
  using Method = std::function<AnyValue(const std::vector<AnyValue>&)>;

  /// Offers a method under `name`; a later method of the same name replaces it.
  void advertiseMethod(const std::string& name, Method method);

  /// Offers a typed callable: arguments are converted with AnyValue::to, the result back to AnyValue.
  template <typename R, typename... Args>
  void advertise(const std::string& name, std::function<R(Args...)> callable) {
    advertiseMethod(name, [name, callable](const std::vector<AnyValue>& args) -> AnyValue {
      if (args.size() != sizeof...(Args))
        throw CallError("wrong number of arguments for " + name);
      return invokeTyped(callable, args, std::index_sequence_for<Args...>());
    });
  }

  /// Declares a signal and the kinds of its arguments.
  void advertiseSignal(const std::string& name, std::vector<AnyValue::Kind> kinds);

  /// Calls a method by name; throws CallError when it is unknown or fails.
  AnyValue callDynamic(const std::string& method, const std::vector<AnyValue>& args) const;

  /// Calls a method by name and converts its answer to R (void drops it).
  template <typename R, typename... Args>
  R call(const std::string& method, Args&&... args) const {
    AnyValue answer = callDynamic(method, std::vector<AnyValue>{AnyValue(std::forward<Args>(args))...});
    if constexpr (!std::is_void<R>::value) {
      try {
        return answer.template to<R>();
      } catch (const AnyValueError& e) {
        throw CallError("answer of " + method + ": " + e.what());
      }
    }
  }

  /// Connects a subscriber to a signal. The future holds the link number, or an error when the
  /// signal is unknown or the subscriber's parameters do not fit its arguments.
  Future<std::uint64_t> connect(const std::string& signal, SignalSubscriber subscriber);

  /// Removes a link; answers false when there is none of that number.
  bool disconnect(std::uint64_t link);

  /// Delivers the arguments to every subscriber of the signal, on the caller's thread.
  void post(const std::string& signal, const std::vector<AnyValue>& args);

private:
  template <typename R, typename... Args, std::size_t... I>
  static AnyValue invokeTyped(const std::function<R(Args...)>& callable, const std::vector<AnyValue>& args,
                              std::index_sequence<I...>) {
    if constexpr (std::is_void<R>::value) {
      callable(args[I].template to<Args>()...);
      return AnyValue();
    } else {
      return AnyValue(callable(args[I].template to<Args>()...));
    }
  }

  struct Link {
    std::string signal;
    SignalSubscriber subscriber;
  };
  mutable std::mutex mutex;
  std::map<std::string, Method> methods;                           // by method name
  std::map<std::string, std::vector<AnyValue::Kind>> signalKinds;  // argument kinds by signal name
  std::map<std::uint64_t, Link> links;                             // by link number
  std::uint64_t nextLink = 1;
};

/// Marker type of an object whose interface is only known at run time.
struct Empty {};

/// A shared handle to a framework object; empty when default-constructed.
template <typename T = Empty>
class Object {
public:
  Object() = default;
  explicit Object(boost::shared_ptr<GenericObject> object) : instance(std::move(object)) {}

  bool isValid() const { return static_cast<bool>(instance); }
  GenericObject* operator->() const { return instance.get(); }
  GenericObject& operator*() const { return *instance; }
  boost::shared_ptr<GenericObject> object() const { return instance; }

private:
  boost::shared_ptr<GenericObject> instance;  // shared with every other handle of the object
};

using AnyObject = Object<Empty>;

}  // namespace ku
