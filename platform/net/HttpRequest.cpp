/*
 * Performs one blocking HTTP/1.1 exchange over plain TCP or over TLS through mbedtls, and reports
 * the outcome through the request's status, data and error handlers. send parses the URL and
 * builds the request text from percent-encoded parameters and checked caller headers. It then
 * opens a Connection, writes the request and reads the response through a ResponseReader. The
 * status line and headers, including any interim 1xx responses, share one header budget, chunk
 * framing gets its own, and body bytes are capped by maxBodyBytes. Failures travel as Failure
 * exceptions up to send, which hands their message to the error handler; a stop request raises
 * Stopped, and then the error handler is not called.
 */
#include "platform/net/HttpRequest.hpp"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

namespace aster {

namespace {

using Clock = std::chrono::steady_clock;

// Constructed on first use, so it is ready even when called from another static initializer.
std::mutex& defaultsLock() {
    static std::mutex lock;
    return lock;
}

// The process-wide defaults; defaults() and setDefaults only touch them while holding
// defaultsLock.
HttpOptions& defaultsValue() {
    static HttpOptions value;
    return value;
}

/// Raised inside an exchange; `send` turns it into the error handler's message.
struct Failure {
    std::string message;
};
/// Raised when the caller asked the exchange to stop; no handler runs.
struct Stopped {};

// Compares with std::tolower byte by byte; the lengths must match exactly, so "https " is not
// equal to "https".
bool equalsIgnoreCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Header-name token characters: letters, digits and the listed symbols; the byte is passed as
// unsigned char so that std::isalnum gets a valid argument.
bool isTokenChar(unsigned char c) {
    return std::isalnum(c) != 0 || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// An empty name is not a token, so a header line that starts with ':' is rejected.
bool isToken(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isTokenChar(static_cast<unsigned char>(c)); });
}

// The parts of an http or https URL that the connection, the request line and the Host header
// need.
struct Url {
    bool tls = false;
    std::string host;
    std::string port;
    std::string target;      ///< path and query
    std::string hostHeader;  ///< host, with the port when it is not the scheme's own
};

std::optional<Url> parseUrl(const std::string& text) {
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    Url url;
    const std::string scheme = text.substr(0, schemeEnd);
    if (equalsIgnoreCase(scheme, "https")) {
        url.tls = true;
    } else if (!equalsIgnoreCase(scheme, "http")) {
        return std::nullopt;
    }
    std::string rest = text.substr(schemeEnd + 3);
    // The fragment is never sent, so it is cut off before the byte check and the path search.
    if (const std::size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    for (const char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return std::nullopt;  // would break the request line
    }
    const std::size_t pathStart = rest.find_first_of("/?");
    const std::string authority = rest.substr(0, pathStart);
    url.target = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
    if (url.target[0] == '?') url.target.insert(0, "/");
    // An authority containing '@' (userinfo) makes the URL invalid.
    if (authority.find('@') != std::string::npos) return std::nullopt;

    std::string portText;
    // Bracketed IPv6 literal: the brackets are stripped from host, only ":port" may follow the
    // ']', and "[]" is caught by close == 1.
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return std::nullopt;
        url.host = authority.substr(1, close - 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        // Without brackets, everything before the first colon is the host and everything after it
        // is the port text.
        const std::size_t colon = authority.find(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    if (url.host.empty()) return std::nullopt;
    const std::string defaultPort = url.tls ? "443" : "80";
    // There is an explicit port when the authority has a colon and does not end in ']'. "[::1]"
    // takes the default port, "[::1]:8080" is parsed, and "host:" leaves portText empty and fails.
    if (authority.find(':') != std::string::npos && authority.back() != ']') {
        if (portText.empty() || portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        // Five digits at most, so stoi cannot overflow; leading zeros are dropped, so "0080"
        // becomes "80", which then counts as the default for http.
        const int port = std::stoi(portText);
        if (port < 1 || port > 65535) return std::nullopt;
        url.port = std::to_string(port);
    } else {
        url.port = defaultPort;
    }
    // A host that still contains ':' can only have come from brackets, so they are put back for
    // the Host header, as in "[::1]:8080".
    const bool bracketed = url.host.find(':') != std::string::npos;
    url.hostHeader = bracketed ? "[" + url.host + "]" : url.host;
    if (url.port != defaultPort) url.hostHeader += ":" + url.port;
    return url;
}

// Joins a context string with mbedtls's text for the error code; the text is cut to fit the
// 200-byte buffer.
std::string tlsMessage(const char* what, int code) {
    char text[200];
    mbedtls_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

/// One connection with its deadline; every wait polls in short slices so a stop request ends it.
class Connection {
public:
    // The deadline for the whole exchange starts here, before the name lookup, and every wait is
    // bounded by it. All mbedtls contexts are initialised up front so that the destructor can free
    // them whether or not TLS was used.
    Connection(const HttpOptions& options, std::stop_token stop)
        : _options(options), _stop(std::move(stop)),
          _deadline(Clock::now() + std::chrono::milliseconds(options.totalTimeoutMs)) {
        mbedtls_ssl_init(&_ssl);
        mbedtls_ssl_config_init(&_config);
        mbedtls_x509_crt_init(&_ca);
        mbedtls_ctr_drbg_init(&_drbg);
        mbedtls_entropy_init(&_entropy);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // close_notify is only sent after a completed handshake; on plain connections _handshaken
        // stays false.
        if (_handshaken) mbedtls_ssl_close_notify(&_ssl);
        if (_fd >= 0) ::close(_fd);
        mbedtls_ssl_free(&_ssl);
        mbedtls_ssl_config_free(&_config);
        mbedtls_x509_crt_free(&_ca);
        mbedtls_ctr_drbg_free(&_drbg);
        mbedtls_entropy_free(&_entropy);
    }

    // TLS starts only once TCP is connected; startTls binds mbedtls to _fd through the tlsSend and
    // tlsRecv callbacks.
    void open(const Url& url) {
        connectTcp(url);
        if (url.tls) startTls(url);
    }

    // Loops until every byte is written. The socket is non-blocking, so a would-block result waits
    // in poll and retries, and TLS may need to read during a write.
    void writeAll(const std::string& data) {
        std::size_t done = 0;
        while (done < data.size()) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(data.data()) + done;
            const int n = _tls ? mbedtls_ssl_write(&_ssl, bytes, data.size() - done)
                               : rawSend(&_fd, bytes, data.size() - done);
            if (n == MBEDTLS_ERR_SSL_WANT_WRITE) {
                wait(POLLOUT);
            } else if (n == MBEDTLS_ERR_SSL_WANT_READ) {
                wait(POLLIN);
            } else if (n < 0) {
                throw Failure{_tls ? tlsMessage("Send failed", n) : "Send failed: connection lost"};
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
    }

    /// Reads some bytes onto `into`; false at the end of the stream.
    bool readMore(std::string& into) {
        // One read of up to 16 KB per call; a would-block result waits and retries the read
        // instead of returning with nothing.
        unsigned char chunk[16384];
        for (;;) {
            const int n = _tls ? mbedtls_ssl_read(&_ssl, chunk, sizeof chunk) : rawRecv(&_fd, chunk, sizeof chunk);
            if (n > 0) {
                into.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
                return true;
            }
            // An orderly TCP close and a TLS close_notify both end the stream.
            if (n == 0 || n == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY) return false;
            if (n == MBEDTLS_ERR_SSL_WANT_READ) {
                wait(POLLIN);
            } else if (n == MBEDTLS_ERR_SSL_WANT_WRITE) {
                wait(POLLOUT);
            } else {
                throw Failure{_tls ? tlsMessage("Receive failed", n) : "Receive failed: connection lost"};
            }
        }
    }

private:
    // Socket send shared by the plain and TLS paths. MSG_NOSIGNAL keeps a closed peer from raising
    // SIGPIPE, and a would-block or interrupted call maps to the want-write code so that callers
    // wait and retry.
    static int rawSend(void* context, const unsigned char* data, std::size_t size) {
        const ssize_t n = ::send(*static_cast<int*>(context), data, size, MSG_NOSIGNAL);
        if (n >= 0) return static_cast<int>(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return MBEDTLS_ERR_SSL_WANT_WRITE;
        return -1;
    }
    // The same mapping for receive, using the want-read code so that the caller polls for input.
    static int rawRecv(void* context, unsigned char* data, std::size_t size) {
        const ssize_t n = ::recv(*static_cast<int*>(context), data, size, 0);
        if (n >= 0) return static_cast<int>(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return MBEDTLS_ERR_SSL_WANT_READ;
        return -1;
    }
    // For mbedtls, the generic -1 becomes its network error codes, while the want codes and byte
    // counts pass through unchanged.
    static int tlsSend(void* context, const unsigned char* data, std::size_t size) {
        const int n = rawSend(context, data, size);
        return n == -1 ? MBEDTLS_ERR_NET_SEND_FAILED : n;
    }
    static int tlsRecv(void* context, unsigned char* data, std::size_t size) {
        const int n = rawRecv(context, data, size);
        return n == -1 ? MBEDTLS_ERR_NET_RECV_FAILED : n;
    }

    /// Waits until the socket is ready, the deadline `until` (or the whole exchange's) passes,
    /// or a stop is requested.
    void wait(short events, std::optional<Clock::time_point> until = std::nullopt) {
        // The connect timeout can only shorten a wait, never extend it past the exchange deadline.
        const Clock::time_point end = until ? std::min(*until, _deadline) : _deadline;
        for (;;) {
            if (_stop.stop_requested()) throw Stopped{};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            // The message names the limit that ran out: the connect timeout when it was the
            // earlier one, otherwise the exchange deadline.
            if (left <= 0) throw Failure{until && *until < _deadline ? "Connection timed out" : "Request timed out"};
            pollfd entry{_fd, events, 0};
            // Polls for at most 50 ms at a time, so a stop request is noticed within one slice;
            // EINTR just loops again.
            const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 50)));
            if (ready > 0) return;
            if (ready < 0 && errno != EINTR) throw Failure{"Connection lost"};
        }
    }

    // Tries each resolved address in turn. A Failure on one address is remembered and the next
    // address is tried; Stopped or any other exception closes the socket, frees the address list
    // and propagates. The list is freed on every exit.
    void connectTcp(const Url& url) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found) != 0 || found == nullptr) {
            throw Failure{"Cannot resolve host " + url.host};
        }
        std::string last = "Connection failed";
        for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
            // Non-blocking from the start, so connect and all later I/O go through wait and honour
            // the deadline and the stop token.
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            // Set before connect because wait polls _fd.
            _fd = fd;
            try {
                if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
                    if (errno != EINPROGRESS) throw Failure{std::string("Connection failed: ") + std::strerror(errno)};
                    // A pending connect has finished once the socket is writable; SO_ERROR then
                    // tells success from failure.
                    wait(POLLOUT, Clock::now() + std::chrono::milliseconds(_options.connectTimeoutMs));
                    int error = 0;
                    socklen_t length = sizeof error;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                    if (error != 0) throw Failure{std::string("Connection failed: ") + std::strerror(error)};
                }
                ::freeaddrinfo(found);
                return;
            } catch (const Failure& failure) {
                last = failure.message;
                ::close(fd);
                _fd = -1;
            } catch (...) {
                ::close(fd);
                _fd = -1;
                ::freeaddrinfo(found);
                throw;
            }
        }
        ::freeaddrinfo(found);
        // Reports the last address's error, or "Connection failed" if no socket could be created
        // at all.
        throw Failure{last};
    }

    // Seeds the random generator and loads trust anchors from caPem, or else from caFile. It then
    // requires peer verification against those anchors and sets the host name before looping over
    // the handshake.
    void startTls(const Url& url) {
        int rc = mbedtls_ctr_drbg_seed(&_drbg, mbedtls_entropy_func, &_entropy, nullptr, 0);
        if (rc != 0) throw Failure{tlsMessage("TLS set-up failed", rc)};
        if (!_options.caPem.empty()) {
            // The length includes the terminating NUL, which mbedtls requires when parsing PEM
            // from a buffer.
            rc = mbedtls_x509_crt_parse(&_ca, reinterpret_cast<const unsigned char*>(_options.caPem.c_str()),
                                        _options.caPem.size() + 1);
        } else {
            rc = mbedtls_x509_crt_parse_file(&_ca, _options.caFile.c_str());
        }
        // A bundle with a few unreadable entries still trusts the rest.
        if (rc < 0 || _ca.version == 0) throw Failure{"No trusted certificates"};
        rc = mbedtls_ssl_config_defaults(&_config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                         MBEDTLS_SSL_PRESET_DEFAULT);
        if (rc != 0) throw Failure{tlsMessage("TLS set-up failed", rc)};
        mbedtls_ssl_conf_authmode(&_config, MBEDTLS_SSL_VERIFY_REQUIRED);
        mbedtls_ssl_conf_ca_chain(&_config, &_ca, nullptr);
        mbedtls_ssl_conf_rng(&_config, mbedtls_ctr_drbg_random, &_drbg);
        rc = mbedtls_ssl_setup(&_ssl, &_config);
        // mbedtls uses this name both for SNI and for checking the certificate's name; for IPv6 it
        // is the unbracketed literal.
        if (rc == 0) rc = mbedtls_ssl_set_hostname(&_ssl, url.host.c_str());
        if (rc != 0) throw Failure{tlsMessage("TLS set-up failed", rc)};
        // The BIO context is the address of _fd, so the callbacks use this connection's socket.
        mbedtls_ssl_set_bio(&_ssl, &_fd, tlsSend, tlsRecv, nullptr);
        for (;;) {
            rc = mbedtls_ssl_handshake(&_ssl);
            if (rc == 0) break;
            if (rc == MBEDTLS_ERR_SSL_WANT_READ) {
                wait(POLLIN);
            } else if (rc == MBEDTLS_ERR_SSL_WANT_WRITE) {
                wait(POLLOUT);
            } else if (rc == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED) {
                // Certificate verification failures get their own message naming the host.
                throw Failure{"TLS handshake failed: certificate not trusted for " + url.host};
            } else {
                throw Failure{tlsMessage("TLS handshake failed", rc)};
            }
        }
        // Only from here on do writeAll and readMore switch to the TLS calls.
        _tls = true;
        _handshaken = true;
    }

    HttpOptions _options;
    std::stop_token _stop;
    Clock::time_point _deadline;
    int _fd = -1;
    bool _tls = false;
    bool _handshaken = false;
    mbedtls_ssl_context _ssl;
    mbedtls_ssl_config _config;
    mbedtls_x509_crt _ca;
    mbedtls_ctr_drbg_context _drbg;
    mbedtls_entropy_context _entropy;
};

/// What one part of the response may still take, and the failure when it runs out.
struct Budget {
    // Bytes this part may still consume, line ends included.
    std::size_t left;
    // The Failure message for a line that would exceed the budget.
    const char* exceeded;
    const char* cutShort;  ///< the connection closed inside a line of this part
};

/// The response side: buffered reads, each line counted against the budget of its part.
class ResponseReader {
public:
    ResponseReader(Connection& connection, const HttpOptions& options) : _connection(connection), _options(options) {}

