// Scripts parsed on two threads at once: each run has its own scanner, parse state and error
// collector, so every run gives exactly what the same script gives alone.
#include "InstructionText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using rztest::describe;
using rztest::runGrammar;

// What one run gives, as text: the instructions with their positions, or the error message.
std::vector<std::string> outcome(const QString& script) {
  const rztest::GrammarRun run = runGrammar(script);
  if (run.parsed)
    return describe(run.instructions);
  std::vector<std::string> errors;
  for (const RZ::Dialog::Error& error : run.collector.getErrors())
    errors.push_back(error.getMessage().toStdString());
  return errors;
}

// Parses each script of `scripts` in turn, `rounds` times, counting the runs that differ from
// `expected`.
void parseRepeatedly(const std::vector<QString>& scripts, const std::vector<std::vector<std::string>>& expected,
                     int rounds, std::atomic<int>& mismatches) {
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      if (outcome(scripts[i]) != expected[i])
        ++mismatches;
    }
  }
}

TEST(ParallelParse, TwoThreadsEachGetTheirOwnInstructions) {
  const std::vector<QString> first = {
      "topic: ~greetings ^noPick ()\nlanguage: enu\nconcept:(hello) [hi hello \"good morning\"]\n"
      "u:(~hello {dear} robot) hi $name=Paul\nproposal: do you like robots\n    u1:(yes) great\n"
      "    u1:(no) ^goto(later) too bad\nu:(battery) ^call(Battery.charge())\n    c1:(_*) it is $1\n"};
  const std::vector<QString> second = {
      "topic: ~weather()\nlanguage: frf\nu:(quel temps fait-il) %sparql SELECT ?x %sparql\n"
      "def: greet($name, $age) bonjour $name\nu:([pluie soleil] demain) ^first[\"il pleut\" \"beau\"]\n"
      "e:Dialog/NotUnderstood ^rand[quoi pardon]\n",
      "topic: ~broken()\nlanguage: frf\nu:(a) [b, c]\n"};
  std::vector<std::vector<std::string>> firstExpected, secondExpected;
  for (const QString& script : first) firstExpected.push_back(outcome(script));
  for (const QString& script : second) secondExpected.push_back(outcome(script));
  ASSERT_EQ(firstExpected[0].front(), "newTopic greetings 9:1");
  ASSERT_EQ(secondExpected[0].front(), "newTopic weather 9:1");
  ASSERT_EQ(secondExpected[1], std::vector<std::string>{" unexpected \",\" at line 3 (character 10) "});

  const int rounds = 200;
  std::atomic<int> mismatches(0);
  std::thread one(parseRepeatedly, std::cref(first), std::cref(firstExpected), rounds, std::ref(mismatches));
  std::thread two(parseRepeatedly, std::cref(second), std::cref(secondExpected), rounds, std::ref(mismatches));
  one.join();
  two.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
