// Lists ("enumerate") or counts ("size") the sentences of automata given as items. An
// enumeration says its sentences separated by pause marks and records them in the robot memory
// under "Dialog/Enumerate/1", "/2", ..., "/Last" and "/Count"; with a second item giving a limit,
// it says at most that many per call and goes on where it stopped at the next call. Without a
// data manager nothing is recorded, and the sentences are still said.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DFA;
class DfaInstantiator;

class DlgEnumerate : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgEnumerate);
  DlgEnumerate() : DlgEnumerate(QString(), ItemType::None, QString(), boost::shared_ptr<DataManager>()) {}

public:
  /// An "enumerate" (23) or "size" (24) call without items. The data manager may be empty.
  DlgEnumerate(const QString& text, ItemType functionId, const QString& topic,
               const boost::shared_ptr<DataManager>& dataManager);
  /// Frees every item's automaton.
  ~DlgEnumerate() override;

  /// Appends an item enumerating the automaton in sequence; the element now owns its nodes.
  void addItem(const DFA& automaton);
  /// The items, in order.
  const QList<DfaInstantiator*>& getItems() const { return items; }

  /// Codes 9 and 10.
  bool isType(ElementKind kind) const override;
  /// Enumeration: type 1 with the sentences joined by " \pau=1000\ " and the topic as first string
  /// member; size: type 1 with the count; type 19 with the text when nothing was produced.
  OutputCommand instantiate() override;
  /// Keeps the data manager.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  OutputCommand xEnumerate();
  OutputCommand xSize();
  /// Records the `number`th sentence in memory (when there is a data manager) and in the output.
  void xRecord(const QString& sentence, int number, QStringList& output);
  /// Writes a memory key when there is a data manager.
  void xWrite(const QString& key, const QString& value);

  boost::shared_ptr<DataManager> dataManager;  // may be empty
  QList<DfaInstantiator*> items;               // owned with their automata' nodes
};

}  // namespace Dialog
}  // namespace RZ