    /// One line without its CRLF (a bare LF is taken too). No line is longer than the header
    /// budget, whatever part of the response it belongs to.
    std::string line(Budget& budget) {
        // A line may use neither more than its budget has left nor more than maxHeaderBytes. For
        // example, with 100 left and a cap of 8192, a 120-byte line fails.
        const std::size_t most = std::min(budget.left, _options.maxHeaderBytes);
        for (;;) {
            // Starting from _scanned skips bytes already searched, so a long line that arrives in
            // pieces is not rescanned from its start.
            const std::size_t end = _buffer.find('\n', _scanned);
            if (end != std::string::npos) {
                // length counts the line end, so "OK\r\n" charges 4 bytes and returns "OK".
                const std::size_t length = end + 1 - _pos;
                if (length > most) throw Failure{budget.exceeded};
                budget.left -= length;
                std::string text = _buffer.substr(_pos, end - _pos);
                consume(length);
                if (!text.empty() && text.back() == '\r') text.pop_back();
                return text;
            }
            _scanned = _buffer.size();
            // With no line end yet, an unfinished line already over the limit fails before
            // anything more is read.
            if (_buffer.size() - _pos > most) throw Failure{budget.exceeded};
            more(budget.cutShort);
        }
    }

    // Reads until count bytes are buffered, and a close before then means the body was cut short.
    // Nothing here caps count, so callers check it against maxBodyBytes first.
    std::string exactly(std::size_t count) {
        while (_buffer.size() - _pos < count) more("Malformed response: body cut short");
        std::string text = _buffer.substr(_pos, count);
        consume(count);
        return text;
    }

