// Constructors and accessors of the output item.
#include "parser/OutputCommand.h"

#include "parser/ItemType.h"

namespace RZ {
namespace Dialog {

OutputCommand::OutputCommand() : type(ItemType::None) {}

OutputCommand::OutputCommand(ItemType type, const QStringList& parameters) : type(type), parameters(parameters) {}

OutputCommand::OutputCommand(ItemType type, const QString& parameter) : type(type), parameters(QStringList{parameter}) {}

// Each member goes into a newly allocated copy, so the group's children are separate objects from
// the given commands, while each copy still shares its own children with the original member.
OutputCommand::OutputCommand(const QList<OutputCommand>& members) : type(ItemType::Group) {
  for (const OutputCommand& member : members)
    children.append(boost::shared_ptr<OutputCommand>(new OutputCommand(member)));
}

ItemType OutputCommand::getType() const { return type; }
QStringList OutputCommand::getParameters() const { return parameters; }
// An index past the end, or a negative one, gives an empty QString rather than failing.
QString OutputCommand::getParameter(int index) const { return parameters.value(index); }
QString OutputCommand::getReserved1() const { return reserved1; }
void OutputCommand::setReserved1(const QString& text) { reserved1 = text; }
QString OutputCommand::getReserved2() const { return reserved2; }

// The copies are detached from this group: calling setReserved1 on one leaves the shared child
// unchanged.
QList<OutputCommand> OutputCommand::getChildren() const {
  QList<OutputCommand> copies;
  for (const boost::shared_ptr<OutputCommand>& child : children)
    copies.append(*child);
  return copies;
}

const QList<boost::shared_ptr<OutputCommand>>& OutputCommand::getSharedChildren() const { return children; }

}  // namespace Dialog
}  // namespace RZ
