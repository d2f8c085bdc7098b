// A data manager over a recording robot memory, an in-process preference store and a long-term
// memory in a fresh temporary folder.
#pragma once

#include "data/DataManager.h"
#include "data/RecordingMemory.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace rztest {

class DataManagerFixture : public ::testing::Test {
protected:
  DataManagerFixture()
      : env("KU_USER_DATA_PATH", dir.path()),
        memory(boost::make_shared<RecordingMemory>()),
        preferences(boost::make_shared<ku::PreferenceService>()),
        data(new RZ::Dialog::DataManager(memory, preferences)) {}

  /// Writes a String into the memory.
  void put(const std::string& key, const std::string& value) { memory->insertData(key, RZValue(value)); }

  TempDir dir;
  ScopedEnv env;
  boost::shared_ptr<RecordingMemory> memory;
  boost::shared_ptr<ku::PreferenceService> preferences;
  std::unique_ptr<RZ::Dialog::DataManager> data;
};

}  // namespace rztest
