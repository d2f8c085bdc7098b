// A SPARQL query to the knowledge service ("sparql"). Variables written "rz:$name" in the query
// are replaced by their current values, each escaped as a SPARQL string literal, so a value (a
// captured utterance, say) can never change the query itself. Every returned row becomes one
// parameter of a type-1 item; no row, no "select", a variable without a data manager, or a failed
// call gives the unresolved item.
#pragma once

#include "core/elements/DlgFunction.h"

namespace RZ {
namespace Dialog {

class DlgSparql : public DlgFunction {
public:
  /// A call of id 77; the knowledge handle and the data manager may be empty.
  DlgSparql(const QString& text, int functionId, const ku::AnyObject& knowledge, const QString& topic,
            const boost::shared_ptr<DataManager>& dataManager);

  /// The text as a SPARQL string literal: in double quotes, with backslash, quotes and line
  /// breaks escaped.
  static QString toLiteral(const QString& value);

  bool isType(int kind) const override;
  /// True for the empty token when the element's item is resolved.
  bool match(const QString& token) override;
  /// Type 1 with the result rows, else type 19 with the text; one argument is required ("Invalid
  /// query" otherwise).
  OutputCommand instantiate() override;
  /// Keeps the knowledge handle (the data manager is the one given at creation).
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  /// Replaces the query's variables by their literals; false when a value cannot be read.
  bool xSubstitute(QString& query) const;
  /// The rows of the query; may throw what the service throws.
  OutputCommand xAsk(const QString& query);

  ku::AnyObject knowledgeService;              // may be empty
  boost::shared_ptr<DataManager> dataManager;  // reads the variables; may be empty
};

}  // namespace Dialog
}  // namespace RZ
