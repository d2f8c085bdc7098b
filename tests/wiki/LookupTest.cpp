// Look-ups against the loopback test server: the request on the wire, redirects, failures of the
// exchange, the one-entry cache, HTTPS verification, and what a look-up clears before it asks.
#include "WikiFixture.h"

#include "support/LogCapture.h"
#include "wiki/WKHttp.h"

#include <QDir>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using namespace RZ::Dialog;
using rztest::WikiTestServer;

namespace {

// A page with an infobox and two sentences: the look-up takes the name and kind from the infobox
// and splits the text after it into sentences.
const char* const PersonPage =
    "{{Infobox Personnalit\xC3\xA9 | nom = Zaviru Vazu }}\nZaviru Vazu est un po\xC3\xA8te. Il \xC3\xA9" "crit.";
// The start of every request target; the rewritten, percent-encoded title follows it.
const char* const Api = "/w/api.php?action=query&prop=revisions&rvprop=content&format=xml&titles=";

class Lookup : public rztest::WikiFixture {
protected:
  /// Asks the question in English with a fresh focus string.
  bool ask(WKParser& reader, const QString& question, const QString& language = "en") {
    // Cleared so that each assertion sees only what this look-up wrote.
    focus.clear();
    return reader.askWiki(question, language, &focus);
  }

  QString focus;
};

TEST_F(Lookup, RequestOnTheWireAndTheInfoboxAnswer) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Zaviru_Vazu", PersonPage);
  useServer(server);
  WKParser reader(shared, nullptr);
  EXPECT_TRUE(ask(reader, "Zaviru Vazu"));
  // The exact bytes on the wire: HTTP/1.0, a Host made of the language and the test domain, and
  // Connection: close.
  const std::vector<std::string> expected = {std::string("GET ") + Api +
                                             "Zaviru_Vazu HTTP/1.0\r\nHost: en.test.invalid\r\nAccept: */*\r\n"
                                             "Connection: close\r\n\r\n"};
  EXPECT_EQ(server.requests(), expected);
  // Stored values keep a trailing blank, and each sentence ends in a blank where its full stop
  // was; the infobox's kind lands in what and sets the focus to people.
  EXPECT_EQ(memory->text("Dialog/People/name"), "Zaviru Vazu ");
  EXPECT_EQ(memory->text("Dialog/People/what"), "Personnalit\xC3\xA9");
  EXPECT_EQ(focus, "people");
  EXPECT_EQ(*reader.getSentences(), QStringList({QString::fromUtf8("Zaviru Vazu est un poète "), QString::fromUtf8("Il écrit ")}));
}

TEST_F(Lookup, TitlesArePercentEncodedAfterTheirRewriting) {
  const std::pair<const char*, const char*> cases[] = {
      {"Zaviru Vazu", "Zaviru_Vazu"},
      {"Jean de l'Arc", "Jean_de_Arc"},
      {"d'Artagnan", "Artagnan"},
      {"\xC3\x89mile Zola", "%C3%89mile_Zola"},
      {"a&rvprop=x#y?z", "a%26rvprop%3Dx%23y%3Fz"},
      {"AC/DC 100%", "AC%2FDC_100%25"},
      {"x~y.z-w_v", "x~y.z-w_v"},
      {"O'Neil \"Q\"", "O%27Neil_%22Q%22"},
  };
  // Blanks become underscores and the elisions l' and d' are dropped before encoding, while in
  // O'Neil the apostrophe stays as %27; bytes outside the unreserved set (letters, digits, ~ . -
  // _) are percent-encoded, so & = # ? / % cannot cut the title short.
  for (const auto& c : cases)
    EXPECT_EQ(WKParser::requestTarget(QString::fromUtf8(c.first), "/w/api.php").toStdString(), std::string(Api) + c.second);
  // A title with any control character gets an empty target.
  for (const char* bad : {"a\r\nHost: evil", "a\nb", "tab\there", "nul\x01"})
    EXPECT_EQ(WKParser::requestTarget(bad, "/w/api.php"), "") << bad;
}

