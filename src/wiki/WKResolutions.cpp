// The table of resolutions in flight lives as long as the process, since a resolution's thread may
// still be running when everything else is torn down; each thread takes its entry out of the table
// before it hands over its answer.
#include "wiki/WKResolutions.h"

#include "platform/Log.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace RZ {
namespace Dialog {

namespace {

using Key = std::pair<std::string, std::string>;  // host name, service

struct InFlight {
  std::mutex lock;  // guards `answers`
  std::map<Key, std::shared_future<WKResolutions::Answer>> answers;  // one per resolution running
};

/// Never destroyed: a resolution's thread may outlive every other static of the process.
InFlight& inFlight() {
  static InFlight* const table = new InFlight;
  return *table;
}

/// Runs the resolver, takes the resolution out of the table, then hands its answer over.
void resolve(const WKEndpoint::Resolver& resolver, const Key& key, std::promise<WKResolutions::Answer>& answer) {
  WKResolutions::Answer found;
  try {
    found.addresses = resolver(key.first, key.second, found.error);
  } catch (const std::exception&) {
    found.error = boost::asio::error::host_not_found;
  }
  {
    std::lock_guard<std::mutex> hold(inFlight().lock);
    inFlight().answers.erase(key);
  }
  answer.set_value(std::move(found));
}

}  // namespace

std::shared_future<WKResolutions::Answer> WKResolutions::start(const WKEndpoint::Resolver& resolver,
                                                               const std::string& host, const std::string& service) {
  const Key key(host, service);
  std::shared_future<Answer> running;
  {
    std::lock_guard<std::mutex> hold(inFlight().lock);
    const auto found = inFlight().answers.find(key);
    if (found == inFlight().answers.end()) {
      auto answer = std::make_shared<std::promise<Answer>>();
      std::shared_future<Answer> future = answer->get_future().share();
      std::thread([resolver, key, answer]() { resolve(resolver, key, *answer); }).detach();
      inFlight().answers.emplace(key, future);
      return future;
    }
    running = found->second;
  }
  KU_LOG_AT(ku::log::Level::Info, "Dialog", "RZ::Dialog::WKResolutions::start")
      << "Waiting for the resolution of " << host << " already running";
  return running;
}

}  // namespace Dialog
}  // namespace RZ
