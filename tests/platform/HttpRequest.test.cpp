/*
 * Checks HttpRequest against a local test server that answers every request with one scripted
 * reply, optionally written in small pieces, and records the raw requests it receives. Each
 * exchange attaches status, data and error handlers and then calls send, which runs the whole
 * exchange before returning. The ordered handler calls form the Outcome a test compares. The cases
 * cover reading replies, size limits, how a request is written, refusal of unsafe headers and
 * URLs, timeouts, certificate and host checks, plain HTTP and cancellation.
 */
#include "platform/net/HttpRequest.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/TlsTestServer.hpp"

namespace aster {
namespace {

using test::ClosedPort;
using test::TlsTestServer;

/// Everything the handlers reported for one exchange, in order.
struct Outcome {
    std::vector<std::string> events;  // "status 200", "data <body>", "error <message>"
};

// Trusts the test server's own certificate by passing it as caPem, with a 10 s connect and a 20 s
// total timeout.
HttpOptions trusting(const TlsTestServer& server) {
    HttpOptions options;
    options.caPem = server.certificatePem();
    options.connectTimeoutMs = 10000;
    options.totalTimeoutMs = 20000;
    return options;
}

Outcome exchange(HttpRequest& request, bool post) {
    Outcome outcome;
    // Each handler appends to outcome by reference; the returned Outcome holds only what send
    // reported before it returned.
    request.onStatus([&](int status) { outcome.events.push_back("status " + std::to_string(status)); });
    request.onData([&](const std::string& data) { outcome.events.push_back("data " + data); });
    request.onError([&](const std::string& message) { outcome.events.push_back("error " + message); });
    request.send(post);
    return outcome;
}

/// `piece`: the server writes the reply in pieces of that many bytes (0: whole).
Outcome fetch(const std::string& reply, HttpOptions adjust(HttpOptions) = nullptr, std::size_t piece = 0) {
    // The server gives the same reply to any request; adjust, when given, rewrites the trusting
    // options before the request is built.
    TlsTestServer server([&](const std::string&) { return reply; });
    server.writeInPiecesOf(piece);
    HttpOptions options = trusting(server);
    if (adjust != nullptr) options = adjust(options);
    HttpRequest request(server.url("/board"), options);
    return exchange(request, false);
}

const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

/// A chunked 200 reply carrying `body` in chunks of `size` bytes.
std::string chunked(const std::string& body, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = kChunkedHead;
    for (std::size_t at = 0; at < body.size(); at += size) {
        const std::string piece = body.substr(at, size);
        std::string length;
        // Writes the piece length in lowercase hex without leading zeros, most significant digit
        // first: 26 inserts a, then 1 in front of it, giving 1a.
        for (std::size_t n = piece.size(); n > 0; n /= 16) length.insert(length.begin(), kHex[n % 16]);
        out += length + "\r\n" + piece + "\r\n";
    }
    // The zero-size chunk and the empty line close the body; an empty body yields only these after
    // the head.
    return out + "0\r\n\r\n";
}

struct ReplyCase {
    const char* name;
    std::string reply;
    std::vector<std::string> events;
};

// Errors in the head (status line, headers, Content-Length, transfer coding) come without a status
// call, while errors in the body follow the status. A status outside 2xx is reported and then
// becomes an error with no data. A 100 Continue head before the real one is skipped, a 302 is not
// followed, and a reply without a length reads to the close.
std::vector<ReplyCase> replyCases() {
    return {
        {"length body", TlsTestServer::reply(200, "hello"), {"status 200", "data hello"}},
        {"empty body", TlsTestServer::reply(200, ""), {"status 200", "data "}},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n6\r\n world\r\n0\r\nT: v\r\n\r\n",
         {"status 200", "data hello world"}},
        {"body to the close", "HTTP/1.0 200 OK\r\n\r\nuntil the end", {"status 200", "data until the end"}},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", {"status 204", "data "}},
        {"redirect not followed", TlsTestServer::reply(302, "moved", "Location: /elsewhere\r\n"), {"status 302", "data moved"}},
        {"interim response skipped", "HTTP/1.1 100 Continue\r\n\r\n" + TlsTestServer::reply(201, "made"),
         {"status 201", "data made"}},
        {"status without reason", "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok", {"status 200", "data ok"}},
        {"not found", TlsTestServer::reply(404, "nope"), {"status 404", "error HTTP status 404"}},
        {"server error", TlsTestServer::reply(500, ""), {"status 500", "error HTTP status 500"}},
        {"status below 200", "HTTP/1.1 101 Switching\r\n\r\n", {"status 101", "error HTTP status 101"}},
        {"bad status line", "HTTX/1.1 200 OK\r\n\r\n", {"error Malformed response: bad status line"}},
        {"status not three digits", "HTTP/1.1 20 OK\r\n\r\n", {"error Malformed response: bad status line"}},
        {"header without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", {"error Malformed response: bad header line"}},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", {"error Malformed response: bad Content-Length"}},
        {"lengths disagree", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         {"error Malformed response: bad Content-Length"}},
        {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", {"status 200", "error Malformed response: body cut short"}},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", {"status 200", "error Malformed response: bad chunk size"}},
        {"chunk without its end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
         {"status 200", "error Malformed response: bad chunk end"}},
        {"unknown transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", {"error Unsupported transfer encoding: gzip"}},
        {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-", {"error Malformed response: connection closed in the headers"}},
        {"nothing at all", "", {"error Malformed response: connection closed in the headers"}},
        {"closed in a chunk line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6", {"status 200", "error Malformed response: body cut short"}},
    };
}

TEST(HttpRequest, ReportsEachReplyThroughTheHandlersItCallsFor) {
    for (const ReplyCase& c : replyCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fetch(c.reply).events, c.events);
    }
}

// Writing each reply one byte at a time must give the same events, so parsing must not depend on
// where reads split.
TEST(HttpRequest, AReplyArrivingByteByByteReadsAsAWholeOne) {
    for (const ReplyCase& c : replyCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fetch(c.reply, nullptr, 1).events, c.events);
    }
}

