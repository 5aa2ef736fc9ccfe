#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace game {

/// One request as the service clients build it; the HTTP clients read it and never change it.
struct HttpRequest {
    std::string url;
    std::map<std::string, std::string> params;
    std::map<std::string, std::string> headers;
    std::string body;  ///< sent by `post` only
    /// The answer: a GET gets 200 and the body (any status 200 to 399); a POST gets the status the
    /// server sent, whatever it is, and no body.
    std::function<void(int32_t status, const std::optional<std::string>& data)> success;
    /// The failure, with the HTTP client's message.
    std::function<void(const std::string& message)> error;
};

}  // namespace game
