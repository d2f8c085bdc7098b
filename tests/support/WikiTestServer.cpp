// The test server runs its own io_context on one thread; each connection reads the request head,
// records it and, by mode, answers and closes or keeps silent until the server stops.
#include "support/WikiTestServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <QByteArray>
#include <stdexcept>
#include <thread>

namespace rztest {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Only the four characters that break XML text or quoted attributes are replaced, and every other
// byte passes through, so "a<b" becomes "a&lt;b".
std::string xmlEscape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

/// The decoded "titles=" value of a request head; empty when absent.
std::string titleOf(const std::string& head) {
  const std::size_t start = head.find("titles=");
  if (start == std::string::npos) return std::string();
  // The value runs to the next space, which ends the target before the HTTP version. "GET
  // /api.php?titles=New%20York HTTP/1.0" gives "New York". With no space, npos makes substr take
  // the rest of the head.
  const std::size_t end = head.find(' ', start);
  const QByteArray raw = QByteArray::fromStdString(head.substr(start + 7, end - start - 7));
  return QByteArray::fromPercentEncoding(raw).toStdString();
}

// The object is written into a memory BIO and the bytes are copied out before BIO_free, because
// BIO_get_mem_data only points into memory the BIO owns.
std::string pemOf(int (*write)(BIO*, void*), void* object) {
  BIO* bio = BIO_new(BIO_s_mem());
  write(bio, object);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  return pem;
}

}  // namespace

TestCertificate TestCertificate::make(const std::string& host) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  if (!key || !certificate) throw std::runtime_error("cannot make a test key");
  // Version value 2 means an X.509 v3 certificate, the version that carries extensions such as the
  // alternative name below.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // The validity window starts an hour before now and ends 86400 seconds after it.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
  // The subject doubles as the issuer, and the certificate is signed with its own key below, which
  // makes it self-signed.
  X509_set_issuer_name(certificate, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  // The host also goes into a DNS subject alternative name, which TLS clients check host names
  // against.
  X509_EXTENSION* alternative = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, ("DNS:" + host).c_str());
  X509_add_ext(certificate, alternative, -1);
  X509_EXTENSION_free(alternative);
  X509_sign(certificate, key, EVP_sha256());
  TestCertificate made;
  made.certificatePem = pemOf([](BIO* bio, void* x) { return PEM_write_bio_X509(bio, static_cast<X509*>(x)); }, certificate);
  made.keyPem = pemOf(
      [](BIO* bio, void* k) {
        return PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr, nullptr);
      },
      key);
  // The OpenSSL objects are freed only after their PEM text has been copied into the strings.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return made;
}

