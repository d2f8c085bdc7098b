// A host program of the dialog library: parses one topic script, loads it into a model, switches
// its triggers on, compiles, then holds a short dialog as a dialog engine would: it matches each
// utterance, asks for the answer and carries out the answer's items (the words to say, the
// assignments through the data manager, the scope of sub-rules), and says a proposal of its own.
//   dialog-host examples/host/colours_enu.top
#include "core/rules/MatchingResult.h"
#include "core/rules/RuleTree.h"
#include "data/DataManager.h"
#include "model/DialogModel.h"
#include "parser/DialogParser.h"
#include "parser/ItemType.h"
#include "value/RZError.h"

#include <boost/make_shared.hpp>
#include <iostream>

using namespace RZ::Dialog;

namespace {

const QString language = "enu";

/// The instructions of the script at `path`; false (with the errors printed) when it does not parse.
bool parseScript(const QString& path, QList<Instruction>& instructions) {
  DialogParser parser;
  QList<Error> errors;
  QStringList includes;
  if (parser.parse(path, instructions, errors, includes)) return true;
  for (const Error& error : errors)
    std::cerr << path.toStdString() << ":" << error.getLine() << ": " << error.getMessage().toStdString() << "\n";
  return false;
}

class Dialog {
public:
  Dialog(DialogModel& model, DataManager& data) : model(model), data(data) {}

  /// Matches the utterance and carries out the winner's answer.
  void hear(const QString& utterance) {
    std::cout << "user:  " << utterance.toStdString() << "\n";
    const boost::shared_ptr<MatchingResult> result = model.match(utterance, language, ModelKind::Standard, 0, 0.0f);
    if (result->isEmpty()) {
      std::cout << "robot: (no rule matches)\n";
      return;
    }
    QList<OutputCommand> items;
    model.getOutput(result, items);
    carryOut(items, result->getRuleId());
  }

  /// Says the proposal, whose sub-rules then answer the user's reply.
  void propose(Rule* proposal) {
    QList<OutputCommand> items;
    model.getOutputOfRule(boost::make_shared<MatchingResult>(), proposal->getId(), items);
    carryOut(items, proposal->getId());
  }

private:
  /// Says the words, stores the assignments in the memory and, once the answer is said, brings
  /// the sub-rules of the rule `id` into scope (closing those of the rule before).
  void carryOut(const QList<OutputCommand>& items, int id) {
    QStringList words;
    for (const OutputCommand& item : items) {
      if (item.getType() == ItemType::Text) words << item.getParameter(0);
      if (item.getType() == ItemType::Affectation) data.insertData(item.getParameter(0), item.getParameter(1));
      if (item.getType() == ItemType::Scope) model.updateScope(id);
    }
    std::cout << "robot: " << words.join(' ').toStdString() << "\n";
  }

  DialogModel& model;
  DataManager& data;
};

/// Loads the script into a model and holds the dialog; answers the exit status.
int run(const QString& path) {
  QList<Instruction> instructions;
  if (!parseScript(path, instructions)) return 1;
  const auto data = boost::make_shared<DataManager>(boost::make_shared<ku::MemoryService>(),
                                                    boost::make_shared<ku::PreferenceService>());
  DialogModel model(data);
  const boost::shared_ptr<RuleTree> topic = model.loadTopic(instructions);
  topic->activate(RuleType::Trigger);  // sub-rules stay off until a match brings them into scope
  model.compile();

  Dialog dialog(model, *data);
  for (const char* utterance : {"hello", "my favourite colour is blue", "what is my favourite colour", "yes",
                                "do you like robots", "yes"})
    dialog.hear(utterance);
  dialog.propose(topic->getRules(RuleType::Proposal).first());
  dialog.hear("yes");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dialog-host TOPIC_SCRIPT\n";
    return 2;
  }
  try {
    return run(QString::fromLocal8Bit(argv[1]));
  } catch (const RZError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
