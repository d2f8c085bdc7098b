// A jump to a labelled rule ("gotoProposal", "gotoRandom", "topictag"). Its path passes only
// while some rule bearing the label is active; the label is looked up in the element manager's
// label registry, in the call's topic (kind 50 with two arguments) or in the element's own.
#pragma once

#include "core/elements/DlgFunction.h"
#include "core/elements/DlgTag.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class RuleManager;

class DlgGoto : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgGoto);
  DlgGoto() : DlgGoto(ItemType::None, QString(), QString(), nullptr, boost::shared_ptr<RuleManager>()) {}

public:
  /// A goto of kind 12, 13 or 50 in a topic of the language. The registry belongs to the element
  /// manager and may be null (a model being read gets it back through setTagRegistry).
  DlgGoto(ItemType kind, const QString& language, const QString& topic, const TagRegistry* tagRegistry,
          const boost::shared_ptr<RuleManager>& ruleManager);

  void setTagRegistry(const TagRegistry* registry);
  /// True when the target label exists and one of its rules is active.
  bool isReachable();

  bool isType(ElementKind kind) const override;
  /// The plain call item while the target is reachable, else type 19 with "goto".
  OutputCommand instantiate() override;

private:
  /// Reachability of the target named by one call item's parameters.
  bool xReachable(const QStringList& parameters) const;

  QString language;                           // language of the topic holding the goto
  boost::shared_ptr<RuleManager> ruleManager;  // finds the labelled rules; may be empty
  const TagRegistry* tagRegistry;             // the manager's labels; not owned; may be null
};

}  // namespace Dialog
}  // namespace RZ
