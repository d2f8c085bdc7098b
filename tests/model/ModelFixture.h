// A small dialog model for the model-assembly tests: managers, tokenizer, the rule-level NFA and
// DFA builders, a model builder and an executor over them, as the dialog model wires them. Scripts
// are parsed from text written to a temporary folder.
#pragma once

#include "core/automata/DfaBuilder.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/DlgElement.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/RuleTree.h"
#include "model/Executor.h"
#include "model/ModelBuilder.h"
#include "parser/DialogParser.h"
#include "parser/OutputCommand.h"
#include "support/TempDir.h"
#include "value/RZError.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <ostream>

/// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace rztest {

struct ModelFixture {
  ModelFixture()
      : rules(boost::make_shared<RZ::Dialog::RuleManager>()),
        elements(boost::make_shared<RZ::Dialog::DlgElementManager>(nullptr, rules, ku::AnyObject(), ku::AnyObject())),
        tokenizer(boost::make_shared<RZ::Dialog::Tokenizer>(elements)),
        builder(boost::make_shared<RZ::Dialog::ModelBuilder>(elements, rules, boost::make_shared<RZ::Dialog::NfaBuilder>(),
                                                             boost::make_shared<RZ::Dialog::DfaBuilder>(rules))),
        executor(tokenizer) {}

  /// Parses the script text (written as `name`) and runs it; parse and load must succeed.
  void load(const std::string& name, const std::string& script) { ASSERT_EQ(tryLoad(name, script), ""); }

  /// Parses the script text (written as `name`; the parse must succeed) and runs it as the driver
  /// does: an RZError is caught and the builder reset. Answers the error's text ("" when none).
  std::string tryLoad(const std::string& name, const std::string& script) {
    QList<RZ::Dialog::Instruction> instructions;
    QList<RZ::Dialog::Error> errors;
    QStringList includes;
    const bool parsed = parser.parse(QString::fromStdString(folder.write(name, script)), instructions, errors, includes);
    EXPECT_TRUE(parsed) << name;
    const std::string error = run(instructions);
    if (!error.empty()) builder->reset();
    return error;
  }

  /// Runs the instructions, answering the text of the RZError they raise ("" when none).
  std::string run(const QList<RZ::Dialog::Instruction>& instructions) {
    try {
      executor.execute(builder, instructions);
    } catch (const RZError& error) {
      return error.what();
    }
    return std::string();
  }

  /// Every sentence the rule gives, as a set.
  static QSet<QString> sentences(const RZ::Dialog::ModelRule* rule) {
    QStringList all;
    rule->generateSentences(all, -1);
    return QSet<QString>(all.begin(), all.end());
  }

  boost::shared_ptr<RZ::Dialog::RuleManager> rules;
  boost::shared_ptr<RZ::Dialog::DlgElementManager> elements;
  boost::shared_ptr<RZ::Dialog::Tokenizer> tokenizer;
  boost::shared_ptr<RZ::Dialog::ModelBuilder> builder;
  RZ::Dialog::Executor executor;
  RZ::Dialog::DialogParser parser;
  TempDir folder;
};

/// One element: a word's text, "event:" + text, or a function's item "f<type>(parameters)".
inline QString describe(RZ::Dialog::DlgElement* element) {
  if (RZ::Dialog::DlgFunction* function = dynamic_cast<RZ::Dialog::DlgFunction*>(element)) {
    const RZ::Dialog::OutputCommand item = function->instantiate();
    return "f" + QString::number(toCode(item.getType())) + "(" + item.getParameters().join(",") + ")";
  }
  if (element->isType(RZ::Dialog::ElementKind::Event)) return "event:" + element->getText();
  if (element->isType(RZ::Dialog::ElementKind::In)) return "in:" + element->getText();
  return element->getText();
}

inline QString describe(const QList<QList<RZ::Dialog::DlgElement*>>& paths) {
  QStringList texts;
  for (const QList<RZ::Dialog::DlgElement*>& path : paths) {
    QStringList words;
    for (RZ::Dialog::DlgElement* element : path) words << describe(element);
    texts << words.join(" ");
  }
  texts.sort();
  return "[" + texts.join("|") + "]";
}

/// The last rule and the builder's open state in one line.
inline QString summary(ModelFixture& model) {
  RZ::Dialog::ModelRule* rule = model.rules->getLastRule();
  QList<QList<RZ::Dialog::DlgElement*>> input, output;
  rule->getInputPaths(input);
  rule->getOutputPaths(output);
  return QString("type %1 level %2 in %3 out %4 open %5%6")
      .arg(toCode(rule->getType()))
      .arg(rule->getLevel())
      .arg(describe(input), describe(output))
      .arg(model.builder->getFunctionDepth())
      .arg(model.builder->takesWordsWhole() ? " whole" : "");
}

/// One instruction with one value, at column 1 of line 1.
inline RZ::Dialog::Instruction instruction(const QString& name, const QString& value = QString("x")) {
  return RZ::Dialog::Instruction(name, value, 1, 1);
}

}  // namespace rztest
