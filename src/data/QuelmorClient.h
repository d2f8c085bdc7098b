// The client of the remote log-collection service. It is the one door through which interaction,
// session and audio logs leave the robot. This class has no transport of its own: every send
// answers false at once, without any traffic. A real transport derives from it and fills the four
// send operations; the log manager only looks at the bool answers (true for success) and at the
// URL that createRecord writes.
#pragma once

#include <QString>
#include <mutex>

namespace RZ {
namespace Dialog {

class QuelmorClient {
public:
  /// A client with an empty server address.
  QuelmorClient();
  virtual ~QuelmorClient();
  QuelmorClient(const QuelmorClient&) = delete;
  QuelmorClient& operator=(const QuelmorClient&) = delete;

  /// Stores the server address; safe to call while sends run on another thread.
  void setAddress(const QString& serviceAddress);
  /// The server address last set; empty until then.
  QString getAddress() const;

  /// Posts a record body to a REST path of the service; true when the service took it.
  virtual bool sendLogs(const QString& path, const QString& body);
  /// Creates the service's record for an audio file and writes the URL to upload it to into
  /// `url`; true on success.
  virtual bool createRecord(const QString& filePath, const QString& servicePath, const QString& recordId,
                            QString& url);
  /// Sends the audio file to the URL of its record; true on success.
  virtual bool uploadAudio(const QString& url, const QString& filePath, const QString& recordId);
  /// Confirms the upload of a record; true on success.
  virtual bool confirmUpload(const QString& recordId);

private:
  mutable std::mutex mutex;  // guards address: sends run on the event loop's thread
  QString address;           // the service's address; empty until set
};

}  // namespace Dialog
}  // namespace RZ
