// A SPARQL query to the knowledge service ("sparql"). A variable written "rz:$name" in the query
// is replaced by its current value, so the query asks about the resource of that name (rz:Paris).
// Only a value that is a plain local name of a prefixed name may stand there: any other value
// could change the query, so it is refused (an error naming the variable) and nothing is sent.
// Every returned row becomes one parameter of a type-1 item; no row, no "select", a refused value,
// a variable without a data manager, or a failed call gives the unresolved item.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgSparql : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgSparql);
  DlgSparql() : DlgSparql(QString(), ItemType::None, ku::AnyObject(), QString(), boost::shared_ptr<DataManager>()) {}

public:
  /// A call of id 77; the knowledge handle and the data manager may be empty.
  DlgSparql(const QString& text, ItemType functionId, const ku::AnyObject& knowledge, const QString& topic,
            const boost::shared_ptr<DataManager>& dataManager);

  /// True when the text can follow a prefix as a local name and mean nothing else: letters,
  /// digits, "_", and "-" or "." inside; it starts with a letter, a digit or "_" and does not end
  /// with ".".
  static bool isLocalName(const QString& text);

  bool isType(ElementKind kind) const override;
  /// True for the empty token when the element's item is resolved.
  bool match(const QString& token) override;
  /// Type 1 with the result rows, else type 19 with the text; one argument is required ("Invalid
  /// query" otherwise).
  OutputCommand instantiate() override;
  /// Keeps the knowledge handle (the data manager is the one given at creation).
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  /// Replaces the query's variables by their values; false (after an error line for a refused
  /// value) when a value cannot be read or is not a local name.
  bool xSubstitute(QString& query) const;
  /// The rows of the query; may throw what the service throws.
  OutputCommand xAsk(const QString& query);

  ku::AnyObject knowledgeService;              // may be empty
  boost::shared_ptr<DataManager> dataManager;  // reads the variables; may be empty
};

}  // namespace Dialog
}  // namespace RZ
