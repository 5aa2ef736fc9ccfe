/*
 * Talks to the score service through one shared HttpClient. getToken and submit reduce an answer
 * to a plain value on the request thread and post the callback to the main thread. listScores
 * instead hands the parsed entries to the caller's reader on the request thread and posts only
 * what the reader returns. fromParameter turns clock into listScores' `from` time through
 * civilFromDays, and submissionBody builds the POST body.
 */
#include "game/score/ScoreClient.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include "game/score/JsonReply.hpp"
#include "platform/app/MainThread.hpp"
#include "platform/app/UtcClock.hpp"
#include "platform/net/Md5.hpp"

namespace game {

std::string ScoreClient::baseUrl = TIBBO_SCORE_URL;
std::function<double()> ScoreClient::clock = aster::UtcClock::now;

namespace {

// The length of the listed window: 182 days are 15724800 seconds.
constexpr double kBoardDays = 182;

/// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civilFromDays(int64_t days, int64_t& year, int& month, int& day) {
    // The count runs from years that start in March, so the leap day ends each year. For example,
    // days 0 gives era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and shifted 10, hence
    // 1970-01-01.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

int32_t ScoreClient::toInt32(double value) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    if (std::isnan(value)) return 0;
    // kMax is exact as a double, so both 2147483647.5 and +infinity give kMax, and -2.7 truncates
    // to -2.
    if (value >= static_cast<double>(kMax)) return kMax;
    if (value <= static_cast<double>(kMin)) return kMin;
    return static_cast<int32_t>(std::trunc(value));
}

int32_t ScoreClient::toInt32(const nlohmann::json& value) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    // Whole numbers are read as such: a 64-bit one would lose its low digits as a double.
    if (value.is_number_unsigned()) return static_cast<int32_t>(std::min<uint64_t>(value.get<uint64_t>(), kMax));
    if (value.is_number_integer()) return static_cast<int32_t>(std::clamp<int64_t>(value.get<int64_t>(), kMin, kMax));
    if (value.is_number_float()) return toInt32(value.get<double>());
    return 0;
}

HttpClient& ScoreClient::client() {
    // Built on first use. It is separate from ItchClient's client, so score requests and the itch
    // lookup each take their own lock and never wait behind each other.
    static HttpClient instance;
    return instance;
}

std::string ScoreClient::fromParameter(double utcSeconds) {
    // For example, utcSeconds 15724800.9 gives from 0 and "1970-01-01 00:00:00".
    const double from = std::floor(utcSeconds - kBoardDays * 86400);
    // A clock far outside any calendar gives the nearest representable time, not undefined
    // behaviour.
    const auto seconds = static_cast<int64_t>(std::isfinite(from) ? std::clamp(from, -1e15, 1e15) : 0.0);
    // A NaN or infinite clock therefore lists from 1970-01-01 00:00:00.
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so a negative count borrows a day: seconds -1 gives days -1
    // and rest 86399, hence "1969-12-31 23:59:59".
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(year), month, day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

std::string ScoreClient::submissionBody(const std::string& token, const std::string& name, int32_t value,
                                        const std::optional<std::string>& itchUserId) {
    nlohmann::ordered_json body;
    // proof is the MD5 hex of the token followed by the name; ordered_json keeps the keys in
    // insertion order.
    body["proof"] = aster::Md5::hex(token + name);
    // Without an itch user the key is still sent, with the value null.
    body["itchUserId"] = itchUserId ? nlohmann::ordered_json(*itchUserId) : nlohmann::ordered_json(nullptr);
    body["token"] = token;
    body["value"] = value;
    body["name"] = name;
    // Bytes that are not UTF-8 become U+FFFD rather than an exception on the main thread.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ScoreClient::getToken(const std::string& board, TokenCallback callback) {
    HttpRequest request;
    request.url = baseUrl + board + "/token";
    request.success = [callback](int32_t, const std::optional<std::string>& data) {
        // The status is ignored, so any answered GET counts as a token, even one with an empty
        // body; the data is copied into the posted closure.
        aster::MainThread::post([callback, token = data.value_or("")] {
            if (callback) callback(token);
        });
    };
    request.error = [callback](const std::string&) {
        aster::MainThread::post([callback] {
            if (callback) callback(std::nullopt);
        });
    };
    client().get(request);
}

void ScoreClient::listScores(const std::string& board, ScoresReader read) {
    // Runs on the request thread for both outcomes, so `read` also learns of a failure, as none.
    const auto handOver = [read](std::optional<std::vector<nlohmann::json>> entries) {
        if (!read) return;
        if (auto apply = read(std::move(entries))) aster::MainThread::post(std::move(apply));
    };
    HttpRequest request;
    request.url = baseUrl + board;
    // clock is read here, on the calling thread, when the request is built.
    request.params["from"] = fromParameter(clock());
    request.success = [handOver](int32_t, const std::optional<std::string>& data) { handOver(readScores(data)); };
    request.error = [handOver](const std::string&) { handOver(std::nullopt); };
    client().get(request);
}

std::optional<std::vector<nlohmann::json>> ScoreClient::readScores(const std::optional<std::string>& data) {
    // A reply that is not JSON (or nests without bound) is the same as a failed request.
    auto value = JsonReply::parse(data.value_or(""));
    if (!value || !value->is_array()) return std::nullopt;
    // The elements are moved out of the parsed array rather than copied, since `value` is
    // discarded on return.
    auto& entries = value->get_ref<nlohmann::json::array_t&>();
    return std::vector<nlohmann::json>(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
}

void ScoreClient::submit(const std::string& board, const std::string& token, const std::string& name, int32_t value,
                         SubmitCallback callback, const std::optional<std::string>& itchUserId) {
    HttpRequest request;
    request.url = baseUrl + board;
    request.headers["Content-Type"] = "application/json";
    request.body = submissionBody(token, name, value, itchUserId);
    request.success = [callback](int32_t status, const std::optional<std::string>&) {
        // accepted is fixed on the request thread; a POST success carries any status, so 302 or
        // 500 reports false.
        aster::MainThread::post([callback, accepted = status >= 200 && status <= 299] {
            if (callback) callback(accepted);
        });
    };
    request.error = [callback](const std::string&) {
        aster::MainThread::post([callback] {
            if (callback) callback(false);
        });
    };
    client().post(request);
}

}  // namespace game
