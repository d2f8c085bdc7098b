// The model file's records of a statistical similarity model: the facade holds its state as one
// tracked pointer, and the state writes its rule words, model folder and language (the folder and
// the language twice, in the order folder, language, language, folder) and its active rules. A
// loaded state rebuilds the rest from disk before the active rules are read
// (StatisticalSimPrivate::xRestoreFromModelPath).
#pragma once

#include "language/StatisticalSim.h"
#include "language/StatisticalSimPrivate.h"
#include "value/QtArchive.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/set.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <memory>

namespace RZ {
namespace Dialog {

/// Loading replaces the state made by the constructor with the one read; the state stays owned by
/// the facade even when the read fails halfway.
template <class Archive>
void serialize(Archive& ar, StatisticalSim& sim, const unsigned int) {
  if constexpr (rzarchive::isLoading<Archive>()) {
    std::unique_ptr<StatisticalSimPrivate> made(sim.fPrivate);
    sim.fPrivate = nullptr;
    ar & sim.fPrivate;
    if (sim.fPrivate == nullptr) sim.fPrivate = made.release();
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