TEST(HttpRequest, RefusesBodiesAndHeadersBeyondItsLimits) {
    const auto small = [](HttpOptions o) {
        o.maxBodyBytes = 8;
        o.maxHeaderBytes = 64;
        return o;
    };
    // A declared length over 8 fails before any status; bodies found too long while reading fail
    // after it. Three 25-byte Continue heads already pass 64, so interim heads add up. Long chunk
    // extensions and trailers are refused with a framing error rather than a header error.
    const ReplyCase cases[] = {
        {"declared length", TlsTestServer::reply(200, "123456789"), {"error Response body too large"}},
        {"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n12345\r\n5\r\n67890\r\n0\r\n\r\n",
         {"status 200", "error Response body too large"}},
        {"huge chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffff\r\n", {"status 200", "error Response body too large"}},
        {"to the close", "HTTP/1.1 200 OK\r\n\r\n123456789", {"status 200", "error Response body too large"}},
        {"headers", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(100, 'a') + "\r\n\r\n", {"error Response headers too large"}},
        {"at the limit", TlsTestServer::reply(200, "12345678"), {"status 200", "data 12345678"}},
        // Chunk lines are framing, not headers: together with the head they pass the header limit.
        {"one-byte chunks at the limit", chunked("12345678", 1), {"status 200", "data 12345678"}},
        {"interim responses without end", repeated("HTTP/1.1 100 Continue\r\n\r\n", 3) + TlsTestServer::reply(200, "x"),
         {"error Response headers too large"}},
        {"chunk extensions beyond the framing", kChunkedHead + repeated("1;" + std::string(40, 'e') + "\r\nx\r\n", 3) + "0\r\n\r\n",
         {"status 200", "error Response chunk framing too large"}},
        {"a chunk line longer than a header", kChunkedHead + "1;" + std::string(70, 'e') + "\r\nx\r\n0\r\n\r\n",
         {"status 200", "error Response chunk framing too large"}},
        {"trailers without end", kChunkedHead + "1\r\nx\r\n0\r\n" + repeated("T: " + std::string(30, 't') + "\r\n", 4) + "\r\n",
         {"status 200", "error Response chunk framing too large"}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fetch(c.reply, small).events, c.events);
    }
}

