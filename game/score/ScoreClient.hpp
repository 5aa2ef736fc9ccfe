#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/score/HttpClient.hpp"

namespace game {

/// The game's client of its online score service: one board per track, a token per play, the
/// board's recent entries and score submissions. Static only. Replies are read on the request
/// thread; what the game does with them runs on the main thread at the next frame.
class ScoreClient {
public:
    using TokenCallback = std::function<void(const std::optional<std::string>& token)>;
    /// Runs on the request thread with a board's entries (none on failure) and returns what the
    /// main thread then does with them (nothing when empty). It touches no engine or game state:
    /// a long board is read and cut down there, and the frame that takes the result only applies
    /// it.
    using ScoresReader = std::function<std::function<void()>(std::optional<std::vector<nlohmann::json>> entries)>;
    using SubmitCallback = std::function<void(bool accepted)>;

    /// GET base + board + "/token": the body unchanged (empty is a token), none on failure; the
    /// callback runs on the main thread, as does `submit`'s.
    static void getToken(const std::string& board, TokenCallback callback);
    /// GET base + board with `from` (now minus 182 days, UTC): the entries when the reply is a
    /// JSON array, else none, go to `read` on the request thread.
    static void listScores(const std::string& board, ScoresReader read);
    /// The entries of a board's reply body: its elements when it is a JSON array (nested at most
    /// `JsonReply::kMaxDepth` levels), else none.
    [[nodiscard]] static std::optional<std::vector<nlohmann::json>> readScores(const std::optional<std::string>& data);
    /// POST base + board with the signed JSON body: true for a status from 200 to 299.
    static void submit(const std::string& board, const std::string& token, const std::string& name, int32_t value,
                       SubmitCallback callback, const std::optional<std::string>& itchUserId);

    /// "YYYY-MM-DD hh:mm:ss" of `utcSeconds` minus 182 days, seconds truncated.
    [[nodiscard]] static std::string fromParameter(double utcSeconds);
    /// The compact submission body: proof, itchUserId, token, value, name, in that order.
    [[nodiscard]] static std::string submissionBody(const std::string& token, const std::string& name, int32_t value,
                                                    const std::optional<std::string>& itchUserId);

    /// A number of a reply as a 32-bit integer: cut towards zero; beyond the range, or infinite,
    /// held at the nearer end; NaN is 0.
    [[nodiscard]] static int32_t toInt32(double value);
    /// A JSON value of a reply as a 32-bit integer: numbers as `toInt32`, anything else 0.
    [[nodiscard]] static int32_t toInt32(const nlohmann::json& value);

    /// The service's base URL, absolute and ending in "/"; the build's TIBBO_SCORE_URL.
    static std::string baseUrl;
    /// The current UTC time in seconds; tests set it.
    static std::function<double()> clock;
    /// Every score request goes through this one client, one at a time.
    static HttpClient& client();
};

}  // namespace game
