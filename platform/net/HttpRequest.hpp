#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace aster {

/// Limits and trust of one exchange. `defaults()` is what a new request starts from; a test
/// changes it to trust its own certificate.
struct HttpOptions {
    int connectTimeoutMs = 10000;           ///< the TCP connection, per address tried
    int totalTimeoutMs = 30000;             ///< the whole exchange, connection included
    std::size_t maxHeaderBytes = 64 * 1024;  ///< status line and headers together; also the longest line
    /// The body as delivered. A chunked body's framing (size lines, chunk ends, trailers) is
    /// bounded apart: five bytes for each byte of this cap, plus `maxHeaderBytes`.
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    /// PEM certificates trusted for https; empty means the system's CA bundle.
    std::string caPem;
    std::string caFile = "/etc/ssl/certs/ca-certificates.crt";

    /// Thread-safe copy of the process-wide defaults.
    [[nodiscard]] static HttpOptions defaults();
    static void setDefaults(HttpOptions options);
};

/// One HTTP/1.1 exchange over TCP (http) or TLS (https, certificate and host name verified).
/// `send` blocks the calling thread until the exchange has ended and runs the handlers on it:
/// status once the status line and headers are read; data once the whole body is read, only for
/// a status from 200 to 399; error when the URL is invalid, a header is unsafe, the connection,
/// handshake or transfer fails or times out, the response is malformed or too large, or the
/// status is below 200 or 400 and above (then after the status handler). Redirects are not
/// followed. Never throws.
class HttpRequest {
public:
    using StatusHandler = std::function<void(int)>;
    using DataHandler = std::function<void(const std::string&)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    explicit HttpRequest(std::string url, HttpOptions options = HttpOptions::defaults());

    /// A name or value holding CR, LF or NUL (or a name that is not a token) fails the send.
    void addHeader(std::string name, std::string value);
    /// Percent-encoded into the query string, after any query the URL has.
    void addParameter(std::string name, std::string value);
    void setPostData(std::string data);
    void onStatus(StatusHandler handler) { _onStatus = std::move(handler); }
    void onData(DataHandler handler) { _onData = std::move(handler); }
    void onError(ErrorHandler handler) { _onError = std::move(handler); }

    /// A stop request ends the exchange early with no handler called.
    void send(bool post, std::stop_token stop = {});

    /// RFC 3986 unreserved characters stay; every other byte becomes %XX.
    [[nodiscard]] static std::string percentEncode(const std::string& text);

private:
    std::string _url;
    HttpOptions _options;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::vector<std::pair<std::string, std::string>> _params;
    std::string _postData;
    StatusHandler _onStatus;
    DataHandler _onData;
    ErrorHandler _onError;
};

}  // namespace aster