TEST(HttpRequest, AValidReplyOfTwentyThousandSmallChunksIsReadWhole) {
    // A 78 KB board in 4-byte chunks, each line arriving cut across the reads, with the default
    // limits: 20,000 chunk lines must not count as headers.
    std::string board = "[";
    // Entries stay under 40 characters, so stopping before 79,960 leaves room for the closing
    // bracket; resize then pads with spaces to exactly 80,000, which is 20,000 four-byte chunks.
    for (int i = 0; board.size() < 80000 - 40; ++i) board += (i > 0 ? "," : "") + std::string(R"({"name":"p)") + std::to_string(i) + R"(","value":)" + std::to_string(i) + "}";
    board += "]";
    board.resize(80000, ' ');
    // The server writes in 7-byte pieces, which never line up with the 9-byte chunk records, so
    // lines are cut across reads.
    const Outcome outcome = fetch(chunked(board, 4), nullptr, 7);
    ASSERT_EQ(outcome.events.size(), 2u);
    EXPECT_EQ(outcome.events[0], "status 200");
    // Compared with EXPECT_TRUE so a failure prints only the first 200 characters rather than the
    // whole board.
    EXPECT_TRUE(outcome.events[1] == "data " + board) << outcome.events[1].substr(0, 200);
}

TEST(HttpRequest, WritesTheRequestWithEncodedParametersHeadersAndBody) {
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, ""); });
    HttpRequest request(server.url("/tibbo?x=1#frag"), trusting(server));
    request.addParameter("from", "2023-09-01 00:00:30");
    request.addParameter("a&b", "ä/=");
    request.addHeader("Content-Type", "application/json");
    request.setPostData("{\"v\":1}");
    exchange(request, true);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The fragment is dropped and the parameters follow the URL's own query after &,
    // percent-encoded: space as %20, : as %3A, & as %26, ä as its UTF-8 bytes %C3%A4, / as %2F and
    // = as %3D. Host comes first, the added headers next, then Content-Length for the 7-byte body
    // and Connection: close.
    const std::string expected = "POST /tibbo?x=1&from=2023-09-01%2000%3A00%3A30&a%26b=%C3%A4%2F%3D HTTP/1.1\r\n"
                                 "Host: localhost:" + std::to_string(server.port()) + "\r\n"
                                 "Content-Type: application/json\r\n"
                                 "Content-Length: 7\r\n"
                                 "Connection: close\r\n\r\n"
                                 "{\"v\":1}";
    EXPECT_EQ(requests[0], expected);
}

TEST(HttpRequest, AGetWithoutHeadersOrParametersCarriesOnlyItsOwnFraming) {
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, ""); });
    HttpRequest request(server.url("/tibbo/token"), trusting(server));
    exchange(request, false);
    ASSERT_EQ(server.requests().size(), 1u);
    // A GET without a body carries no Content-Length.
    EXPECT_EQ(server.requests()[0], "GET /tibbo/token HTTP/1.1\r\nHost: localhost:" + std::to_string(server.port()) +
                                        "\r\nConnection: close\r\n\r\n");
}

