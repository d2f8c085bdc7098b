// A stored preference ("domain/key"): like a variable it stands for its current value, read from
// the data manager at every call, under its whole text within its domain (the part before the
// first "/", or "NoDomain").
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgPreference : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgPreference);
  DlgPreference() : DlgPreference(QString(), boost::shared_ptr<DataManager>()) {}

public:
  /// The preference of that text; a text without "/" logs "No domain name has been set" at info
  /// level and takes the domain "NoDomain". The data manager may be empty.
  DlgPreference(const QString& text, const boost::shared_ptr<DataManager>& dataManager);

  QString getDomain() const;
  /// The current value; empty without a data manager.
  QString getValue() const;
  /// Pushes the value onto the preference's stack; nothing without a data manager.
  void setValue(const QString& value);

  bool isType(ElementKind kind) const override;
  /// True for the empty token while the value is not empty.
  bool match(const QString& token) override;
  /// Type 1 with the current value, or type 19 with the text while it is empty.
  OutputCommand instantiate() override;
  /// Texts and domains equal.
  bool isEqual(const DlgElement* other) const override;
  /// Keeps the data manager.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  /// Takes the domain from the text.
  void xSetDomain();

  boost::shared_ptr<DataManager> dataManager;  // may be empty
  QString domain;                              // the text before the first "/", or "NoDomain"
};

}  // namespace Dialog
}  // namespace RZ
