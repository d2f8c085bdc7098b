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
  void open(int userId, bool anonymousUser, const QString& sessionType);
  /// Stamps the close time and clears the open flag; answers the record itself.
  DialogSession& close();

  bool isOpen() const { return opened; }
  bool isAnonymous() const { return anonymous; }
  /// True when the type is "test".
  bool isTest() const;
  int getId() const { return id; }
  QString getType() const { return type; }
  QString getOpenTime() const { return openTime; }
  QString getCloseTime() const { return closeTime; }

  void setName(const QString& userName) { name = userName; }
  void setLanguage(const QString& code) { language = code; }
  void setRobotModel(const QString& model) { robotModel = model; }
  void setInputSum(int sum) { inputSum = sum; }

  /// The record as one compact JSON text (id, name, language, robot model, open and close times,
  /// input sum, in this order, every value a string), with every double quote then preceded by
  /// a backslash; ends with a line break.
  QString toJson() const;

  /// The current UTC time as "dd/MM/yyyy hh:mm:ss.zzz".
  static QString timestamp();

private:
  bool anonymous = true;  // an anonymous session restores and saves no user variables
  bool opened = false;    // between open() and close()
  int id = 0;             // the user id; negative for anonymous sessions
  QString name;           // the user's name
  QString language;       // the dialog language code
  QString robotModel;     // the robot model text
  int inputSum = 0;       // the number of inputs of the session
  QString openTime;       // time stamp of open()
  QString closeTime;      // time stamp of close(); empty while open
  QString type;           // "real" or "test"
};

}  // namespace Dialog
}  // namespace RZ