    // For a body that ends when the connection closes: takes what is buffered, then reads to the
    // end of the stream, failing once the text passes maxBodyBytes.
    std::string toEnd() {
        std::string text = _buffer.substr(_pos);
        // The reader's state is reset because everything left in the buffer now belongs to text.
        _buffer.clear();
        _pos = 0;
        _scanned = 0;
        for (;;) {
            if (text.size() > _options.maxBodyBytes) throw Failure{"Response body too large"};
            if (!_connection.readMore(text)) return text;
        }
    }

private:
    // Appends more bytes to _buffer; endMessage becomes the Failure when the stream ends first.
    void more(const char* endMessage) {
        // What was read is dropped once used, so a body of many small chunks is not kept twice.
        if (_pos > 0) {
            _buffer.erase(0, _pos);
            // _scanned moves back along with _pos, so it stays measured from the new start of the
            // buffer.
            _scanned -= _pos;
            _pos = 0;
        }
        if (!_connection.readMore(_buffer)) throw Failure{endMessage};
    }
    // Keeps _scanned at or after _pos, since bytes before _pos are never searched again.
    void consume(std::size_t count) {
        _pos += count;
        _scanned = std::max(_scanned, _pos);
    }

    Connection& _connection;
    const HttpOptions& _options;
    std::string _buffer;
    std::size_t _pos = 0;      ///< first byte not yet used
    std::size_t _scanned = 0;  ///< bytes from _pos up to here hold no line end
};

// The framing facts of a response head; contentLength stays unset when no Content-Length header
// came.
struct ResponseHead {
    int status = 0;
    bool chunked = false;
    std::optional<std::size_t> contentLength;
};

// Digits only and at most 18 of them, so stoull cannot overflow; a sign, a space or an empty
// string fails.
std::optional<std::size_t> parseDecimal(const std::string& text) {
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoull(text));
}

