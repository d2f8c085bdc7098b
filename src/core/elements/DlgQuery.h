// A question to the knowledge service about a triple (subject, predicate, object):
// "queryKnowledge" says the first answer, "containsKnowledge" passes when the triple is known,
// "requiredInfos" says what the service still needs. Every instantiation, and every match, asks
// the service again; a missing service, an empty or false reply, or a failed call gives the
// unresolved item.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgQuery : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgQuery);
  DlgQuery() : DlgQuery(QString(), ItemType::None, ku::AnyObject(), QString()) {}

public:
  /// A call of id 70, 71 or 73; the knowledge handle may be empty.
  DlgQuery(const QString& text, ItemType functionId, const ku::AnyObject& knowledge, const QString& topic);

  bool isType(ElementKind kind) const override;
  /// True for the empty token when the element's item is resolved.
  bool match(const QString& token) override;
  /// Type 1 with the answer (70, 73), the plain call item when the triple is known (71), else
  /// type 19 with the text; three arguments are required ("Invalid query" otherwise).
  OutputCommand instantiate() override;
  /// Keeps the knowledge handle.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  /// The item for one valid triple; may throw what the service throws.
  OutputCommand xAsk(const OutputCommand& call);

  ku::AnyObject knowledgeService;  // may be empty
};

}  // namespace Dialog
}  // namespace RZ