TEST_F(Lookup, TitleWithLineBreaksIsRefusedWithoutAConnection) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  useServer(server);
  rztest::LogCapture log;
  WKParser reader(shared, nullptr);
  // Refused before any connection is made, with a log.
  EXPECT_FALSE(ask(reader, "Zaviru\r\nX-Injected: 1"));
  EXPECT_EQ(server.connections(), 0);
  EXPECT_TRUE(log.contains("Refused a title with control characters"));
}

TEST_F(Lookup, RedirectsAreFollowed) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Vazu", "#REDIRECTION [[Zaviru Vazu]]");
  server.setPage("Zv", "  #redirect [[Vazu]] other text");
  server.setPage("Zaviru_Vazu", PersonPage);
  useServer(server);
  WKParser reader(shared, nullptr);
  // Zv leads to Vazu and then to the person page: three requests; the mark is found in any case
  // after leading blanks, and REDIRECTION counts too.
  EXPECT_TRUE(ask(reader, "Zv"));
  ASSERT_EQ(server.requests().size(), 3u);
  EXPECT_NE(server.requests()[2].find("titles=Zaviru_Vazu "), std::string::npos);
  EXPECT_EQ(memory->text("Dialog/People/name"), "Zaviru Vazu ");
}

TEST_F(Lookup, OnlyAPageThatBeginsWithTheMarkIsARedirect) {
  const std::pair<const char*, const char*> cases[] = {
      {"#REDIRECT [[Paris]]", "Paris"},
      {"#Redirection [[ Lyon ]]\n[[Autre]]", "Lyon"},
      {"#REDIRECT sans cible", ""},
      {"#REDIRECT [[ ]]", ""},
      {"#REDIRECT [[non ferm\xC3\xA9", ""},
      {"Le mot REDIRECT dans [[Paris]]", ""},
      {"Voir #redirect [[Paris]]", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WKParser::redirectTarget(QString::fromUtf8(c.first)).toStdString(), c.second) << c.first;
}

TEST_F(Lookup, RedirectLoopsAndLongChainsEndFalseWithinTheBound) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("A", "#REDIRECT [[B]]");
  server.setPage("B", "#REDIRECT [[A]]");
  for (int i = 0; i < 10; ++i) server.setPage("P" + std::to_string(i), "#REDIRECT [[P" + std::to_string(i + 1) + "]]");
  server.setPage("Empty", "#REDIRECT nowhere");
  useServer(server);
  WKParser reader(shared, nullptr);
  // A to B to A stops after two requests without asking for A again.
  EXPECT_FALSE(ask(reader, "A"));
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_FALSE(ask(reader, "P0"));
  // The chain P0 to P10 is longer than the bound: P0 plus MaxRedirects followed redirects, then
  // false; a redirect without a target ends after its one request.
  EXPECT_EQ(server.requests().size(), 2u + 1 + WKParser::MaxRedirects);
  EXPECT_FALSE(ask(reader, "Empty"));
  EXPECT_EQ(server.requests().size(), 3u + 1 + WKParser::MaxRedirects);
}

TEST_F(Lookup, FailedRepliesAnswerFalseWithTheirLog) {
  struct Case {
    const char* reply;
    const char* log;
  };
  const Case cases[] = {
      {"HTTP/1.1 404 Not Found\r\n\r\n", "Response returned with status code 404"},
      {"SPDY/9 200 OK\r\n\r\n<api/>", "Invalid response"},
      {"HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n", "Invalid response"},
      {"HTTP/1.0 200 OK\r\n\r\nnot xml <", "Cannot read xml"},
  };
  // A non-200 status, a line that is no HTTP status line, a head that never reaches its empty
  // line, and a body that is not XML each end false with their own log.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    WikiTestServer server(WikiTestServer::Mode::Reply);
    server.setReply("Page", c.reply);
    useServer(server);
    rztest::LogCapture log;
    WKParser reader(shared, nullptr);
    EXPECT_FALSE(ask(reader, "Page"));
    EXPECT_TRUE(log.contains(c.log));
  }
}