TEST(HttpRequest, RefusesUnsafeHeadersWithoutSendingAnything) {
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, ""); });
    // Refused: CR, LF or NUL in a value; CR, LF or a space in a name; an empty name; and the
    // Content-Length and Host names the request writes itself.
    const std::pair<std::string, std::string> headers[] = {
        {"X-Evil", "a\r\nHost: other"}, {"X-Evil", "a\nb"}, {"X-Evil", std::string("a\0b", 3)},
        {"X\r\nEvil", "a"}, {"X Evil", "a"}, {"", "a"}, {"Content-Length", "5"}, {"Host", "other"},
    };
    for (const auto& [name, value] : headers) {
        SCOPED_TRACE(name + "=" + value);
        HttpRequest request(server.url(), trusting(server));
        request.addHeader(name, value);
        const Outcome outcome = exchange(request, true);
        ASSERT_EQ(outcome.events.size(), 1u);
        // Each refusal is a single error call, and the server never sees a request.
        EXPECT_EQ(outcome.events[0].rfind("error ", 0), 0u);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpRequest, RefusesInvalidUrls) {
    // Each bad URL yields one error naming it and no status: a missing scheme or host, user info,
    // a port of 0, above 65535 or not numeric, a space, a line break, or an unclosed bracket.
    for (const char* url : {"", "localhost/x", "ftp://localhost/", "https://", "https://:443/", "https://user@localhost/",
                            "https://localhost:0/", "https://localhost:70000/", "https://localhost:8a/",
                            "https://localhost/a b", "https://localhost/a\r\nX: y", "https://[::1/"}) {
        SCOPED_TRACE(url);
        HttpRequest request(url);
        EXPECT_EQ(exchange(request, false).events, std::vector<std::string>{std::string("error Invalid URL: ") + url});
    }
}

TEST(HttpRequest, AServerThatNeverAnswersEndsInATimeOut) {
    // The handler returning nullopt makes the server never answer, so only the 300 ms total
    // timeout ends the exchange.
    TlsTestServer server([](const std::string&) { return std::nullopt; });
    HttpOptions options = trusting(server);
    options.totalTimeoutMs = 300;
    HttpRequest request(server.url(), options);
    EXPECT_EQ(exchange(request, false).events, std::vector<std::string>{"error Request timed out"});
}

TEST(HttpRequest, ARefusedConnectionIsAnError) {
    // A port that refuses the connection; the message may add detail after its fixed start.
    const ClosedPort port;
    HttpRequest request(port.url());
    const Outcome outcome = exchange(request, true);
    ASSERT_EQ(outcome.events.size(), 1u);
    EXPECT_EQ(outcome.events[0].rfind("error Connection failed", 0), 0u) << outcome.events[0];
}

TEST(HttpRequest, DoesNotTrustACertificateOutsideItsBundle) {
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, "secret"); });
    HttpOptions options;  // the system's CA bundle, which never holds the test's certificate
    HttpRequest request(server.url(), options);
    // The handshake fails, and no request reaches the server.
    EXPECT_EQ(exchange(request, false).events,
              std::vector<std::string>{"error TLS handshake failed: certificate not trusted for localhost"});
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpRequest, ChecksTheHostNameAgainstTheCertificate) {
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, "secret"); });
    // Reaching the trusted server by its IP address rather than the localhost name its url uses
    // makes the handshake fail.
    HttpRequest request("https://127.0.0.1:" + std::to_string(server.port()) + "/", trusting(server));
    const Outcome outcome = exchange(request, false);
    ASSERT_EQ(outcome.events.size(), 1u);
    EXPECT_EQ(outcome.events[0].rfind("error TLS handshake failed", 0), 0u) << outcome.events[0];
}

TEST(HttpRequest, SpeaksPlainHttpToo) {
    // The false argument serves plain HTTP, so no certificate options are needed.
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, "plain"); }, false);
    HttpRequest request(server.url("/p"));
    EXPECT_EQ(exchange(request, false).events, (std::vector<std::string>{"status 200", "data plain"}));
}

TEST(HttpRequest, AStopRequestEndsTheExchangeSilently) {
    TlsTestServer server([](const std::string&) { return std::nullopt; });
    HttpRequest request(server.url(), trusting(server));
    Outcome outcome;
    request.onError([&](const std::string& message) { outcome.events.push_back(message); });
    // send runs on a jthread with its stop token; waiting until the server holds the request makes
    // the stop land mid-exchange while the server stays silent.
    std::jthread worker([&](std::stop_token stop) { request.send(false, stop); });
    while (server.requests().empty()) std::this_thread::yield();
    worker.request_stop();
    worker.join();
    EXPECT_TRUE(outcome.events.empty());
}

}  // namespace
}  // namespace aster
