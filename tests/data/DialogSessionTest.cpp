/*
 * Checks DialogSession's flags across open and close, its time stamps, and its JSON text, in which
 * each field is a quoted string and each quote carries a backslash.
 */
#include "data/DialogSession.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using RZ::Dialog::DialogSession;

// Two digits, two digits and a four-digit year, then hours, minutes, seconds and three digits of
// milliseconds.
const QRegularExpression kStamp(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));

TEST(DialogSession, NewRecordWritesItsExactJson) {
  DialogSession session;
  EXPECT_TRUE(session.isAnonymous());
  EXPECT_FALSE(session.isOpen());
  EXPECT_FALSE(session.isTest());
  EXPECT_EQ(session.toJson().toStdString(),
            "{\\\"DialogSessionID\\\":\\\"0\\\",\\\"DialogSessionName\\\":\\\"\\\","
            "\\\"DialogSessionLanguage\\\":\\\"\\\",\\\"DialogRobotModel\\\":\\\"\\\","
            "\\\"DialogOpenSessionTime\\\":\\\"\\\",\\\"DialogCloseSessionTime\\\":\\\"\\\","
            "\\\"DialogSessionInputSum\\\":\\\"0\\\"}\n");
}

TEST(DialogSession, OpenAndCloseStampTimes) {
  DialogSession session;
  // The type test marks a test session, and the flag false gives a named user instead of an
  // anonymous one.
  session.open(7, false, QStringLiteral("test"));
  EXPECT_TRUE(session.isOpen());
  EXPECT_TRUE(session.isTest());
  EXPECT_FALSE(session.isAnonymous());
  EXPECT_EQ(session.getId(), 7);
  EXPECT_TRUE(kStamp.match(session.getOpenTime()).hasMatch()) << session.getOpenTime().toStdString();
  EXPECT_TRUE(session.getCloseTime().isEmpty());
  // close returns the same session, so calls can chain.
  EXPECT_EQ(&session.close(), &session);
  EXPECT_FALSE(session.isOpen());
  EXPECT_TRUE(kStamp.match(session.getCloseTime()).hasMatch());
  // Reopening clears the close stamp, and the type real clears the test flag.
  session.open(8, true, QStringLiteral("real"));
  EXPECT_TRUE(session.getCloseTime().isEmpty());
  EXPECT_FALSE(session.isTest());
}

TEST(DialogSession, FieldsAndQuotesInTheJson) {
  DialogSession session;
  session.open(5, false, QStringLiteral("real"));
  session.setName(QStringLiteral("Ann \"Jo\" \u00e9"));
  session.setLanguage(QStringLiteral("enu"));
  session.setRobotModel(QStringLiteral("R2"));
  session.setInputSum(3);
  const std::string json = session.toJson().toStdString();
  EXPECT_EQ(json.rfind("{\\\"DialogSessionID\\\":\\\"5\\\",", 0), 0u) << json;
  // Quotes inside the name are escaped for the value and escaped again with the whole text, giving
  // backslash, backslash, quote. The accented letter passes through unchanged.
  EXPECT_NE(json.find(R"(\"DialogSessionName\":\"Ann \\"Jo\\" )" "\u00e9" R"(\")"), std::string::npos) << json;
  EXPECT_NE(json.find("\\\"DialogSessionLanguage\\\":\\\"enu\\\""), std::string::npos);
  EXPECT_NE(json.find("\\\"DialogSessionInputSum\\\":\\\"3\\\"}\n"), std::string::npos);
}

}  // namespace
