// Method table and signal links of a framework object.
#include "platform/GenericObject.h"

namespace ku {
namespace {

// The parameter list must have the same length as the arguments, and a parameter of kind Invalid
// accepts any argument kind. For example, parameters {Invalid, Int} fit arguments {String, Int}
// but not {String, Float} or {Int}.
bool fits(const std::vector<AnyValue::Kind>& parameters, const std::vector<AnyValue::Kind>& arguments) {
  if (parameters.size() != arguments.size())
    return false;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const AnyValue::Kind p = parameters[i];
    if (p != AnyValue::Kind::Invalid && p != arguments[i])
      return false;
  }
  return true;
}

}  // namespace

void GenericObject::advertiseMethod(const std::string& name, Method method) {
  std::lock_guard<std::mutex> lock(mutex);
  methods[name] = std::move(method);
}

void GenericObject::advertiseSignal(const std::string& name, std::vector<AnyValue::Kind> kinds) {
  std::lock_guard<std::mutex> lock(mutex);
  signalKinds[name] = std::move(kinds);
}

AnyValue GenericObject::callDynamic(const std::string& method, const std::vector<AnyValue>& args) const {
  Method target;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = methods.find(method);
    if (it == methods.end())
      throw CallError("method not found: " + method);
    // The method is copied out under the lock and called after the lock is released. A method that
    // calls back into this object, such as advertiseMethod or callDynamic, would otherwise
    // deadlock on the non-recursive mutex.
    target = it->second;
  }
  try {
    return target(args);
  } catch (const CallError&) {
    throw;
  } catch (const std::exception& e) {
    throw CallError(method + ": " + e.what());
  }
}

Future<std::uint64_t> GenericObject::connect(const std::string& signal, SignalSubscriber subscriber) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = signalKinds.find(signal);
  if (it == signalKinds.end())
    return makeFutureError<std::uint64_t>("signal not found: " + signal);
  if (!fits(subscriber.kinds(), it->second))
    return makeFutureError<std::uint64_t>("subscriber does not fit the arguments of signal " + signal);
  // Link numbers start at 1 and only grow, so a number freed by disconnect is not handed out
  // again.
  const std::uint64_t link = nextLink++;
  links[link] = Link{signal, std::move(subscriber)};
  return makeReadyFuture(link);
}

bool GenericObject::disconnect(std::uint64_t link) {
  std::lock_guard<std::mutex> lock(mutex);
  return links.erase(link) != 0;
}

void GenericObject::post(const std::string& signal, const std::vector<AnyValue>& args) {
  // Subscribers are copied under the lock and invoked after it is released, so a subscriber may
  // connect or disconnect during delivery. Delivery follows ascending link number, and the
  // arguments are not checked against the signal's declared kinds.
  std::vector<SignalSubscriber> targets;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& entry : links)
      if (entry.second.signal == signal)
        targets.push_back(entry.second.subscriber);
  }
  for (const SignalSubscriber& target : targets)
    target(args);
}

}  // namespace ku
