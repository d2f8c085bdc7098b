// A host program of the dialog library: parses one topic script, loads it into a model, switches
// its triggers on, compiles, then holds a short dialog as a dialog engine would: it matches each
// utterance, shows what the match captured, asks for the answer and carries out the answer's
// items (the words to say, the assignments through the data manager, the scope of sub-rules),
// says a proposal of its own and shows a variable the dialog left in the memory. A script that
// does not parse, names a missing include file or fails to load stops it with status 1.
//   dialog-host examples/host/colours_enu.top
#include "core/rules/MatchingResult.h"
#include "core/rules/RuleTree.h"
#include "data/DataManager.h"
#include "model/DialogModel.h"
#include "model/InstructionError.h"
#include "parser/DialogParser.h"
#include "parser/ItemType.h"
#include "value/RZError.h"

#include <boost/make_shared.hpp>
#include <iostream>

using namespace RZ::Dialog;

namespace {

const QString language = "enu";

/// Prints the message with the script's path and, when there is one (not -1), the line.
void report(const QString& path, int line, const QString& message) {
  std::cerr << path.toStdString() << (line > 0 ? ":" + std::to_string(line) : "") << ": "
            << message.simplified().toStdString() << "\n";
}

/// The instructions of the script at `path`; false (with the errors printed) when it does not
/// parse or names an include file that no search folder holds (parse answers true then, with an
/// error at the include's line), or cannot be read (logged by the parser).
bool parseScript(const QString& path, QList<Instruction>& instructions) {
  DialogParser parser;
  QList<Error> errors;
  QStringList includes;
  if (parser.parse(path, instructions, errors, includes) && errors.isEmpty()) return true;
  for (const Error& error : errors) report(path, error.getLine(), error.getMessage());
  return false;
}

/// Loads the instructions into the model and answers the topic's tree; none (with the error
/// printed) when an instruction fails, such as one using an unknown concept.
boost::shared_ptr<RuleTree> loadScript(DialogModel& model, const QString& path,
                                       const QList<Instruction>& instructions) {
  try {
    return model.loadTopic(instructions);
  } catch (const InstructionError& error) {  // what() names no line: getLine() does
    report(path, error.getLine(), QString::fromStdString(error.what()));
    return {};
  }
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
    const MatchingResult::Variables captures = result->getVariables();  // "1" for the first _ capture
    for (auto capture = captures.cbegin(); capture != captures.cend(); ++capture)
      std::cout << "       (captured " << capture.key().toStdString() << ": " << capture.value().toStdString() << ")\n";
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
  const boost::shared_ptr<RuleTree> topic = loadScript(model, path, instructions);
  if (!topic) return 1;
  topic->activate(RuleType::Trigger);  // sub-rules stay off until a match brings them into scope
  model.compile();
  std::cout << "topic: " << topic->getName().toStdString() << "\n";

  Dialog dialog(model, *data);
  for (const char* utterance : {"hello", "my favourite colour is blue", "what is my favourite colour", "yes",
                                "do you like robots", "yes"})
    dialog.hear(utterance);
  dialog.propose(topic->getRules(RuleType::Proposal).first());
  dialog.hear("yes");
  std::cout << "memory: fav is " << data->getData("fav").toStdString() << "\n";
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