// Strips spaces and tabs at both ends; an all-blank string gives an empty one.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads the status line and the headers up to the blank line, all charged to the caller's headers
// budget.
ResponseHead readHead(ResponseReader& reader, Budget& headers, const HttpOptions& options) {
    ResponseHead head;
    const std::string status = reader.line(headers);
    // "HTTP/1.x NNN reason", the reason optional
    if (status.size() < 12 || status.compare(0, 7, "HTTP/1.") != 0 || status[8] != ' ' ||
        !std::all_of(status.begin() + 9, status.begin() + 12, [](char c) { return c >= '0' && c <= '9'; }) ||
        (status.size() > 12 && status[12] != ' ')) {
        throw Failure{"Malformed response: bad status line"};
    }
    // Characters 9 to 11 hold the code, so "HTTP/1.1 404 Not Found" gives 404, and "HTTP/1.1 200"
    // without a reason also passes.
    head.status = std::stoi(status.substr(9, 3));
    for (std::string line = reader.line(headers); !line.empty(); line = reader.line(headers)) {
        const std::size_t colon = line.find(':');
        // Header names must be tokens, so a space before the colon is rejected.
        if (colon == std::string::npos || !isToken(line.substr(0, colon))) throw Failure{"Malformed response: bad header line"};
        const std::string name = line.substr(0, colon);
        const std::string value = trimmed(line.substr(colon + 1));
        // Only the chunked transfer coding is understood; any other value, including a list of
        // codings, fails.
        if (equalsIgnoreCase(name, "Transfer-Encoding")) {
            if (!equalsIgnoreCase(value, "chunked")) throw Failure{"Unsupported transfer encoding: " + value};
            head.chunked = true;
        } else if (equalsIgnoreCase(name, "Content-Length")) {
            const auto length = parseDecimal(value);
            // Repeated Content-Length headers are accepted only when they all agree.
            if (!length || (head.contentLength && *head.contentLength != *length)) {
                throw Failure{"Malformed response: bad Content-Length"};
            }
            // A body that is too large is refused here, before any of its bytes are read.
            if (*length > options.maxBodyBytes) throw Failure{"Response body too large"};
            head.contentLength = length;
        }
    }
    return head;
}

