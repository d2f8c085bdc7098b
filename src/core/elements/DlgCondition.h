// A test in an answer: compares the current value of the variable (or preference) named by its
// first argument with its second, by an operator code. Its path passes only while the test holds;
// without a data manager it never holds.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

/// Operator codes of conditions.
class DlgCondition : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgCondition);
  DlgCondition() : DlgCondition(ItemType::None, QString(), boost::shared_ptr<DataManager>(), QString()) {}

public:
  /// A test of operator `code` (36 to 41); an empty domain tests a plain variable. The data
  /// manager may be empty.
  DlgCondition(ItemType code, const QString& topic, const boost::shared_ptr<DataManager>& dataManager,
               const QString& domain);

  /// True when the test holds for the next call's arguments.
  bool evaluate();

  bool isType(ElementKind kind) const override;
  /// True for the empty token while the test holds.
  bool match(const QString& token) override;
  /// The plain call item while the test holds, else type 19 with "condition".
  OutputCommand instantiate() override;
  /// Keeps the data manager.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  /// The test on the parameters of one call item.
  bool xHolds(const QStringList& parameters) const;

  boost::shared_ptr<DataManager> dataManager;  // may be empty
  QString domain;                              // preference domain; empty for a plain variable
};

}  // namespace Dialog
}  // namespace RZ
