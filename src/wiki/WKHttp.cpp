// Each asynchronous step is started and the I/O context is run until that step ends or the
// exchange's deadline passes; at the deadline the socket is cancelled, so no step can outlive the
// expiry. A running system resolver cannot be interrupted, so names are resolved on a thread of
// their own that the exchange stops waiting for at the deadline and leaves to finish alone; a
// look-up of a name already being resolved waits on that resolution (WKResolutions). The
// same steps serve the plain socket and the TLS stream, which differ only in the handshake.
#include "wiki/WKHttp.h"

#include "platform/Log.h"
#include "wiki/WKResolutions.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <future>
#include <istream>

namespace RZ {
namespace Dialog {

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

/// What a status line begins with, before the version's number.
const std::string Version = "HTTP/";
/// The digits of a status code.
constexpr std::size_t CodeDigits = 3;

/// An ASCII digit (not a digit of another script, whatever the locale).
bool isDigit(char c) { return c >= '0' && c <= '9'; }

using boost::system::error_code;

const char* const Function = "RZ::Dialog::WKParser::request";

/// True for the ways a server may end its reply: a plain close, or a TLS close without notice.
bool endsReply(const error_code& error) {
  return !error || error == asio::error::eof || error == asio::ssl::error::stream_truncated;
}

/// The system's resolver (getaddrinfo), which blocks until it answers.
std::vector<tcp::endpoint> systemResolve(const std::string& host, const std::string& service, error_code& error) {
  asio::io_context io;
  tcp::resolver resolver(io);
  const tcp::resolver::results_type found = resolver.resolve(host, service, error);
  return std::vector<tcp::endpoint>(found.begin(), found.end());
}

class Exchange {
public:
  Exchange(const WKEndpoint& endpoint, const std::string& host)
      : endpoint(endpoint),
        host(host),
        deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(endpoint.expiryMilliseconds)) {}

  bool get(const std::string& request, std::string& body) {
    if (!endpoint.secure) {
      tcp::socket socket(io);
      return connect(socket) && talk(socket, socket, request, body);
    }
    asio::ssl::context context(asio::ssl::context::tls_client);
    asio::ssl::stream<tcp::socket> stream(io, context);
    return xSecure(context, stream) && connect(stream.next_layer()) && handshake(stream) &&
           talk(stream, stream.next_layer(), request, body);
  }

private:
  /// Runs the context until the pending step ends; at the deadline cancels everything and sets
  /// `error` to timed_out.
  void wait(tcp::socket& socket, error_code& error) {
    io.restart();
    io.run_until(deadline);
    if (io.stopped()) return;
    error_code ignored;
    socket.close(ignored);
    io.run();
    error = asio::error::timed_out;
  }

  /// Trusts the endpoint's file or the system's store, checks the host name, and names the host
  /// to the server.
  bool xSecure(asio::ssl::context& context, asio::ssl::stream<tcp::socket>& stream) {
    error_code error;
    if (endpoint.trustFile.isEmpty())
      context.set_default_verify_paths(error);
    else
      context.load_verify_file(endpoint.trustFile.toStdString(), error);
    if (!error) stream.set_verify_mode(asio::ssl::verify_peer, error);
    if (!error) stream.set_verify_callback(asio::ssl::host_name_verification(host), error);
    if (!error && !SSL_set_tlsext_host_name(stream.native_handle(), host.c_str()))
      error = asio::error::invalid_argument;
    return error ? connectionFailed(error) : true;
  }

  bool connect(tcp::socket& socket) {
    std::vector<tcp::endpoint> addresses;
    error_code error = resolve(addresses);
    if (!error) {
      error = asio::error::would_block;
      asio::async_connect(socket, addresses, [&](const error_code& e, const tcp::endpoint&) { error = e; });
      wait(socket, error);
    }
    return error ? connectionFailed(error) : true;
  }

  /// The addresses of the endpoint's address, else of the host; timed_out when the resolver has
  /// not answered by the deadline.
  error_code resolve(std::vector<tcp::endpoint>& addresses) {
    const std::string name = endpoint.address.isEmpty() ? host : endpoint.address.toStdString();
    std::shared_future<WKResolutions::Answer> answer;
    try {
      answer = WKResolutions::start(endpoint.resolver ? endpoint.resolver : systemResolve, name,
                                    endpoint.effectiveService().toStdString());
    } catch (const std::system_error& error) {
      return error_code(error.code().value(), boost::system::system_category());
    }
    if (answer.wait_until(deadline) != std::future_status::ready) return asio::error::timed_out;
    addresses = answer.get().addresses;
    return answer.get().error;
  }

