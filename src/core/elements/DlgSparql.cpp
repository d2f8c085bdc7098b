// A SPARQL query to the knowledge service. Variable names are taken from the "rz:$" marks; a mark
// and any other "$name" become the variable's value. Longer names are replaced first, so "$city"
// never cuts into "$cityName".
#include "core/elements/DlgSparql.h"

#include "core/elements/RemoteCall.h"
#include "data/DataManager.h"
#include "platform/Log.h"

#include <QRegExp>
#include <algorithm>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

namespace {
const char* const LogCategory = "DlgSparql";
const char* const Function = "RZ::Dialog::DlgSparql::instantiate";
// The text after this mark, up to the next blank, is a variable name.
const QString VariableMark = QStringLiteral("rz:$");
}  // namespace

DlgSparql::DlgSparql(const QString& text, ItemType functionId, const ku::AnyObject& knowledge, const QString& topic,
                     const boost::shared_ptr<DataManager>& dataManager)
    : DlgFunction(text, functionId, topic), knowledgeService(knowledge), dataManager(dataManager) {}

// A value may enter the query only if it starts with a letter, a digit or "_", does not end with
// ".", and otherwise holds only those characters plus "-" and ".". For example, "New_York" passes,
// while "a b", "-x", "x." and the empty text fail.
bool DlgSparql::isLocalName(const QString& text) {
  auto plain = [](QChar c) { return c.isLetter() || (c >= '0' && c <= '9') || c == '_'; };
  if (text.isEmpty() || !plain(text.front()) || text.back() == '.') return false;
  return std::all_of(text.begin(), text.end(), [&](QChar c) { return plain(c) || c == '-' || c == '.'; });
}

bool DlgSparql::isType(ElementKind kind) const { return kind == ElementKind::Query; }

bool DlgSparql::match(const QString& token) {
  return passesWhenResolved(token);
}

OutputCommand DlgSparql::instantiate() {
  if (!knowledgeService.isValid()) return unresolved();
  const QStringList p = callParameters();
  if (p.size() != 1) {
    KU_LOG_AT(ku::log::Level::Error, LogCategory, Function) << "Invalid query";
    return unresolved();
  }
  // A query without "select" anywhere, in any case, is refused before any service call.
  if (!p[0].contains(QStringLiteral("select"), Qt::CaseInsensitive)) return unresolved();
  return guardRemoteCall(LogCategory, Function, text, [&] {
    QString query = p[0];
    return xSubstitute(query) ? xAsk(query) : unresolved();
  });
}

bool DlgSparql::xSubstitute(QString& query) const {
  // Braces become blanks only in this copy, so a name such as "rz:$city}" ends at the brace. The
  // query itself keeps its braces.
  QStringList pieces = QString(query).replace(QRegExp(QStringLiteral("[{}]")), QStringLiteral(" ")).split(VariableMark);
  // The first piece is the text before any mark. With no mark the list becomes empty and the query
  // is sent unchanged.
  pieces.removeFirst();
  if (pieces.isEmpty()) return true;
  // Without a data manager the marks cannot be resolved, so the query is not sent.
  if (!dataManager) return false;
  QStringList names;
  for (const QString& piece : pieces) names << piece.split(' ').first();
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.length() > b.length(); });
  for (const QString& name : names) {
    // A mark followed directly by a blank gives an empty name, which is skipped and leaves "$" in
    // the query.
    if (name.isEmpty()) continue;
    const QString value = dataManager->getVariable(name);
    if (!isLocalName(value)) {
      KU_LOG_AT(ku::log::Level::Error, LogCategory, Function)
          << "The value of the variable " << name << " is not a local name: the query is not sent";
      // One bad value stops the whole query, and the caller discards this copy.
      return false;
    }
    // Every "$name" is replaced, marked or not, and the "rz:" before it stays. For example,
    // "rz:$city" with the value Paris becomes "rz:Paris".
    query.replace('$' + name, value);
  }
  return true;
}

OutputCommand DlgSparql::xAsk(const QString& query) {
  const auto rows = knowledgeService->call<std::vector<std::string>>("sparqlQuery", query.toStdString());
  // No rows gives the unresolved item.
  if (rows.empty()) return unresolved();
  QStringList parameters;
  for (const std::string& row : rows) parameters << QString::fromStdString(row);
  // Each row becomes one parameter of a single text item, in the order the service gave them.
  return OutputCommand(ItemType::Text, parameters);
}

void DlgSparql::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject& knowledge,
                            const ku::AnyObject&) {
  knowledgeService = knowledge;
}

}  // namespace Dialog
}  // namespace RZ
