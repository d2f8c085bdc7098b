// A small compiled model for the matcher tests: rules written in the automata tests' pattern
// notation (tests/core/AutomataFixture.h), concepts defined by concept rules, and one automaton
// over every trigger rule, built as compilation builds it (nodes registered with their rules).
#pragma once

#include "core/AutomataFixture.h"
#include "core/automata/DFA.h"
#include "core/elements/TokenizedSentence.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>
#include <ostream>

/// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace rztest {

class MatchFixture {
public:
  /// An empty model with one topic "test" in "enu".
  MatchFixture();
  /// Frees the automaton, then the rules and elements.
  ~MatchFixture();
  MatchFixture(const MatchFixture&) = delete;
  MatchFixture& operator=(const MatchFixture&) = delete;

  /// A rule of the pattern (active unless said otherwise); answers its id.
  int addRule(const QString& pattern, RZ::Dialog::RuleType type = RZ::Dialog::RuleType::Trigger, bool active = true);
  /// A concept rule defining the concept by its phrases; answers the rule's id.
  int defineConcept(const QString& name, const QStringList& phrases);
  /// The automaton over every rule that is not a concept definition (built once, on first use).
  RZ::Dialog::DFA automaton();
  /// The sentence of the words (split at blanks), each the pool's word element.
  RZ::Dialog::TokenizedSentence sentence(const QString& text);
  /// The ids of the result's rules, best first.
  static QList<int> ids(const boost::shared_ptr<RZ::Dialog::MatchingResult>& result);

  ElementPool pool;
  boost::shared_ptr<RZ::Dialog::RuleManager> rules;

private:
  RZ::Dialog::DFA compiled;  // owned; built on first use
  bool built = false;
};

}  // namespace rztest
