// A dialog model loaded from script texts through the parser, for the compilation and matching
// tests; every topic's rules are switched on after loading.
#pragma once

#include "core/rules/RuleTree.h"
#include "model/DialogModelPrivate.h"
#include "parser/DialogParser.h"
#include "support/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace rztest {

struct ScriptModel {
  ScriptModel() : model(boost::shared_ptr<RZ::Dialog::DataManager>(), ku::AnyObject(), ku::AnyObject()) {}

  /// Parses and loads the script (written as `name`), then switches all its rules on.
  void load(const std::string& name, const std::string& script) {
    QList<RZ::Dialog::Instruction> instructions;
    QList<RZ::Dialog::Error> errors;
    QStringList includes;
    ASSERT_TRUE(parser.parse(QString::fromStdString(folder.write(name, script)), instructions, errors, includes))
        << name;
    model.loadTopic(instructions)->activateAll();
  }

  RZ::Dialog::DialogModelPrivate model;
  RZ::Dialog::DialogParser parser;
  TempDir folder;
};

}  // namespace rztest
