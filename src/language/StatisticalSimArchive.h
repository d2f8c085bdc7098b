// The model file's records of a statistical similarity model: the facade holds its state as one
// tracked pointer, and the state writes its rule words, model folder and language (the folder and
// the language twice, in the order folder, language, language, folder) and its active rules. A
// loaded state rebuilds the rest from disk before the active rules are read
// (StatisticalSimPrivate::xRestoreFromModelPath).
#pragma once

#include "language/StatisticalSim.h"
#include "language/StatisticalSimPrivate.h"
#include "value/QtArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/set.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

namespace RZ {
namespace Dialog {

/// Loading replaces the state made by the constructor with the one read; a file without a state
/// is refused.
template <class Archive>
void serialize(Archive& ar, StatisticalSim& sim, const unsigned int) {
  if constexpr (rzarchive::isLoading<Archive>()) {
    delete sim.fPrivate;
    sim.fPrivate = nullptr;
    ar & sim.fPrivate;
    if (sim.fPrivate == nullptr)
      throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
    rzarchive::claimOwnership(ar, sim.fPrivate);
  } else {
    ar & sim.fPrivate;
  }
}

template <class Archive>
void serialize(Archive& ar, StatisticalSimPrivate& state, const unsigned int) {
  ar & state.fRuleWords;
  ar & state.fModelPath;
  ar & state.fLanguage;
  ar & state.fLanguage;
  ar & state.fModelPath;
  if constexpr (rzarchive::isLoading<Archive>()) state.xRestoreFromModelPath();
  ar & state.fActive_rules;
}

}  // namespace Dialog
}  // namespace RZ
