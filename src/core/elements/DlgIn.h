// An input reference ("IN"): points at the rules whose input it stands for. It never matches a
// token itself.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgIn : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgIn);
  DlgIn() : DlgIn(QString()) {}

public:
  explicit DlgIn(const QString& name);

  /// Appends the id (an id may occur twice).
  void addRule(int id);
  QList<int> getRules() const;
  /// The id at the index; with no rule logs a warning and answers -1.
  int getRule(int index) const;

  bool isType(ElementKind kind) const override;
  /// False.
  bool match(const QString& token) override;
  /// Texts and rule lists equal.
  bool isEqual(const DlgElement* other) const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  QList<int> rules;  // ids of the rules referred to, in the order added
};

}  // namespace Dialog
}  // namespace RZ