/// The framing a chunked body may take beside its bytes: size lines and chunk ends of the largest
/// allowed body cut into one-byte chunks (five bytes each), and the header budget again for chunk
/// extensions and trailers. Chunk lines are not headers: a valid body of many small chunks passes.
std::size_t framingAllowance(const HttpOptions& options) {
    // Saturates at the size_t maximum instead of wrapping. For example, maxBodyBytes 1000 and
    // maxHeaderBytes 100 give 5100.
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    const std::size_t sizeLines = options.maxBodyBytes > kMost / 5 ? kMost : options.maxBodyBytes * 5;
    return sizeLines > kMost - options.maxHeaderBytes ? kMost : sizeLines + options.maxHeaderBytes;
}

// Decodes a chunked body: a size line (with any extension after ';' dropped), exactly that many
// bytes and an empty line, repeated until size 0, then trailers up to a blank line.
std::string readChunked(ResponseReader& reader, const HttpOptions& options) {
    Budget framing{framingAllowance(options), "Response chunk framing too large", "Malformed response: body cut short"};
    std::string body;
    for (;;) {
        std::string sizeLine = reader.line(framing);
        sizeLine = trimmed(sizeLine.substr(0, sizeLine.find(';')));
        // At most 15 hex digits keeps stoull far below overflow.
        if (sizeLine.empty() || sizeLine.size() > 15 || !std::all_of(sizeLine.begin(), sizeLine.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            throw Failure{"Malformed response: bad chunk size"};
        }
        const auto size = static_cast<std::size_t>(std::stoull(sizeLine, nullptr, 16));
        if (size == 0) break;
        // body.size() never exceeds maxBodyBytes here, so the subtraction cannot wrap. For
        // example, with a limit of 100 and 90 bytes read, an 11-byte chunk is refused.
        if (size > options.maxBodyBytes - body.size()) throw Failure{"Response body too large"};
        body += reader.exactly(size);
        // The chunk data must be followed by an empty line; anything else means the size line did
        // not match the data.
        if (!reader.line(framing).empty()) throw Failure{"Malformed response: bad chunk end"};
    }
    while (!reader.line(framing).empty()) {
        // trailers are read and ignored
    }
    return body;
}

}  // namespace

