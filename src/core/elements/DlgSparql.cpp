// A SPARQL query to the knowledge service. Variable names are taken from the "rz:$" marks; a mark
// and any other "$name" become the value's literal (the "rz:" prefix cannot stand before a
// literal). Longer names are replaced first, so "$city" never cuts into "$cityName".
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
const QString VariableMark = QStringLiteral("rz:$");
}  // namespace

DlgSparql::DlgSparql(const QString& text, int functionId, const ku::AnyObject& knowledge, const QString& topic,
                     const boost::shared_ptr<DataManager>& dataManager)
    : DlgFunction(text, functionId, topic), knowledgeService(knowledge), dataManager(dataManager) {}

QString DlgSparql::toLiteral(const QString& value) {
  QString escaped;
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '\\': escaped += "\\\\"; break;
      case '"': escaped += "\\\""; break;
      case '\'': escaped += "\\'"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      case '\b': escaped += "\\b"; break;
      case '\f': escaped += "\\f"; break;
      default: escaped += c;
    }
  }
  return '"' + escaped + '"';
}

bool DlgSparql::isType(int kind) const { return kind == ElementKind::Query; }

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
  if (!p[0].contains(QStringLiteral("select"), Qt::CaseInsensitive)) return unresolved();
  return guardRemoteCall(LogCategory, Function, text, [&] {
    QString query = p[0];
    return xSubstitute(query) ? xAsk(query) : unresolved();
  });
}

bool DlgSparql::xSubstitute(QString& query) const {
  QStringList pieces = QString(query).replace(QRegExp(QStringLiteral("[{}]")), QStringLiteral(" ")).split(VariableMark);
  pieces.removeFirst();
  if (pieces.isEmpty()) return true;
  if (!dataManager) return false;
  QStringList names;
  for (const QString& piece : pieces) names << piece.split(' ').first();
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.length() > b.length(); });
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    const QString literal = toLiteral(dataManager->getVariable(name));
    query.replace(VariableMark + name, literal);
    query.replace('$' + name, literal);
  }
  return true;
}

OutputCommand DlgSparql::xAsk(const QString& query) {
  const auto rows = knowledgeService->call<std::vector<std::string>>("sparqlQuery", query.toStdString());
  if (rows.empty()) return unresolved();
  QStringList parameters;
  for (const std::string& row : rows) parameters << QString::fromStdString(row);
  return OutputCommand(ItemType::Text, parameters);
}

void DlgSparql::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject& knowledge,
                            const ku::AnyObject&) {
  knowledgeService = knowledge;
}

}  // namespace Dialog
}  // namespace RZ
