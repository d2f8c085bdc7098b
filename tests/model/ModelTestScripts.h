// Scripts of the model-level tests, parsed from text written to a temporary folder.
#pragma once

#include "parser/DialogParser.h"
#include "parser/Instruction.h"
#include "support/TempDir.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace rztest {

/// A lexicon topic with one concept, and a topic that uses it with captures, tags (%greet) and
/// an event.
const char* const lexiconScript =
    "topic: ~lexicon()\n"
    "language: enu\n"
    "concept:(colour) [red \"dark red\" blue]\n";
const char* const robotScript =
    "topic: ~robot()\n"
    "language: enu\n"
    "u:(hello robot) hi %greet\n"
    "u:(my name is _*) nice to meet you $1\n"
    "u:(i like _~colour) me too %greet\n"
    "u:(e:Dialog/Start) welcome\n"
    "u:({please} [show tell] me _~colour things) here %greet\n";

/// Concepts c0 [a b "a b"] and, for i from 1 to `depth`, ci [~c(i-1) "~c(i-1) ~c(i-1)" xi], so that
/// each level uses the level below three times and its sentences square at every level; then the
/// rule u:(~c<depth> z) d1.
inline std::string doublingScript(int depth) {
  std::string text = "topic: ~doubling()\nlanguage: enu\nconcept:(c0) [a b \"a b\"]\n";
  for (int i = 1; i <= depth; ++i) {
    const std::string below = "~c" + std::to_string(i - 1);
    text += "concept:(c" + std::to_string(i) + ") [" + below + " \"" + below + " " + below + "\" x" +
            std::to_string(i) + "]\n";
  }
  return text + "u:(~c" + std::to_string(depth) + " z) d1\n";
}

/// A small topic with a concept, a capture, an option, a tag, an event, a command and a proposal:
/// the model of the damaged-file tests and of the loader's replay corpus (its small_model.bin).
const char* const smallScript =
    "topic: ~small()\n"
    "language: enu\n"
    "concept:(colour) [red blue]\n"
    "u:(i like _~colour {very much}) me too $1 %liked\n"
    "u:(e:Dialog/Start) ^start(animations/wave) hello\n"
    "proposal: shall we play\n"
    "    u1:(yes) great\n";

/// Writes the script as `name` in the folder and answers its instructions; the parse must succeed.
inline QList<RZ::Dialog::Instruction> parseScript(const TempDir& folder, const std::string& name,
                                                  const std::string& text) {
  RZ::Dialog::DialogParser parser;
  QList<RZ::Dialog::Instruction> instructions;
  QList<RZ::Dialog::Error> errors;
  QStringList includes;
  EXPECT_TRUE(parser.parse(QString::fromStdString(folder.write(name, text)), instructions, errors, includes))
      << name;
  return instructions;
}

}  // namespace rztest