// A status code is exactly three ASCII digits after "HTTP/" and its version and one blank, and is
// followed by a blank or the line's end (the line end itself is taken off before).
TEST(StatusLine, TheCodeIsThreeDigitsEndedByABlankOrTheLineEnd) {
  struct Case {
    std::string line;
    int code;  // -1: no status line
  };
  // -4294967096 and 4294967496 each differ from 200 by 2^32 = 4294967296, so read into 32 bits
  // either would give 200; a NUL after the digits must not pass for the line's end.
  const Case cases[] = {
      {"HTTP/1.0 200 OK", 200},
      {"HTTP/1.1 200", 200},
      {"HTTP/1.1 404 Not Found", 404},
      {"HTTP/1.0 999 Whatever", 999},
      {"HTTP/1.0 000 Zero", 0},
      {"HTTP/1.0 200 ", 200},
      {"HTTP/1.0 -4294967096 OK", -1},
      {"HTTP/1.0 4294967496 OK", -1},
      {std::string("HTTP/1.0 200\0", 13), -1},
      {std::string("HTTP/1.0 20\0", 12), -1},
      {"HTTP/1.0 2000 OK", -1},
      {"HTTP/1.0 0200 OK", -1},
      {"HTTP/1.0 20 OK", -1},
      {"HTTP/1.0 +200 OK", -1},
      {"HTTP/1.0 200OK", -1},
      {"HTTP/1.0 200\tOK", -1},
      {"HTTP/1.0 2e2 OK", -1},
      {"HTTP/1.0 0x1 OK", -1},
      {"HTTP/1.0  200 OK", -1},
      {"HTTP/1.0\t200 OK", -1},
      {" HTTP/1.0 200 OK", -1},
      {"HTTP/1.0\t200 404 OK", -1},
      {"HTTP/ 200 OK", -1},
      {"HTTP/1.0x 200 OK", -1},
      {"HTTP/1.0", -1},
      {"HTTP/1.0 ", -1},
      {"http/1.0 200 OK", -1},
      {"SPDY/9 200 OK", -1},
      {"HTTP/1.0 \xD9\xA2\xD9\xA0\xD9\xA0 OK", -1},  // Arabic-Indic digits are no ASCII digits
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    EXPECT_EQ(WKHttp::statusCode(c.line), c.code);
  }
}

// A code that only reads as 200 when taken loosely is refused on the wire too.
TEST_F(Lookup, AStatusLineWithALooseCodeIsAnInvalidResponse) {
  for (const std::string& status : {std::string("HTTP/1.0 -4294967096 OK"), std::string("HTTP/1.0 200\0", 13)}) {
    SCOPED_TRACE(testing::PrintToString(status));
    WikiTestServer server(WikiTestServer::Mode::Reply);
    // The reply carries a valid page, so the status line alone causes the false answer.
    server.setReply("Zaviru_Vazu", status + "\r\n\r\n" + WikiTestServer::pageXml(PersonPage));
    useServer(server);
    rztest::LogCapture log;
    WKParser reader(shared, nullptr);
    EXPECT_FALSE(ask(reader, "Zaviru Vazu"));
    EXPECT_TRUE(log.contains("Invalid response"));
  }
}

/// A 200 reply whose head (status line, headers and the empty line) is `size` bytes long, made of
/// header lines of 1,007 bytes and one shorter last header, followed by the page's XML.
std::string replyWithHeadOf(std::size_t size) {
  const std::string status = "HTTP/1.0 200 OK\r\n";
  const std::string filler = "X-Filler: " + std::string(995, 'a') + "\r\n";
  std::string head = status;
  while (head.size() + filler.size() + 2 <= size) head += filler;
  head += "X-Last: " + std::string(size - head.size() - 12, 'b') + "\r\n\r\n";
  EXPECT_EQ(head.size(), size);
  return head + WikiTestServer::pageXml(PersonPage);
}

