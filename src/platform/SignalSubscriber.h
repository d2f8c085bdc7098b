// A callable that a signal invokes, together with the kinds of the parameters it takes, so that
// GenericObject::connect can refuse a subscriber whose parameters do not fit the signal.
#pragma once

#include "platform/AnyValue.h"

#include <functional>
#include <utility>
#include <vector>

namespace ku {

class SignalSubscriber {
public:
  using Invoker = std::function<void(const std::vector<AnyValue>&)>;

  SignalSubscriber() = default;

  /// Wraps a typed callable: each argument is converted with AnyValue::to on delivery.
  template <typename... Args>
  SignalSubscriber(std::function<void(Args...)> callable)
      : argumentKinds{AnyValue::kindOf<Args>()...},
        invoker([callable](const std::vector<AnyValue>& args) { invoke(callable, args, std::index_sequence_for<Args...>()); }) {}

  /// The parameter kinds, in order (Invalid stands for "any kind").
  const std::vector<AnyValue::Kind>& kinds() const { return argumentKinds; }

  /// Calls the callable with `args`, which the caller has matched against kinds().
  void operator()(const std::vector<AnyValue>& args) const { invoker(args); }

private:
  template <typename... Args, std::size_t... I>
  static void invoke(const std::function<void(Args...)>& callable, const std::vector<AnyValue>& args,
                     std::index_sequence<I...>) {
    callable(args[I].template to<Args>()...);
  }

  std::vector<AnyValue::Kind> argumentKinds;  // one per parameter of the wrapped callable
  Invoker invoker;
};

}  // namespace ku
