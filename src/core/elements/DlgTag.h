// A rule label ("ID"): it lets a path pass only while it is active, and names the rules that
// bear it, for gotos and activation.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

#include <QHash>

namespace RZ {
namespace Dialog {

class DlgTag : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgTag);
  DlgTag() : DlgTag(QString()) {}

public:
  /// An active label without rules.
  explicit DlgTag(const QString& name);

  void setActive(bool on);
  bool isActive() const;
  /// Appends the id (an id may occur twice).
  void addRule(int id);
  QList<int> getRules() const;
  /// The id at the index; with no rule logs a warning and answers -1.
  int getRule(int index) const;

  bool isType(ElementKind kind) const override;
  /// True for the empty token while active.
  bool match(const QString& token) override;
  /// Type 18 with the name while active, else type 19 with the name.
  OutputCommand instantiate() override;
  /// Active flags and rule lists equal; the names are not compared.
  bool isEqual(const DlgElement* other) const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  bool active;       // the label lets paths pass
  QList<int> rules;  // ids of the rules that bear the label, in the order added
};

/// The labels of a model: by language, then topic, then label name. Entries may be null.
using TagRegistry = QHash<QString, QHash<QString, QHash<QString, DlgTag*>>>;

}  // namespace Dialog
}  // namespace RZ
