// Runs the instruction list of one topic script against the model builder. Every instruction name
// is bound, in a table built once, to its own handler; names without a handler are skipped. The
// executor keeps no building state: what one instruction leaves for the next lives in the builder.
#pragma once

#include "value/ArchiveAccess.h"

#include "parser/Instruction.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class Executable;
class ModelBuilder;
class Tokenizer;

class Executor {
private:
  RZ_ARCHIVE_ACCESS(Executor);

public:
  /// Keeps the model's tokenizer (handed to the word handlers) and builds the table.
  explicit Executor(const boost::shared_ptr<Tokenizer>& tokenizer);

  /// Binds each of the 132 instruction names to a new handler, replacing earlier ones.
  void initHandlers();
  /// Runs the instructions in order, then puts the tokenizer in its run mode. An RZError of a
  /// handler leaves at once as an InstructionError naming the instruction's line: later
  /// instructions do not run and the mode is not changed.
  void execute(boost::shared_ptr<ModelBuilder> builder, const QList<Instruction>& instructions);
  /// The same, freeing each instruction as soon as it ran, so that the memory of a long script's
  /// list passes to the model as the model grows; the list is left empty (after an error, without
  /// the instructions that ran).
  void execute(boost::shared_ptr<ModelBuilder> builder, QList<Instruction>&& instructions);
  /// Runs the instruction's handler; nothing at all for an unbound name (compared exactly).
  void executeInstruction(const boost::shared_ptr<ModelBuilder>& builder, const Instruction& instruction);

  /// The bound names in ascending order, to check the table against the parser's names.
  QStringList getHandlerNames() const;

private:
  /// Gives the builder the script's path, which the parser puts in the closing "endTopic".
  static void xSetSource(ModelBuilder& builder, const QList<Instruction>& instructions);
  /// executeInstruction, an RZError turned into an InstructionError naming the line.
  void xRun(const boost::shared_ptr<ModelBuilder>& builder, const Instruction& instruction);
  /// Binds each name to a handler made for it alone.
  template <typename Make>
  void bindEach(const QStringList& names, Make make);
  /// The handler of the name; null for an unbound name.
  Executable* xFindHandler(const QString& name);

  /// A name met before, held so that its characters stay where they are, and its handler.
  struct RecentName {
    QString name;
    Executable* handler = nullptr;
  };
  /// Slots of recent names by the address of their characters. The parser makes one string per
  /// instruction name and shares it among the instructions of that name, so a script's names are
  /// found by address, without hashing their text; a name held here keeps its address its own.
  static const std::size_t recentSlots = 64;

  QHash<QString, boost::shared_ptr<Executable>> handlers; // instruction name to its handler
  boost::shared_ptr<Tokenizer> tokenizer;                 // the model's tokenizer
  std::array<RecentName, recentSlots> recent;             // emptied whenever the table changes
};

}  // namespace Dialog
}  // namespace RZ
