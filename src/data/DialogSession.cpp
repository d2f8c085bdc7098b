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

void DialogSession::open(int id, bool anonymous, const QString& type) {
  fOpen = true;
  fId = id;
  fOpenTime = timestamp();
  fCloseTime.clear();
  fAnonymous = anonymous;
  fType = type;
}

DialogSession& DialogSession::close() {
  fCloseTime = timestamp();
  fOpen = false;
  return *this;
}

bool DialogSession::isTest() const { return fType == kTestSessionType; }

QString DialogSession::toJson() const {
  boost::property_tree::ptree tree;
  tree.put("DialogSessionID", std::to_string(fId));
  tree.put("DialogSessionName", fName.toStdString());
  tree.put("DialogSessionLanguage", fLanguage.toStdString());
  tree.put("DialogRobotModel", fRobotModel.toStdString());
  tree.put("DialogOpenSessionTime", fOpenTime.toStdString());
  tree.put("DialogCloseSessionTime", fCloseTime.toStdString());
  tree.put("DialogSessionInputSum", std::to_string(fInputSum));
  QString text = treeToJson(tree);
  text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return text;
}

QString DialogSession::timestamp() {
  return QDateTime::currentDateTimeUtc().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
}

}  // namespace Dialog
}  // namespace RZ
