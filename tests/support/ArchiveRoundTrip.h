// Saves values into a binary archive in memory and loads them back, for archive tests.
#pragma once

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <sstream>
#include <string>

namespace rztest {

/// The bytes of `value` saved through `operator&` in a binary archive.
template <class T>
std::string saveToBytes(T value) {
  std::ostringstream out;
  {
    boost::archive::binary_oarchive archive(out);
    archive & value;
  }
  return out.str();
}

/// Loads `bytes` (from saveToBytes) into `value` through `operator&`.
template <class T>
void loadFromBytes(const std::string& bytes, T& value) {
  std::istringstream in(bytes);
  boost::archive::binary_iarchive archive(in);
  archive & value;
}

/// Saves `value` and loads it into `target`.
template <class T>
void roundTrip(T value, T& target) {
  loadFromBytes(saveToBytes(value), target);
}

}  // namespace rztest