TEST_F(Lookup, TheHeadIsBoundAsAWhole) {
  struct Case {
    std::string reply;
    bool accepted;
  };
  const std::string oneLongLine = "HTTP/1.0 200 OK\r\nX-Long: " + std::string(WKHttp::HeaderLimit, 'c') + "\r\n\r\n";
  // HeaderLimit bytes are accepted and one more refused; the limit holds for the head as a whole,
  // in many ordinary lines or in one long one.
  const Case cases[] = {{replyWithHeadOf(60000), true},
                        {replyWithHeadOf(WKHttp::HeaderLimit), true},
                        {replyWithHeadOf(WKHttp::HeaderLimit + 1), false},
                        {replyWithHeadOf(201400), false},  // 200 lines of 1,007 bytes
                        {oneLongLine + WikiTestServer::pageXml(PersonPage), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.size());
    WikiTestServer server(WikiTestServer::Mode::Reply);
    server.setReply("Zaviru_Vazu", c.reply);
    useServer(server);
    rztest::LogCapture log;
    WKParser reader(shared, nullptr);
    EXPECT_EQ(ask(reader, "Zaviru Vazu"), c.accepted);
    // The log naming 65536 is expected for exactly the refused replies.
    EXPECT_EQ(log.contains("Reply head longer than 65536 bytes"), !c.accepted);
  }
}

TEST_F(Lookup, MissingPageAnswersFalse) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setReply("Nope", "HTTP/1.0 200 OK\r\n\r\n<api><query><pages><page missing=\"\"/></pages></query></api>");
  useServer(server);
  WKParser reader(shared, nullptr);
  // A missing page answers false after one connection, with no retry.
  EXPECT_FALSE(ask(reader, "Nope"));
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(Lookup, HeadersEndAtTheFirstEmptyLineAndTheBodyKeepsItsLineBreaks) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setReply("Lines", "HTTP/1.0 200 OK\r\nLink: <https://x.test/>; rel=a\r\n\r\n" +
                               WikiTestServer::pageXml("Zaviru\nVazu."));
  useServer(server);
  WKParser reader(shared, nullptr);
  ask(reader, "Lines");
  // The head ends at the first empty line, and the line break inside the body's text becomes a
  // blank inside one sentence.
  EXPECT_EQ(*reader.getSentences(), QStringList({"Zaviru Vazu "}));
}

TEST_F(Lookup, DeeplyNestedRepliesAnswerFalseBeforeTheXmlIsRead) {
  // 30,000 balanced levels, and a run of <a> longer than BodyLimit that never closes, are both
  // expected to end with the depth log.
  std::string opens, closes;
  for (int i = 0; i < 30000; ++i) {
    opens += "<a>";
    closes += "</a>";
  }
  std::string endless = "<api>";  // opens elements until the body is cut
  while (endless.size() <= WKHttp::BodyLimit) endless += "<a>";
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n";
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setReply("Nested", head + "<api>" + opens + closes + "</api>");
  server.setReply("Endless", head + endless);
  useServer(server);
  WKParser reader(shared, nullptr);
  for (const char* title : {"Nested", "Endless"}) {
    rztest::LogCapture log;
    EXPECT_FALSE(ask(reader, title)) << title;
    EXPECT_TRUE(log.contains("Reply nested deeper than 256 levels")) << title;
  }
}

