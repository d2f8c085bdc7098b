// A dialog variable ("$name"): it stands for the variable's current value, read afresh from the
// data manager at every call. It matches that value in the input by the word rule and says it in
// answers; without a data manager, or while the variable is empty, it matches nothing and its
// item is unresolved.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgVariable : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgVariable);
  DlgVariable() : DlgVariable(QString(), boost::shared_ptr<DataManager>()) {}

public:
  /// The variable of that name; the data manager may be empty.
  DlgVariable(const QString& name, const boost::shared_ptr<DataManager>& dataManager);

  /// The current value; empty without a data manager.
  QString getValue() const;
  /// Pushes the value onto the variable's stack; nothing without a data manager.
  void setValue(const QString& value);

  bool isType(ElementKind kind) const override;
  /// The word rule applied to the current value; false while it is empty.
  bool match(const QString& token) override;
  /// Type 1 with the current value, or type 19 with the name while it is empty.
  OutputCommand instantiate() override;
  /// Takes the first input element when its text matches; the capture is the variable's value.
  bool consume(QList<DlgElement*>& input, QString& capture, float* distance) override;
  /// False.
  bool consumeString(QString& input, QString& capture) override;
  /// Keeps the data manager.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  boost::shared_ptr<DataManager> dataManager;  // may be empty
};

}  // namespace Dialog
}  // namespace RZ