class WikiTestServer::Impl {
public:
  Impl(Mode mode, const TestCertificate& certificate)
      : mode(mode), acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)),
        tls(asio::ssl::context::tls_server) {
    // The acceptor was bound to port 0, so the system chose a free port; it is read back here
    // before anything else.
    portNumber = acceptor.local_endpoint().port();
    // In Refused mode, closing the acceptor frees the port number, and neither the accept loop nor
    // the worker thread starts.
    if (mode == Mode::Refused) {
      acceptor.close();
      return;
    }
    if (mode == Mode::Tls) {
      tls.use_certificate_chain(asio::buffer(certificate.certificatePem));
      tls.use_private_key(asio::buffer(certificate.keyPem), asio::ssl::context::pem);
    }
    // The first accept is queued before the worker calls io.run(), so the context has pending work
    // and run() does not return at once.
    accept();
    worker = std::thread([this] { io.run(); });
  }

  // Stopping the context makes run() return on the worker, and joining it keeps handlers from
  // running while members are destroyed; the held connections close when `held` is destroyed
  // afterwards.
  ~Impl() {
    io.stop();
    if (worker.joinable()) worker.join();
  }

  void accept() {
    acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
      // A failed accept ends the loop, because only a successful one re-arms it at the end of this
      // handler.
      if (error) return;
      // The count rises as soon as a socket is accepted, before any TLS handshake, so connections
      // that fail the handshake still count.
      ++connectionCount;
      if (mode == Mode::Tls) {
        // Each handler captures the shared_ptr, which keeps the stream alive across the
        // asynchronous handshake, read and write after this handler returns.
        auto stream = std::make_shared<asio::ssl::stream<tcp::socket>>(std::move(socket), tls);
        stream->async_handshake(asio::ssl::stream_base::server, [this, stream](const boost::system::error_code& e) {
          if (!e) serve(stream);
        });
      } else {
        serve(std::make_shared<tcp::socket>(std::move(socket)));
      }
      accept();
    });
  }

  template <class Stream>
  void serve(std::shared_ptr<Stream> stream) {
    // The buffer is shared with the handler, because async_read_until keeps filling it after serve
    // returns.
    auto buffer = std::make_shared<std::string>();
    asio::async_read_until(*stream, asio::dynamic_buffer(*buffer), "\r\n\r\n",
                           [this, stream, buffer](const boost::system::error_code& error, std::size_t size) {
                             if (error) return;
                             // The size counts through the delimiter, so the recorded head ends
                             // with its blank line; anything read past it is dropped.
                             const std::string head = buffer->substr(0, size);
                             std::string reply;
                             {
                               // The lock is needed because the test thread reads `received` and
                               // writes `replies` through requests() and setReply().
                               std::lock_guard<std::mutex> hold(lock);
                               received.push_back(head);
                               const auto found = replies.find(titleOf(head));
                               // A head without "titles=" looks up the empty title, so it gets the
                               // 404 unless a reply was set for "".
                               reply = found != replies.end() ? found->second : "HTTP/1.0 404 Not Found\r\n\r\n";
                             }
                             // Hang mode still records the request, then parks the stream in
                             // `held`, which keeps it open with no reply until the server is
                             // destroyed.
                             if (mode == Mode::Hang) {
                               held.push_back(stream);
                               return;
                             }
                             answer(stream, reply);
                           });
  }

  // The plain socket is shut down both ways once the write completes, whether or not the write
  // succeeded; errors from the shutdown are ignored.
  void answer(std::shared_ptr<tcp::socket> socket, const std::string& reply) {
    auto text = std::make_shared<std::string>(reply);
    asio::async_write(*socket, asio::buffer(*text), [socket, text](const boost::system::error_code&, std::size_t) {
      boost::system::error_code ignored;
      socket->shutdown(tcp::socket::shutdown_both, ignored);
    });
  }

  void answer(std::shared_ptr<asio::ssl::stream<tcp::socket>> stream, const std::string& reply) {
    auto text = std::make_shared<std::string>(reply);
    // The TLS stream ends with an asynchronous TLS shutdown, and the empty handler only keeps the
    // stream alive until that shutdown finishes.
    asio::async_write(*stream, asio::buffer(*text), [stream, text](const boost::system::error_code&, std::size_t) {
      stream->async_shutdown([stream](const boost::system::error_code&) {});
    });
  }

  Mode mode;
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::ssl::context tls;
  unsigned short portNumber = 0;
  std::thread worker;
  std::vector<std::shared_ptr<void>> held;  // silent connections, kept open until the end
  mutable std::mutex lock;
  std::map<std::string, std::string> replies;  // by title
  std::vector<std::string> received;           // request heads, in order
  // This member is atomic because connections() reads it from the test thread without taking the
  // lock.
  std::atomic<int> connectionCount{0};
};

WikiTestServer::WikiTestServer(Mode mode, const TestCertificate& certificate)
    : impl(new Impl(mode, certificate)) {}

WikiTestServer::~WikiTestServer() = default;

std::string WikiTestServer::port() const { return std::to_string(impl->portNumber); }

void WikiTestServer::setReply(const std::string& title, const std::string& reply) {
  std::lock_guard<std::mutex> hold(impl->lock);
  impl->replies[title] = reply;
}

void WikiTestServer::setPage(const std::string& title, const std::string& wikiText) {
  setReply(title, "HTTP/1.0 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n\r\n" + pageXml(wikiText));
}

// Every page's title attribute is the fixed "t" whatever title was asked for. Only the wiki text
// varies, and it is escaped so that "<" or "&" inside it keep the XML well formed.
std::string WikiTestServer::pageXml(const std::string& wikiText) {
  return "<?xml version=\"1.0\"?>\n<api>\n<query><pages><page pageid=\"1\" ns=\"0\" title=\"t\">"
         "<revisions><rev xml:space=\"preserve\">" +
         xmlEscape(wikiText) + "</rev></revisions></page></pages></query>\n</api>\n";
}

std::vector<std::string> WikiTestServer::requests() const {
  std::lock_guard<std::mutex> hold(impl->lock);
  return impl->received;
}

int WikiTestServer::connections() const { return impl->connectionCount; }

}  // namespace rztest