// Returns a copy taken under the lock, so later setDefaults calls do not change it.
HttpOptions HttpOptions::defaults() {
    const std::lock_guard guard(defaultsLock());
    return defaultsValue();
}

// Replaces the value that later defaults() calls return.
void HttpOptions::setDefaults(HttpOptions options) {
    const std::lock_guard guard(defaultsLock());
    defaultsValue() = std::move(options);
}

HttpRequest::HttpRequest(std::string url, HttpOptions options) : _url(std::move(url)), _options(std::move(options)) {}

// Only stored here; send validates the header, so an invalid one surfaces as an error from send.
void HttpRequest::addHeader(std::string name, std::string value) {
    _headers.emplace_back(std::move(name), std::move(value));
}

// send appends parameters to the URL's query in the order they were added.
void HttpRequest::addParameter(std::string name, std::string value) {
    _params.emplace_back(std::move(name), std::move(value));
}

// Only sent when send is called with post set to true.
void HttpRequest::setPostData(std::string data) {
    _postData = std::move(data);
}

// Keeps ASCII letters, digits and "-._~" and writes every other byte as %XX in uppercase hex, so
// "a b/c" becomes "a%20b%2Fc".
std::string HttpRequest::percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || u == '-' || u == '.' || u == '_' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

// Results reach the caller only through the handlers, and only those that are set: the status
// handler for the final status read, then the data handler or the error handler. After a stop, no
// error is reported.
void HttpRequest::send(bool post, std::stop_token stop) {
    // The error handler is optional; without one, failures are silent.
    const auto fail = [this](const std::string& message) {
        if (_onError) _onError(message);
    };
    try {
        auto url = parseUrl(_url);
        if (!url) {
            fail("Invalid URL: " + _url);
            return;
        }
        std::string request = std::string(post ? "POST " : "GET ");
        std::string target = url->target;
        for (const auto& [name, value] : _params) {
            // Parameters extend an existing query with '&' or start one with '?', so target
            // "/s?q=1" plus (lang, en) gives "/s?q=1&lang=en".
            target += target.find('?') == std::string::npos ? '?' : '&';
            target += percentEncode(name) + "=" + percentEncode(value);
        }
        request += target + " HTTP/1.1\r\nHost: " + url->hostHeader + "\r\n";
        for (const auto& [name, value] : _headers) {
            // Unsafe bytes would let a caller's text split the request; framing is ours.
            if (!isToken(name) || value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
                fail("Invalid header: " + name);
                return;
            }
            // send writes these headers itself, so a caller's copy is refused instead of being
            // duplicated.
            for (const char* own : {"Host", "Content-Length", "Transfer-Encoding", "Connection"}) {
                if (equalsIgnoreCase(name, own)) {
                    fail("Header not allowed: " + name);
                    return;
                }
            }
            request += name + ": " + value + "\r\n";
        }
        // Content-Length is sent only for POST, and is sent even when the data is empty (0).
        if (post) request += "Content-Length: " + std::to_string(_postData.size()) + "\r\n";
        // With Connection: close, a body that has no length ends at stream close and is read by
        // toEnd.
        request += "Connection: close\r\n\r\n";
        if (post) request += _postData;

        // Lives until the try block exits, so its destructor closes the socket on every path,
        // including throws.
        Connection connection(_options, stop);
        connection.open(*url);
        connection.writeAll(request);
        ResponseReader reader(connection, _options);
        // Interim responses share the final one's budget, so a stream of them cannot go on.
        Budget headers{_options.maxHeaderBytes, "Response headers too large",
                       "Malformed response: connection closed in the headers"};
        ResponseHead head = readHead(reader, headers, _options);
        while (head.status < 200 && head.status >= 100 && head.status != 101) head = readHead(reader, headers, _options);
        if (_onStatus) _onStatus(head.status);
        // 2xx and 3xx count as success; redirects are not followed, and their body goes to the
        // data handler.
        if (head.status < 200 || head.status >= 400) {
            fail("HTTP status " + std::to_string(head.status));
            return;
        }
        std::string body;
        if (head.status == 204 || head.status == 304) {
            // no body by definition
        } else if (head.chunked) {
            // Chunked takes precedence over Content-Length when a response sends both.
            body = readChunked(reader, _options);
        } else if (head.contentLength) {
            body = reader.exactly(*head.contentLength);
        } else {
            // With neither kind of framing, the body runs until the connection closes.
            body = reader.toEnd();
        }
        if (_onData) _onData(body);
    } catch (const Failure& failure) {
        fail(failure.message);
    } catch (const Stopped&) {
        // the caller is gone; nobody to tell
    } catch (const std::exception& e) {
        // Other standard exceptions, such as std::bad_alloc or one thrown by the data handler, are
        // reported with their text.
        fail(std::string("Request failed: ") + e.what());
    }
}

}  // namespace aster
