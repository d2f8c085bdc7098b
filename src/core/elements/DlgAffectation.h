// An assignment in an answer: the value of its second argument is pushed onto the variable (or,
// with a domain, the preference) named by its first, each time the answer is instantiated. The
// item (type 34) is returned too, so the host sees the assignment.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

#include <QPair>

namespace RZ {
namespace Dialog {

class DlgAffectation : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgAffectation);
  DlgAffectation() : DlgAffectation(QString(), -1, boost::shared_ptr<DataManager>(), QString()) {}

public:
  /// An assignment in the answer of the rule `ruleId`; an empty domain assigns a plain variable.
  /// The data manager may be empty: the assignment then only returns its item.
  DlgAffectation(const QString& topic, int ruleId, const boost::shared_ptr<DataManager>& dataManager,
                 const QString& domain);

  /// Texts, function ids, topics and rule ids equal, and the domains when this one has a domain.
  virtual bool equals(const DlgElement* other) const;
  /// The name and value of the next call; nothing is written.
  QPair<QString, QString> getNameAndValue();
  int getRuleId() const;

  bool isType(ElementKind kind) const override;
  /// The call item (type 34: name, value, and the domain for a preference), after pushing the value.
  OutputCommand instantiate() override;
  /// Removes the value that an instantiation pushed.
  void execute() override;
  /// Keeps the data manager.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  boost::shared_ptr<DataManager> dataManager;  // may be empty
  int ruleId;                                  // the rule whose answer holds the assignment
  QString domain;                              // preference domain; empty for a plain variable
};

}  // namespace Dialog
}  // namespace RZ