TEST_F(Lookup, SilentServerEndsFalseAfterTheExpiry) {
  WikiTestServer server(WikiTestServer::Mode::Hang);
  // The server takes the one connection and sends nothing; the look-up must end on its own well
  // within 5 seconds and log as a failed connection.
  useServer(server, false, 200);
  rztest::LogCapture log;
  WKParser reader(shared, nullptr);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ask(reader, "Zaviru Vazu"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(server.connections(), 1);
  EXPECT_TRUE(log.contains(": unable to connect to en.test.invalid"));
}

/// A name resolver for the look-ups of a test: every name answers the server's loopback address,
/// but a look-up of `hanging` first blocks until `release` (a minute at the most). It counts what
/// it is asked; its state outlives the test, as a thread left resolving may.
class HangingResolver {
public:
  // The port comes from the server's port text; released is a shared_future, so every waiting
  // resolution sees the one release.
  HangingResolver(const WikiTestServer& server, const std::string& hanging) : state(std::make_shared<State>()) {
    state->port = static_cast<unsigned short>(std::stoi(server.port()));
    state->hanging = hanging;
    state->released = state->release.get_future().share();
  }

  WKEndpoint::Resolver resolver() const {
    // The lambda holds its own copy of the shared_ptr, so State stays alive while a resolution
    // thread is still inside it.
    const std::shared_ptr<State> shared = state;
    return [shared](const std::string& name, const std::string& service, boost::system::error_code&) {
      {
        std::lock_guard<std::mutex> hold(shared->lock);
        // Recorded under the lock since resolutions run on other threads.
        shared->asked.push_back(name + ':' + service);
      }
      ++shared->running;
      // Only the hanging name waits, up to one minute; then every name answers loopback at the
      // server's port.
      if (name == shared->hanging) shared->released.wait_for(std::chrono::minutes(1));
      --shared->running;
      ++shared->answered;
      return std::vector<boost::asio::ip::tcp::endpoint>{{boost::asio::ip::address_v4::loopback(), shared->port}};
    };
  }

  void release() { state->release.set_value(); }
  /// The names asked, each with its service after a colon, in order.
  std::vector<std::string> asked() const {
    std::lock_guard<std::mutex> hold(state->lock);
    return state->asked;
  }
  /// Resolutions under way now.
  int running() const { return state->running; }
  /// Resolutions that have answered.
  int answered() const { return state->answered; }

private:
  struct State {
    unsigned short port = 0;
    std::string hanging;
    std::promise<void> release;
    std::shared_future<void> released;
    mutable std::mutex lock;         // guards `asked`
    std::vector<std::string> asked;  // as asked()
    std::atomic<int> running{0};
    std::atomic<int> answered{0};
  };
  std::shared_ptr<State> state;  // shared with the resolver it makes
};

TEST_F(Lookup, NamesAreResolvedWithinTheExpiry) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Zaviru_Vazu", PersonPage);
  useServer(server);
  HangingResolver resolver(server, "slow.invalid");
  WKEndpoint endpoint = WKEndpoint::current();
  endpoint.resolver = resolver.resolver();
  // With the address empty, the host name is expected to go through the resolver, with the port as
  // its service.
  endpoint.address = "";
  endpoint.domain = "test.invalid";
  WKEndpoint::set(endpoint);
  WKParser reader(shared, nullptr);
  EXPECT_TRUE(ask(reader, "Zaviru Vazu"));
  EXPECT_EQ(resolver.asked(), std::vector<std::string>({"en.test.invalid:" + server.port()}));

  endpoint.domain = "invalid";
  endpoint.expiryMilliseconds = 200;
  WKEndpoint::set(endpoint);
  rztest::LogCapture log;
  // Language slow with domain invalid gives slow.invalid, the hanging name; with a 200 ms expiry
  // the look-up answers false while its resolution still runs.
  EXPECT_FALSE(ask(reader, "Zaviru Vazu", "slow"));
  EXPECT_EQ(resolver.answered(), 1);  // the resolver still hangs: the look-up did not wait for it
  EXPECT_TRUE(log.contains("unable to connect to slow.invalid"));
  EXPECT_EQ(server.connections(), 1);
  // Ends the hanging resolution so that its thread does not wait the full minute.
  resolver.release();
}

TEST_F(Lookup, OneResolutionOfANameRunsAtATimeAndItsAnswerReachesEveryLookUpWaitingOnIt) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Zaviru_Vazu", PersonPage);
  useServer(server);
  HangingResolver resolver(server, "hang.test.invalid");
  WKEndpoint endpoint = WKEndpoint::current();
  endpoint.address = "";
  endpoint.expiryMilliseconds = 50;
  endpoint.resolver = resolver.resolver();
  const std::string target = WKParser::requestTarget("Zaviru Vazu", "/w/api.php").toStdString();
  std::string body;

  // Each look-up gives up at its own expiry; the later ones wait on the first one's resolution.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(WKHttp(endpoint).get("hang.test.invalid", target, body));
  // Ten look-ups of one name start only one resolution, which is still running.
  EXPECT_EQ(resolver.asked().size(), 1u);
  EXPECT_EQ(resolver.running(), 1);

  // Another name is resolved on its own.
  EXPECT_TRUE(WKHttp(endpoint).get("other.test.invalid", target, body));
  // The other name adds one resolution of its own.
  EXPECT_EQ(resolver.asked().size(), 2u);

  // A look-up with a longer expiry waits on the hanging resolution and gets its answer.
  rztest::LogCapture log;
  endpoint.expiryMilliseconds = 60000;
  // endpoint and target are copied into the task, which runs on its own thread.
  auto waiter = std::async(std::launch::async, [endpoint, target]() {
    std::string reply;
    return WKHttp(endpoint).get("hang.test.invalid", target, reply) && reply.find("Zaviru") != std::string::npos;
  });
  const std::string joined = "Waiting for the resolution of hang.test.invalid already running";
  // Polls up to 6000 × 10 ms = 60 s for the log showing that the waiter joined the running
  // resolution, and only then releases it.
  for (int i = 0; i < 6000 && !log.contains(joined); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(log.contains(joined));
  resolver.release();
  EXPECT_TRUE(waiter.get());
  // Still two: the waiter used the hanging resolution's answer instead of starting its own.
  EXPECT_EQ(resolver.asked().size(), 2u);
  EXPECT_EQ(resolver.running(), 0);

  // A finished resolution is not kept: the name is resolved again.
  EXPECT_TRUE(WKHttp(endpoint).get("hang.test.invalid", target, body));
  EXPECT_EQ(resolver.asked().size(), 3u);
}

