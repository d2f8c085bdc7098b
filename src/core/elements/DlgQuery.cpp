// A question to the knowledge service about a triple.
#include "core/elements/DlgQuery.h"

#include "core/elements/RemoteCall.h"
#include "platform/Log.h"

#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

namespace {
// The same category and function name go to the argument error, to the info lines and to
// guardRemoteCall.
const char* const LogCategory = "DlgQuery";
const char* const Function = "RZ::Dialog::DlgQuery::instantiate";
const std::string Domain = "com.kestrine.learning";  // the knowledge domain of the dialogs
}  // namespace

DlgQuery::DlgQuery(const QString& text, ItemType functionId, const ku::AnyObject& knowledge, const QString& topic)
    : DlgFunction(text, functionId, topic), knowledgeService(knowledge) {}

bool DlgQuery::isType(ElementKind kind) const { return kind == ElementKind::Query; }

bool DlgQuery::match(const QString& token) {
  return passesWhenResolved(token);
}

OutputCommand DlgQuery::instantiate() {
  if (!knowledgeService.isValid()) return unresolved();
  const OutputCommand item = call();
  // Subject, predicate and object are required, in that order. With two arguments, for example,
  // "Invalid query" is logged and the service is never asked.
  if (item.getParameters().size() != 3) {
    KU_LOG_AT(ku::log::Level::Error, LogCategory, Function) << "Invalid query";
    return unresolved();
  }
  return guardRemoteCall(LogCategory, Function, text, [&] { return xAsk(item); });
}

OutputCommand DlgQuery::xAsk(const OutputCommand& item) {
  const QStringList p = item.getParameters();
  const std::string subject = p[0].toStdString(), predicate = p[1].toStdString(), object = p[2].toStdString();
  // This text feeds only the info log lines below.
  const QString triple = " subject: " + p[0] + " predicate: " + p[1] + " object: " + p[2];
  switch (functionId) {
    case ItemType::QueryKnowledge: {
      KU_LOG_AT(ku::log::Level::Info, LogCategory, Function) << "Query: " << triple;
      const auto answers =
          knowledgeService->call<std::vector<std::string>>("query", Domain, subject, predicate, object);
      // Only the first answer is used. An empty first answer counts as no answer even when later
      // answers exist.
      if (answers.empty() || answers.front().empty()) return unresolved();
      return OutputCommand(ItemType::Text, QString::fromStdString(answers.front()));
    }
    case ItemType::ContainsKnowledge: {
      KU_LOG_AT(ku::log::Level::Info, LogCategory, Function) << "Verify: " << triple;
      // A known triple gives the plain call item, so the path passes without saying any text.
      return knowledgeService->call<bool>("contains", Domain, subject, predicate, object) ? item : unresolved();
    }
    case ItemType::RequiredInfos: {
      // requiredInfos logs nothing. An empty reply means the service needs nothing more and gives
      // the unresolved item.
      const auto answer = knowledgeService->call<std::string>("getRequiredInfos", Domain, subject, predicate, object);
      return answer.empty() ? unresolved() : OutputCommand(ItemType::Text, QString::fromStdString(answer));
    }
    // Ids other than the three handled cases reach this only after the argument check has passed.
    default: return unresolved();
  }
}

void DlgQuery::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject& knowledge,
                           const ku::AnyObject&) {
  knowledgeService = knowledge;
}

}  // namespace Dialog
}  // namespace RZ
