#pragma once

// A small HTTPS (or plain HTTP) server on loopback for tests of the HTTP clients. Its key and
// self-signed certificate for "localhost" are made at start with mbed TLS; each connection is
// served on a thread of its own by a handler that turns the raw request into the raw reply.

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace aster::test {

class TlsTestServer {
public:
    /// The raw reply to send; none means accept and never answer (until the client leaves).
    using Handler = std::function<std::optional<std::string>(const std::string& request)>;

    explicit TlsTestServer(Handler handler, bool tls = true) : _handler(std::move(handler)), _tls(tls) {
        mbedtls_entropy_init(&_entropy);
        mbedtls_ctr_drbg_init(&_drbg);
        mbedtls_pk_init(&_key);
        mbedtls_x509_crt_init(&_cert);
        mbedtls_ssl_config_init(&_config);
        check(mbedtls_ctr_drbg_seed(&_drbg, mbedtls_entropy_func, &_entropy, nullptr, 0));
        if (_tls) makeCertificate();
        _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listen, 16) != 0) {
            throw std::runtime_error("test server: cannot listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { acceptLoop(); });
    }
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    ~TlsTestServer() {
        _stop = true;
        _acceptor.join();
        for (std::thread& t : _connections) t.join();
        ::close(_listen);
        mbedtls_ssl_config_free(&_config);
        mbedtls_x509_crt_free(&_cert);
        mbedtls_pk_free(&_key);
        mbedtls_ctr_drbg_free(&_drbg);
        mbedtls_entropy_free(&_entropy);
    }

    [[nodiscard]] int port() const { return _port; }
    /// "https://localhost:<port>" + path: the certificate names "localhost".
    [[nodiscard]] std::string url(const std::string& path = "/") const {
        return std::string(_tls ? "https" : "http") + "://localhost:" + std::to_string(_port) + path;
    }
    [[nodiscard]] const std::string& certificatePem() const { return _certPem; }

    /// Every request received so far, raw, in arrival order.
    [[nodiscard]] std::vector<std::string> requests() {
        const std::lock_guard guard(_lock);
        return _requests;
    }
    /// The most requests that were being answered at the same time (from the whole request read
    /// to the answer decided): a client may open its next connection as soon as it has the
    /// answer, before this side has closed the last one.
    [[nodiscard]] int mostAtOnce() const { return _mostAtOnce; }

    /// Writes every later reply in pieces of at most `bytes` (0: whole). Over TLS each piece is a
    /// record of its own, and the client reads no more than one record at a time, so a reply
    /// reaches it cut at every `bytes`-th byte.
    void writeInPiecesOf(std::size_t bytes) { _piece = bytes; }

    /// A whole reply with a Content-Length body.
    static std::string reply(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    static void check(int rc) {
        if (rc != 0) throw std::runtime_error("test server: mbed TLS failure " + std::to_string(rc));
    }

    void makeCertificate() {
        check(mbedtls_pk_setup(&_key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)));
        check(mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(_key), mbedtls_ctr_drbg_random, &_drbg));
        mbedtls_x509write_cert writer;
        mbedtls_x509write_crt_init(&writer);
        mbedtls_mpi serial;
        mbedtls_mpi_init(&serial);
        mbedtls_mpi_lset(&serial, 1);
        mbedtls_x509write_crt_set_subject_key(&writer, &_key);
        mbedtls_x509write_crt_set_issuer_key(&writer, &_key);
        check(mbedtls_x509write_crt_set_subject_name(&writer, "CN=localhost"));
        check(mbedtls_x509write_crt_set_issuer_name(&writer, "CN=localhost"));
        mbedtls_x509write_crt_set_md_alg(&writer, MBEDTLS_MD_SHA256);
        check(mbedtls_x509write_crt_set_serial(&writer, &serial));
        check(mbedtls_x509write_crt_set_validity(&writer, "20200101000000", "20991231235959"));
        check(mbedtls_x509write_crt_set_basic_constraints(&writer, 1, -1));
        unsigned char pem[4096] = {};
        const int rc = mbedtls_x509write_crt_pem(&writer, pem, sizeof pem, mbedtls_ctr_drbg_random, &_drbg);
        mbedtls_mpi_free(&serial);
        mbedtls_x509write_crt_free(&writer);
        check(rc);
        _certPem = reinterpret_cast<const char*>(pem);
        check(mbedtls_x509_crt_parse(&_cert, pem, _certPem.size() + 1));
        check(mbedtls_ssl_config_defaults(&_config, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                          MBEDTLS_SSL_PRESET_DEFAULT));
        mbedtls_ssl_conf_rng(&_config, mbedtls_ctr_drbg_random, &_drbg);
        check(mbedtls_ssl_conf_own_cert(&_config, &_cert, &_key));
    }

    void acceptLoop() {
        while (!_stop) {
            pollfd entry{_listen, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0) continue;
            const int fd = ::accept4(_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) continue;
            _connections.emplace_back([this, fd] { serve(fd); });
        }
    }

    static int sendRaw(void* context, const unsigned char* data, std::size_t size) {
        const ssize_t n = ::send(*static_cast<int*>(context), data, size, MSG_NOSIGNAL);
        if (n >= 0) return static_cast<int>(n);
        return errno == EAGAIN ? MBEDTLS_ERR_SSL_WANT_WRITE : -0x4E;
    }
    static int recvRaw(void* context, unsigned char* data, std::size_t size) {
        const ssize_t n = ::recv(*static_cast<int*>(context), data, size, 0);
        if (n >= 0) return static_cast<int>(n);
        return errno == EAGAIN ? MBEDTLS_ERR_SSL_WANT_READ : -0x4C;
    }

    /// Waits for the socket, giving up when the server stops.
    bool waitFor(int fd, short events) {
        while (!_stop) {
            pollfd entry{fd, events, 0};
            if (::poll(&entry, 1, 20) > 0) return true;
        }
        return false;
    }

    void serve(int fd) {
        mbedtls_ssl_context ssl;
        mbedtls_ssl_init(&ssl);
        int socket = fd;
        bool ok = true;
        const auto io = [&](auto operation) {
            for (;;) {
                const int rc = operation();
                if (rc == MBEDTLS_ERR_SSL_WANT_READ) {
                    if (!waitFor(fd, POLLIN)) return -1;
                } else if (rc == MBEDTLS_ERR_SSL_WANT_WRITE) {
                    if (!waitFor(fd, POLLOUT)) return -1;
                } else {
                    return rc;
                }
            }
        };
        if (_tls) {
            ok = mbedtls_ssl_setup(&ssl, &_config) == 0;
            mbedtls_ssl_set_bio(&ssl, &socket, sendRaw, recvRaw, nullptr);
            ok = ok && io([&] { return mbedtls_ssl_handshake(&ssl); }) == 0;
        }
        const auto readSome = [&](std::string& into) {
            unsigned char chunk[4096];
            const int n = io([&] { return _tls ? mbedtls_ssl_read(&ssl, chunk, sizeof chunk) : recvRaw(&socket, chunk, sizeof chunk); });
            if (n <= 0) return false;
            into.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
            return true;
        };
        std::string request;
        while (ok && request.find("\r\n\r\n") == std::string::npos) ok = readSome(request);
        if (ok) {
            const std::size_t headerEnd = request.find("\r\n\r\n") + 4;
            std::size_t length = 0;
            if (const std::size_t at = request.find("Content-Length: "); at != std::string::npos && at < headerEnd) {
                length = std::stoul(request.substr(at + 16));
            }
            while (ok && request.size() < headerEnd + length) ok = readSome(request);
        }
        if (ok) {
            {
                const std::lock_guard guard(_lock);
                _requests.push_back(request);
            }
            const int open = ++_open;
            for (int seen = _mostAtOnce; open > seen && !_mostAtOnce.compare_exchange_weak(seen, open);) {
            }
            const std::optional<std::string> answer = _handler(request);
            --_open;
            if (answer) {
                std::size_t done = 0;
                const std::size_t piece = _piece;
                while (done < answer->size()) {
                    const auto* bytes = reinterpret_cast<const unsigned char*>(answer->data()) + done;
                    const std::size_t size = piece == 0 ? answer->size() - done : std::min(piece, answer->size() - done);
                    const int n = io([&] { return _tls ? mbedtls_ssl_write(&ssl, bytes, size) : sendRaw(&socket, bytes, size); });
                    if (n <= 0) break;
                    done += static_cast<std::size_t>(n);
                }
                if (_tls) mbedtls_ssl_close_notify(&ssl);
            } else {
                // Never answer: hold the connection until the client gives up or the server stops.
                std::string ignored;
                while (readSome(ignored)) {
                }
            }
        }
        mbedtls_ssl_free(&ssl);
        ::close(fd);
    }

    Handler _handler;
    bool _tls;
    std::string _certPem;
    mbedtls_entropy_context _entropy;
    mbedtls_ctr_drbg_context _drbg;
    mbedtls_pk_context _key;
    mbedtls_x509_crt _cert;
    mbedtls_ssl_config _config;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _open{0};
    std::atomic<int> _mostAtOnce{0};
    std::atomic<std::size_t> _piece{0};
    std::mutex _lock;
    std::vector<std::string> _requests;
    std::thread _acceptor;
    std::vector<std::thread> _connections;
};

/// A port on loopback where nothing listens (bound, never listened on, while the test runs).
class ClosedPort {
public:
    ClosedPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    ~ClosedPort() { ::close(_fd); }
    [[nodiscard]] std::string url(const std::string& path = "/") const {
        return "https://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    int _fd = -1;
    int _port = 0;
};

}  // namespace aster::test