TEST_F(Lookup, RefusedConnectionEndsFalse) {
  WikiTestServer server(WikiTestServer::Mode::Refused);
  useServer(server);
  rztest::LogCapture log;
  WKParser reader(shared, nullptr);
  EXPECT_FALSE(ask(reader, "Zaviru Vazu"));
  EXPECT_TRUE(log.contains("unable to connect to en.test.invalid"));
}

TEST_F(Lookup, CompletedLookUpsAreCachedByQuestionAndLanguage) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Zaviru_Vazu", PersonPage);
  useServer(server);
  WKParser reader(shared, nullptr);
  EXPECT_TRUE(ask(reader, "Zaviru Vazu"));
  // The same question in the same language is served from the cache: no second connection, and the
  // sentence count stays 2 instead of growing.
  EXPECT_TRUE(ask(reader, "Zaviru Vazu"));
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(reader.getSentences()->size(), 2);
  // Another language is another cache key and another host.
  EXPECT_TRUE(ask(reader, "Zaviru Vazu", "fr"));
  EXPECT_EQ(server.connections(), 2);
  EXPECT_NE(server.requests()[1].find("Host: fr.test.invalid\r\n"), std::string::npos);

  // An empty question asks nothing.
  EXPECT_FALSE(ask(reader, ""));
  EXPECT_EQ(server.connections(), 2);

  // A failed exchange is not remembered: the same question is asked again.
  EXPECT_FALSE(ask(reader, "Absent"));
  EXPECT_FALSE(ask(reader, "Absent"));
  // Each failed ask connects again: 2 + 2 = 4.
  EXPECT_EQ(server.connections(), 4);
}

TEST_F(Lookup, BlankQuestionsAskNothingAndForgetTheLastPage) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Zaviru_Vazu", PersonPage);
  useServer(server);
  WKParser reader(shared, nullptr);
  struct Case {
    const char* question;
    bool answers;
    int sentences;
    int connections;
  };
  // A blank question answers false, empties the sentences and asks nothing; the same question
  // asked afterwards connects again, so the blank dropped the cached page.
  const Case cases[] = {{"Zaviru Vazu", true, 2, 1}, {" ", false, 0, 1}, {"", false, 0, 1},
                        {" \t ", false, 0, 1}, {"Zaviru Vazu", true, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(ask(reader, c.question), c.answers);
    EXPECT_EQ(reader.getSentences()->size(), c.sentences);
    EXPECT_EQ(server.connections(), c.connections);
    EXPECT_EQ(memory->text("Dialog/People/name"), "Zaviru Vazu ");  // a blank question clears nothing
  }
}

