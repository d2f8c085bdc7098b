// The session record and its JSON text.
#include "data/DialogSession.h"

#include "data/TreeJson.h"
#include "platform/Log.h"

#include <QDateTime>
#include <boost/property_tree/ptree.hpp>

namespace RZ {
namespace Dialog {

const QString kRealSessionType = QStringLiteral("real");
const QString kTestSessionType = QStringLiteral("test");

namespace {
const ku::log::CategoryHandle kCategory = ku::log::addCategory("Dialog.Session");
}  // namespace

DialogSession::DialogSession() = default;

void DialogSession::open(int userId, bool anonymousUser, const QString& sessionType) {
  opened = true;
  id = userId;
  openTime = timestamp();
  // Emptying the close time keeps a reopened record from carrying the previous session's close
  // stamp into toJson while it is open again.
  closeTime.clear();
  anonymous = anonymousUser;
  type = sessionType;
}

DialogSession& DialogSession::close() {
  closeTime = timestamp();
  opened = false;
  return *this;
}

// The comparison is exact and case-sensitive, so any other type counts as not a test, including
// the empty type of a record that was never opened.
bool DialogSession::isTest() const { return type == kTestSessionType; }

QString DialogSession::toJson() const {
  boost::property_tree::ptree tree;
  tree.put("DialogSessionID", std::to_string(id));
  tree.put("DialogSessionName", name.toStdString());
  tree.put("DialogSessionLanguage", language.toStdString());
  tree.put("DialogRobotModel", robotModel.toStdString());
  tree.put("DialogOpenSessionTime", openTime.toStdString());
  tree.put("DialogCloseSessionTime", closeTime.toStdString());
  tree.put("DialogSessionInputSum", std::to_string(inputSum));
  QString text = treeToJson(tree);
  // For example, {"DialogSessionID":"5"} comes out as {\"DialogSessionID\":\"5\"}.
  text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return text;
}

QString DialogSession::timestamp() {
  // The text puts the day before the month and is zero-padded with three millisecond digits, so
  // comparing two stamps as strings does not order them in time.
  return QDateTime::currentDateTimeUtc().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
}

}  // namespace Dialog
}  // namespace RZ
