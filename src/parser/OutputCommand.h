// One output item that a script element produces when it is instantiated: a type code, text
// parameters, two spare texts and, for a group (type 79), shared child items. Copies share their
// children; the model file's record (OutputCommandArchive.h) stores the fields in declaration
// order and a child held by several groups once.
#pragma once

#include "parser/ItemType.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class OutputCommand {
private:
  RZ_ARCHIVE_ACCESS(OutputCommand);

public:
  /// Type 0, everything else empty.
  OutputCommand();
  OutputCommand(ItemType type, const QStringList& parameters);
  OutputCommand(ItemType type, const QString& parameter);
  /// A group: `ItemType::Group`, no parameters, a new shared copy of each given command as a child.
  explicit OutputCommand(const QList<OutputCommand>& members);

  ItemType getType() const;
  QStringList getParameters() const;
  /// The parameter at `index`; the empty text when the list has none there (a call read from a
  /// damaged model file may have fewer arguments than its kind of item always has).
  QString getParameter(int index) const;
  QString getReserved1() const;
  void setReserved1(const QString& text);
  QString getReserved2() const;
  /// A copy of each child, in order.
  QList<OutputCommand> getChildren() const;
  /// The shared children themselves.
  const QList<boost::shared_ptr<OutputCommand>>& getSharedChildren() const;

private:
  ItemType type;                                      // Group for a group
  QStringList parameters;                             // the item's texts
  QString reserved1;                                  // the topic, for function, context and enumerate items
  QString reserved2;                                  // spare; kept as stored
  QList<boost::shared_ptr<OutputCommand>> children;   // members of a group; never null
};

}  // namespace Dialog
}  // namespace RZ