TEST_F(Lookup, HttpsNeedsATrustedCertificateNamingTheHost) {
  const rztest::TestCertificate good = rztest::TestCertificate::make("en.test.invalid");
  const rztest::TestCertificate otherName = rztest::TestCertificate::make("other.test.invalid");
  struct Case {
    const rztest::TestCertificate& presented;
    const rztest::TestCertificate* trusted;
    bool answers;
  };
  // Only a trusted certificate naming the host lets a request through; without a trust file, or
  // with a trusted certificate for another name, no request arrives.
  const Case cases[] = {{good, &good, true}, {good, nullptr, false}, {otherName, &otherName, false}};
  for (const Case& c : cases) {
    WikiTestServer server(WikiTestServer::Mode::Tls, c.presented);
    server.setPage("Zaviru_Vazu", PersonPage);
    useServer(server, true);
    WKEndpoint endpoint = WKEndpoint::current();
    // dir.write answers the path of the written file, which becomes the trust file.
    if (c.trusted) endpoint.trustFile = QString::fromStdString(dir.write("trust.pem", c.trusted->certificatePem));
    WKEndpoint::set(endpoint);
    rztest::LogCapture log;
    WKParser reader(shared, nullptr);
    EXPECT_EQ(ask(reader, "Zaviru Vazu"), c.answers);
    EXPECT_EQ(server.requests().size(), c.answers ? 1u : 0u);
    if (!c.answers) {
      EXPECT_TRUE(log.contains("unable to connect to en.test.invalid"));
    }
  }
}

TEST_F(Lookup, ALookUpClearsExactlyTheKeysAWalkWrites) {
  // All seven keys start as old.
  for (const char* key : {"Dialog/People/name", "Dialog/People/job", "Dialog/People/mayor", "Dialog/People/what",
                          "Dialog/People/info", "Dialog/People/other", "Dialog/Other"})
    put(key, "old");
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Plain", "Rien. Encore.");
  useServer(server);
  WKParser reader(shared, nullptr);
  EXPECT_FALSE(ask(reader, "Plain"));
  // A look-up that finds nothing still clears these five; the other keys under People and Dialog
  // keep their values, and no $-prefixed key is made.
  for (const char* key : {"Dialog/People/name", "Dialog/People/job", "Dialog/People/mayor", "Dialog/People/what",
                          "Dialog/People/info"})
    EXPECT_EQ(memory->text(key), "") << key;
  EXPECT_EQ(memory->text("Dialog/People/other"), "old");
  EXPECT_EQ(memory->text("Dialog/Other"), "old");
  EXPECT_FALSE(memory->has("$Dialog/People/what"));
}

TEST_F(Lookup, WithoutADataManagerEachLookUpStartsAFreshSentenceListAndMap) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Zaviru_Vazu", PersonPage);
  server.setPage("Plain", "Trois.");
  useServer(server);
  QMap<QString, QString> results;
  // Without a data manager the results go into the given map.
  WKParser reader(nullptr, &results);
  EXPECT_TRUE(ask(reader, "Zaviru Vazu"));
  EXPECT_EQ(reader.getSentences()->size(), 2);
  // The value in the map has no trailing blank.
  EXPECT_EQ(results.value("Dialog/People/name"), "Zaviru Vazu");
  // The next look-up empties the map and starts a new sentence list.
  EXPECT_FALSE(ask(reader, "Plain"));
  EXPECT_EQ(*reader.getSentences(), QStringList({"Trois "}));
  EXPECT_TRUE(results.isEmpty());
}

TEST_F(Lookup, UtterancesAndPageTextsAreLoggedOnlyAsPersonalData) {
  WikiTestServer server(WikiTestServer::Mode::Reply);
  server.setPage("Vazu", "#REDIRECT [[Zaviru Vazu]]");
  server.setPage("Zaviru_Vazu", std::string(PersonPage) + " (Zaviru)");
  useServer(server);
  rztest::LogCapture log;
  WKParser reader(shared, nullptr);
  EXPECT_TRUE(ask(reader, "Vazu"));
  int personal = 0;
  // Each record that mentions the name or "Dropped" must be in a category ending in .personalData,
  // and at least three such records are expected across the redirect and the page.
  for (const ku::log::Record& record : log.records()) {
    const bool isPersonal = QString::fromStdString(record.category).endsWith(".personalData");
    personal += isPersonal;
    if (record.text.find("Vazu") != std::string::npos || record.text.find("Dropped") != std::string::npos) {
      EXPECT_TRUE(isPersonal) << record.category << ": " << record.text;
    }

  }
  EXPECT_GE(personal, 3);
}

}  // namespace