  bool handshake(asio::ssl::stream<tcp::socket>& stream) {
    error_code error = asio::error::would_block;
    stream.async_handshake(asio::ssl::stream_base::client, [&](const error_code& e) { error = e; });
    wait(stream.next_layer(), error);
    return error ? connectionFailed(error) : true;
  }

  template <class Stream>
  bool talk(Stream& stream, tcp::socket& socket, const std::string& request, std::string& body) {
    error_code error = asio::error::would_block;
    asio::async_write(stream, asio::buffer(request), [&](const error_code& e, std::size_t) { error = e; });
    wait(socket, error);
    if (error) return connectionFailed(error);
    asio::streambuf head(WKHttp::HeaderLimit);
    std::string line;
    if (!readLine(stream, socket, head, line)) return false;
    if (!xStatusIsOk(line)) return false;
    do {
      if (!readLine(stream, socket, head, line)) return false;
    } while (!line.empty());
    body.assign(asio::buffers_begin(head.data()), asio::buffers_end(head.data()));
    if (body.size() >= WKHttp::BodyLimit) {
      body.resize(WKHttp::BodyLimit);
      return true;
    }
    error = asio::error::would_block;
    asio::async_read(stream, asio::dynamic_buffer(body, WKHttp::BodyLimit),
                     [&](const error_code& e, std::size_t) { error = e; });
    wait(socket, error);
    return endsReply(error) ? true : connectionFailed(error);
  }

  /// Reads one line of the head without its line end; the end of the stream is an invalid
  /// response. The head's lines, line ends included, may add up to HeaderLimit bytes; past it the
  /// reply is refused. (The buffer holds at most HeaderLimit bytes, so no line can grow past the
  /// bound while it is read.)
  template <class Stream>
  bool readLine(Stream& stream, tcp::socket& socket, asio::streambuf& head, std::string& line) {
    error_code error = asio::error::would_block;
    std::size_t length = 0;
    asio::async_read_until(stream, head, '\n', [&](const error_code& e, std::size_t n) {
      error = e;
      length = n;
    });
    wait(socket, error);
    if (error == asio::error::timed_out) return connectionFailed(error);
    if (error == asio::error::not_found || (!error && length > headLeft)) return headTooLong();
    if (error) return invalidResponse();
    headLeft -= length;
    std::istream in(&head);
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

  /// Checks the status line: an "HTTP/" version and the code 200.
  bool xStatusIsOk(const std::string& line) {
    const int code = WKHttp::statusCode(line);
    if (code < 0) return invalidResponse();
    if (code == 200) return true;
    KU_LOG_AT(ku::log::Level::Error, "Dialog.Wikipedia", Function) << "Response returned with status code " << code;
    return false;
  }

  bool connectionFailed(const error_code& error) {
    KU_LOG_AT(ku::log::Level::Error, "Dialog", Function) << error.message() << ": unable to connect to " << host;
    return false;
  }

  bool invalidResponse() {
    KU_LOG_AT(ku::log::Level::Error, "Dialog.Wikipedia", Function) << "Invalid response";
    return false;
  }

  bool headTooLong() {
    KU_LOG_AT(ku::log::Level::Error, "Dialog.Wikipedia", Function)
        << "Reply head longer than " << WKHttp::HeaderLimit << " bytes";
    return false;
  }

  const WKEndpoint& endpoint;
  const std::string& host;
  const std::chrono::steady_clock::time_point deadline;  // the whole exchange ends by then
  std::size_t headLeft = WKHttp::HeaderLimit;  // bytes the rest of the head may still take
  asio::io_context io;
};

}  // namespace

WKHttp::WKHttp(const WKEndpoint& endpoint) : endpoint(endpoint) {}

std::string WKHttp::requestText(const std::string& host, const std::string& target) {
  return "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
}

// Read by hand rather than by a number parser, which would take signs, blanks and more digits
// and wrap what overflows (-4294967096 would read as 200).
int WKHttp::statusCode(const std::string& line) {
  const std::size_t blank = line.find(' ');
  if (line.compare(0, Version.size(), Version) != 0 || blank == std::string::npos || blank == Version.size())
    return -1;
  for (std::size_t i = Version.size(); i < blank; ++i)
    if (!isDigit(line[i]) && line[i] != '.') return -1;
  const std::size_t start = blank + 1;
  if (line.size() < start + CodeDigits || (line.size() > start + CodeDigits && line[start + CodeDigits] != ' '))
    return -1;
  int code = 0;
  for (std::size_t i = start; i < start + CodeDigits; ++i) {
    if (!isDigit(line[i])) return -1;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

bool WKHttp::get(const std::string& host, const std::string& target, std::string& body) const {
  body.clear();
  Exchange exchange(endpoint, host);
  return exchange.get(requestText(host, target), body);
}

}  // namespace Dialog
}  // namespace RZ
