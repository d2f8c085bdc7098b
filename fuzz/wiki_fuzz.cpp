// Feeds arbitrary bytes to the reply reader as a query reply, read as UTF-8 to the wiki-text
// grammar and to a reader's page walk, and as a whole HTTP reply (status line, headers, body) to a
// request served by a loopback server. Whatever the bytes, all must end (no crash, no hang, no
// sanitizer report); the grammar yields only the record names of its language, a walk with no
// link table stores nothing, and a reply is taken only when its head (up to its first empty line)
// is within the head bound and its status line is "HTTP/", a version of digits and dots, a blank
// and the code 200 ending the line or followed by a blank, its body then being the bytes after the
// head, cut at the body bound.
#include "wiki/WKEndpoint.h"
#include "wiki/WKGrammar.h"
#include "wiki/WKHttp.h"
#include "wiki/WKParser.h"
#include "wiki/WKReply.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

const QSet<QString> RecordNames = {"word", "INFOBOXOPEN", "INFOBOXCLOSE", "REDIRECTOPEN", "REDIRECTCLOSE", "PIPE", "EQUAL"};

/// Answers each request with the reply it is given, on 127.0.0.1 at a port chosen by the system.
class ReplyServer {
public:
  ReplyServer() : acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {}

  unsigned short port() const { return acceptor.local_endpoint().port(); }

  /// Serves one connection: reads its request, writes `reply`, closes. Gives up after ten seconds
  /// without a connection.
  void serveOnce(const std::string& reply) {
    tcp::socket socket(io);
    asio::streambuf request;
    error_code ignored;
    acceptor.async_accept(socket, [&](const error_code& error) {
      if (error) return;
      asio::async_read_until(socket, request, "\r\n\r\n", [&](const error_code& error, std::size_t) {
        if (error) return;
        asio::async_write(socket, asio::buffer(reply), [&](const error_code&, std::size_t) { socket.close(ignored); });
      });
    });
    io.restart();
    io.run_for(std::chrono::seconds(10));
    acceptor.cancel(ignored);
    socket.close(ignored);
    io.restart();
    io.run();
  }

private:
  asio::io_context io;
  tcp::acceptor acceptor;
};

/// The endpoint of every request of the run: plain HTTP to the loopback server, and the
/// missing-link file in a folder of the run, emptied after each input.
QString setEndpoint(unsigned short port) {
  static QTemporaryDir folder;
  RZ::Dialog::WKEndpoint endpoint = RZ::Dialog::WKEndpoint::current();
  endpoint.workFolder = folder.path();
  endpoint.address = QStringLiteral("127.0.0.1");
  endpoint.service = QString::number(port);
  endpoint.secure = false;
  endpoint.expiryMilliseconds = 5000;
  RZ::Dialog::WKEndpoint::set(endpoint);
  return folder.path();
}

/// The bytes of a reply's head as the request reads it: up to and with the line end of the first
/// empty line after the status line (a line ends with "\n", maybe after "\r"); npos without one.
std::size_t headLength(const std::string& reply) {
  std::size_t start = reply.find('\n');
  while (start != std::string::npos) {
    const std::size_t end = reply.find('\n', start + 1);
    if (end == std::string::npos) return std::string::npos;
    if (end == start + 1 || (end == start + 2 && reply[start + 1] == '\r')) return end + 1;
    start = end;
  }
  return std::string::npos;
}

/// True when the reply's first line, without its line end, is a status line of the code 200.
bool statusIs200(const std::string& reply) {
  std::string line = reply.substr(0, reply.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::size_t blank = line.find(' ');
  if (line.compare(0, 5, "HTTP/") != 0 || blank == std::string::npos || blank == 5 ||
      line.find_first_not_of("0123456789.", 5) != blank)
    return false;
  return line.compare(blank + 1, 3, "200") == 0 && (line.size() == blank + 4 || line[blank + 4] == ' ');
}

/// Sends a request whose reply is `reply`; aborts when a reply is taken that should not be, or
/// with another body than its own.
void exchange(ReplyServer& server, const std::string& reply) {
  std::thread serving([&server, &reply]() { server.serveOnce(reply); });
  std::string body;
  const bool taken = RZ::Dialog::WKHttp(RZ::Dialog::WKEndpoint::current()).get("en.test.invalid", "/w/api.php", body);
  serving.join();
  if (!taken) return;
  const std::size_t head = headLength(reply);
  if (head == std::string::npos || head > RZ::Dialog::WKHttp::HeaderLimit || !statusIs200(reply)) std::abort();
  if (body != reply.substr(head, RZ::Dialog::WKHttp::BodyLimit)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ReplyServer server;
  static const QString folder = setEndpoint(server.port());
  static QMap<QString, QString> results;
  static RZ::Dialog::WKParser reader(nullptr, &results);
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string reply(bytes, size);
  QString page;
  RZ::Dialog::WKReply::readPage(reply, page);

  const QString text = QString::fromUtf8(bytes, static_cast<int>(size));

  RZ::Dialog::WKGrammar grammar;
  grammar.parse(text);
  for (const RZ::Dialog::Instruction& record : *grammar.getInstructions())
    if (!RecordNames.contains(record.getName()) || record.getValues().size() != 1) std::abort();

  QString focus;
  if (reader.parse(text, &focus) || !results.isEmpty() || !focus.isEmpty()) std::abort();
  QFile::remove(folder + "/missing.txt");

  exchange(server, reply);
  return 0;
}
