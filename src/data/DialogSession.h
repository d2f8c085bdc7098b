// The record of the one dialog session that the data manager holds at a time: who the robot talks
// to, in which language and on which robot, how many inputs came, when the session opened and
// closed, and whether it is a real or a test session. The data manager opens and closes it and
// reads its flags; the record can write itself as one JSON text for the log server.
#pragma once

#include <QString>

namespace RZ {
namespace Dialog {

/// The session type of sessions opened for real users (and of anonymous sessions).
extern const QString kRealSessionType;
/// The session type of test sessions.
extern const QString kTestSessionType;

class DialogSession {
public:
  /// A closed, anonymous record with id 0 and empty texts.
  DialogSession();

  /// Opens the record: sets the id, the anonymous flag and the type, stamps the open time and
  /// empties the close time. Name, language, robot model and input sum stay as they are.
  void open(int id, bool anonymous, const QString& type);
  /// Stamps the close time and clears the open flag; answers the record itself.
  DialogSession& close();

  bool isOpen() const { return fOpen; }
  bool isAnonymous() const { return fAnonymous; }
  /// True when the type is "test".
  bool isTest() const;
  int getId() const { return fId; }
  QString getType() const { return fType; }
  QString getOpenTime() const { return fOpenTime; }
  QString getCloseTime() const { return fCloseTime; }

  void setName(const QString& name) { fName = name; }
  void setLanguage(const QString& language) { fLanguage = language; }
  void setRobotModel(const QString& robotModel) { fRobotModel = robotModel; }
  void setInputSum(int inputSum) { fInputSum = inputSum; }

  /// The record as one compact JSON text (id, name, language, robot model, open and close times,
  /// input sum, in this order, every value a string), with every double quote then preceded by
  /// a backslash; ends with a line break.
  QString toJson() const;

  /// The current UTC time as "dd/MM/yyyy hh:mm:ss.zzz".
  static QString timestamp();

private:
  bool fAnonymous = true;  // an anonymous session restores and saves no user variables
  bool fOpen = false;      // between open() and close()
  int fId = 0;             // the user id; negative for anonymous sessions
  QString fName;           // the user's name
  QString fLanguage;       // the dialog language code
  QString fRobotModel;     // the robot model text
  int fInputSum = 0;       // the number of inputs of the session
  QString fOpenTime;       // time stamp of open()
  QString fCloseTime;      // time stamp of close(); empty while open
  QString fType;           // "real" or "test"
};

}  // namespace Dialog
}  // namespace RZ
