/*
 * Builds backend requests, sends them through the HTTP client in coroutines, and masks secrets in
 * what the error log prints. CreateRequest fills in address, headers and body or marks the request
 * refused; Send adds the ban check and starts either SendTask or RefuseTask, and both report
 * through the request's Finish. In SendTask the client's callback stores cookies and finishes the
 * request first; the coroutine then writes the log and raises the events. The stored cookies link
 * requests: a successful answer may replace them, and later requests built with applyCookies carry
 * them.
 */
#include "backend/client/RequestManager.h"

#include "backend/client/BackendServices.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/text/Ascii.h"
#include "engine/tls/Md5.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace VT {

namespace {

constexpr std::string_view Redacted = "<redacted>";

bool IsSecretHeader(std::string_view name) {
    std::string lower = Engine::ToLowerAscii(name);
    return lower == "set-cookie" || lower == "cookie" || lower == "authorization";
}

// Names of members and form fields whose values are credentials: tokens, keys, session ids, receipts.
bool IsSecretMember(std::string_view name) {
    std::string lower = Engine::ToLowerAscii(name);
    static constexpr std::array<std::string_view, 17> parts = {
        "token",       "jwt",     "secret",    "password",  "passwd",     "cookie",
        "session",     "apikey",  "api_key",   "accesskey", "access_key", "privatekey",
        "private_key", "receipt", "signature", "authcode",  "credential"};
    // "auth" counts only as the whole name, so "author" stays readable, while the listed parts
    // match anywhere: "accessToken" becomes "accesstoken" and contains "token".
    return lower == "auth" || lower == "authorization" ||
           std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

// Masks the values of secret members anywhere in the document; true when it changed anything.
bool RedactJson(nlohmann::json& value) {
    bool changed = false;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            nlohmann::json& member = it.value();
            // A secret member is replaced whole, even when it holds an object or array; null
            // stays, as it shows that no value was there.
            if (IsSecretMember(it.key()) && !member.is_null()) {
                member = Redacted;
                changed = true;
            } else {
                // The recursive call stands first because || stops at the first true: the other
                // way round, members after the first change would go unmasked.
                changed = RedactJson(member) || changed;
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            changed = RedactJson(element) || changed;
        }
    }
    return changed;
}

// Text that is no JSON document (cut off, form text, anything): the values of secret members written
// `"name": value` and of secret fields written `name=value` are masked where they stand.
std::string RedactSecretPairs(std::string_view text) {
    std::string out;
    std::size_t copied = 0;
    // Copies the text between the last mask and this one, writes the marker, and resumes after the
    // masked range. Calls must come in rising order of position.
    auto mask = [&](std::size_t from, std::size_t to) {
        out.append(text.substr(copied, from - copied));
        out += Redacted;
        copied = to;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') { // a quoted name, when a ':' follows
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the name. This can step past the end of the text, hence the >= test below.
                end += text[end] == '\\' ? 2 : 1;
            }
            if (end >= text.size()) {
                break;
            }
            const std::string_view name = text.substr(i + 1, end - i - 1);
            std::size_t value = text.find_first_not_of(" \t\r\n", end + 1);
            if (value == std::string_view::npos || text[value] != ':' || !IsSecretMember(name)) {
                i = end + 1;
                continue;
            }
            value = text.find_first_not_of(" \t\r\n", value + 1);
            if (value == std::string_view::npos) {
                break;
            }
            // A quoted value keeps its quotes: {"token": "abc", "n becomes {"token": "<redacted>",
            // "n, the unclosed rest being copied as it stands.
            std::size_t valueEnd = value;
            if (text[value] == '"') {
                valueEnd = value + 1;
                while (valueEnd < text.size() && text[valueEnd] != '"') {
                    valueEnd += text[valueEnd] == '\\' ? 2 : 1;
                }
                // When the text is cut off inside the value there is no closing quote, and the
                // clamp masks up to the end.
                mask(value + 1, std::min(valueEnd, text.size()));
                ++valueEnd; // past the closing quote
            } else {
                valueEnd = std::min(text.find_first_of(",}] \t\r\n", value), text.size());
                mask(value, valueEnd);
            }
            i = valueEnd;
            continue;
        }
        if (c == '=') { // a form field: the name runs back to a separator
            // In a=1&token=xyz&b=2 the second '=' is at 9; the name runs back to 4, just after the
            // '&', and the value covers 10 to 12, giving a=1&token=<redacted>&b=2.
            std::size_t start = i;
            while (start > 0 && std::string_view("&?;, \t\r\n\"{").find(text[start - 1]) == std::string_view::npos) {
                --start;
            }
            const std::size_t valueEnd = std::min(text.find_first_of("&;, \t\r\n\"", i + 1), text.size());
            if (start < i && IsSecretMember(text.substr(start, i - start)) && valueEnd > i + 1) {
                mask(i + 1, valueEnd);
            }
            i = valueEnd;
            continue;
        }
        ++i;
    }
    out.append(text.substr(std::min(copied, text.size())));
    return out;
}

// The path of an address: after the host, up to any query or fragment.
std::string_view PathOf(std::string_view address) {
    std::size_t scheme = address.find("://");
    // Starts past "://" so that its slashes are not taken for the path. For host/chat/a?x=1 the
    // result is /chat/a; in host?x=/chat/ the '?' comes first, so the path is empty.
    std::size_t start = address.find_first_of("/?#", scheme == std::string_view::npos ? 0 : scheme + 3);
    if (start == std::string_view::npos || address[start] != '/') {
        return {};
    }
    return address.substr(start, address.find_first_of("?#", start) - start);
}

// By the path alone: a query that mentions a route is not one.
bool IsProfileOrChatRoute(std::string_view address) {
    std::string_view path = PathOf(address);
    return path.find("/profile/") != std::string_view::npos || path.find("/chat/") != std::string_view::npos;
}

// The response headers grouped by name (letter case ignored) in order of first appearance.
std::vector<std::pair<std::string, std::vector<std::string>>> GroupHeaders(const Engine::HttpHeaders& headers) {
    // A vector searched in order keeps the order of arrival, and an entry keeps the spelling seen
    // first: "Vary: a" followed by "vary: b" gives one entry Vary with a and b. Values are masked
    // before they are stored, so HeaderText and ResponseJson both work on masked ones.
    std::vector<std::pair<std::string, std::vector<std::string>>> grouped;
    for (const auto& header : headers) {
        std::string lower = Engine::ToLowerAscii(header.Name);
        auto found = std::find_if(grouped.begin(), grouped.end(),
                                  [&](const auto& entry) { return Engine::ToLowerAscii(entry.first) == lower; });
        std::string value = RequestManager::RedactHeaderValue(header.Name, header.Value);
        if (found == grouped.end()) {
            grouped.push_back({header.Name, {std::move(value)}});
        } else {
            found->second.push_back(std::move(value));
        }
    }
    return grouped;
}

std::string HeaderText(const Engine::HttpHeaders& headers) {
    std::string text;
    for (const auto& [name, values] : GroupHeaders(headers)) {
        text += name;
        text += " : ";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += values[i];
        }
        text += '\n';
    }
    return text;
}

// The answer as a JSON object for the 403 line, secrets masked.
std::string ResponseJson(const Engine::HttpResponse& response) {
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, values] : GroupHeaders(response.Headers)) {
        headers[name] = values;
    }
    nlohmann::json document = {{"StatusCode", response.StatusCode},
                               {"Message", response.StatusMessage},
                               {"Headers", std::move(headers)},
                               {"DataAsText", RequestManager::RedactBody(response.Body)}};
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw here, inside SendTask.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class E, class... A> void RaiseGuarded(const E& event, A&&... args) {
    event.InvokeGuarded([](std::exception_ptr error) { KLogger::LogException(std::move(error)); },
                        std::forward<A>(args)...);
}

} // namespace

RequestManager::RequestManager(ServiceManager& registry, BackendSettings settings)
    : _registry(registry), _settings(std::move(settings)) {
    // Shared with the backend: it signs every request, so it must not reach a log either.
    Engine::Log::AddSecret(_settings.SigningText);
}

// SendTask's callback holds a weak pointer to _alive, which expires once the members are destroyed
// after this body; an answer arriving later then touches no member and runs no finish callback.
RequestManager::~RequestManager() {
    *_alive = false;
}

const std::string& RequestManager::BuildVersion() {
    if (!_buildVersion) {
        _buildVersion = _settings.ApplicationVersion + "." + std::to_string(BuildNumber);
    }
    return *_buildVersion;
}

std::string RequestManager::GetSignature(std::string_view body) const {
    // The inner digest enters as hex text, not as raw bytes, and the signing text follows it
    // directly. The body must be exactly the text that is sent, since one changed space gives
    // another signature.
    return Engine::Md5Hex(Engine::Md5Hex(body) + _settings.SigningText);
}

void RequestManager::ReadCookies(const Engine::HttpResponse& response) {
    if (!IsSuccessfulResponse(&response) || response.Cookies.empty()) {
        return;
    }
    // The list is replaced, not merged: a cookie the new answer does not set is gone. An answer
    // without cookies returned above, so it leaves the session as it was.
    _cookies = response.Cookies;
    // The session token must never reach a log, whoever prints it (the log keeps each secret once).
    if (auto token = JWT()) {
        Engine::Log::AddSecret(*token);
    }
}

std::optional<std::string> RequestManager::JWT() const {
    for (auto cookie = _cookies.rbegin(); cookie != _cookies.rend(); ++cookie) {
        if (cookie->Name == SessionCookieName) {
            return cookie->Value;
        }
    }
    return std::nullopt;
}

std::shared_ptr<HTTPRequest> RequestManager::CreateRequest(std::string method, std::string_view url,
                                                           const RequestData& requestData, std::string_view userId,
                                                           bool applyCookies, bool setSignature) {
    // A refused request is still returned, not null, so the caller can install its callback and
    // hear of the failure through the usual path when sending.
    auto request =
        std::make_shared<HTTPRequest>(std::move(method), "https://" + _registry.DefaultEndpoint() + std::string(url));
    Engine::HttpRequest& http = request->Http();
    http.Headers.push_back({"X-Build-Version", BuildVersion()});
    if (applyCookies && !_cookies.empty()) {
        // A copy taken now: cookies stored after this point do not reach a request already built.
        http.Cookies = _cookies;
    }
    // A path that failed to fill is empty, or only a query: it would reach the endpoint's root.
    if (!url.starts_with('/')) {
        KLogger::LogErrorFormat("[Request Manager] - {0} request without a path refused: \"{1}\"",
                                request->MethodName(), url);
        request->Refuse("the request has no path");
        return request;
    }
    if (!requestData.Error().empty()) {
        KLogger::LogErrorFormat("[Request Manager] - {0} {1} request data cannot be written: {2}",
                                request->MethodName(), request->Uri(), requestData.Error());
        request->Refuse("request data cannot be written: " + requestData.Error());
        return request;
    }
    // Only an absent text means no body; a text given as empty is still set and gets its content
    // type. The signature is made from the body, so a request without one goes unsigned, whatever
    // setSignature says.
    if (const auto& body = requestData.Text()) {
        request->SetBody(*body);
        http.Headers.push_back({"Content-Type", "application/json"});
        if (setSignature) {
            http.Headers.push_back({"X-Signature", GetSignature(*body)});
        }
    }
    if (!userId.empty()) {
        http.Headers.push_back({"X-Profile-Id", std::string(userId)});
    }
    return request;
}

bool RequestManager::IsProfileBanned() const {
    for (const auto& service : _registry.Services()) {
        // The ban service is looked up on each call, so one registered later counts from then on;
        // with none registered nothing is banned.
        if (const auto* bans = dynamic_cast<const BanService*>(service.get())) {
            return bans->IsProfileServiceBanned();
        }
    }
    return false;
}

bool RequestManager::Send(const std::shared_ptr<HTTPRequest>& request, bool logAfter, bool readCookies,
                          std::optional<std::string> senderType) {
    // There is no request to finish, so no callback reports this case; only the log does, if
    // logAfter is set.
    if (!request) {
        if (logAfter) {
            KLogger::LogError("[Request Manager] " + senderType.value_or("") + " request is null");
        }
        return false;
    }
    // Checked at sending, not at building, so a ban that arrives in between still applies. A
    // request already refused keeps its first reason.
    if (!request->IsRefused() && IsProfileBanned() && request->Uri().find("/profile/") != std::string::npos) {
        KLogger::LogWarningFormat("[Request Manager] - {0} {1} {2} refused: the profile service is banned",
                                  request->MethodName(), request->Uri(), senderType.value_or(""));
        request->Refuse("refused: the profile service is banned");
    }
    if (request->IsRefused()) {
        _registry.StartCoroutine(RefuseTask(request));
        return false;
    }
    // The client never retries on its own; only the connect time-out is fixed here.
    request->Http().ConnectTimeout = ConnectTimeoutSeconds;
    _registry.StartCoroutine(SendTask(request, logAfter, readCookies, std::move(senderType)));
    return true;
}

Engine::Task<> RequestManager::RefuseTask(std::shared_ptr<HTTPRequest> request) {
    // The wait lets the caller return from SendRequest and finish its set-up before the failure
    // arrives. The request is held by value, which keeps it alive across the suspension.
    co_await Engine::NextFrame();
    request->Finish(nullptr, request->ExceptionMessage());
}

Engine::Task<> RequestManager::SendTask(std::shared_ptr<HTTPRequest> request, bool logAfter, bool readCookies,
                                        std::optional<std::string> senderType) {
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = _alive;
    _settings.Client->Send(request->Http(), [this, request, done, alive, readCookies](const Engine::HttpResponse& response) {
        *done = true;
        if (alive.expired()) {
            return;
        }
        if (response.HasResponse()) {
            // The session an answer sets is stored before its listeners run: what they send next in this frame
            // (the sign-in's answer sets the profile, whose listeners fetch at once) goes with it.
            if (readCookies) {
                ReadCookies(response);
            }
            request->Finish(&response, {});
        } else {
            request->Finish(nullptr, response.ErrorText.empty() ? std::string(Engine::ToString(response.Error))
                                                                : response.ErrorText);
        }
    });
    // Named, not a temporary: g++ 12 destroys lambda temporaries in a co_await expression twice.
    Engine::WaitUntil finished([done] { return *done; });
    co_await finished;

    if (logAfter) {
        // The finish callback has already run inside the client's callback, so logging and events
        // come after the service has handled the answer.
        LogAfter(*request, senderType);
    }
    const Engine::HttpResponse* response = request->Response();
    RaiseGuarded(OnHasResponse, response != nullptr);
    if (response && IsProfileOrChatRoute(request->Uri())) {
        if (response->StatusCode == 403) {
            KLogger::LogError("[Request Manager] received 403 " + ResponseJson(*response));
            std::optional<std::string> banId = Engine::FirstHeaderValue(response->Headers, "X-Ban-Id");
            RaiseGuarded(OnIs403, request->Uri(), banId, true);
        } else {
            // Other answers on these routes are reported as well, a 500 included, with an id that
            // is present but empty and the flag false.
            RaiseGuarded(OnIs403, request->Uri(), std::optional<std::string>(std::string()), false);
        }
    }
}

void RequestManager::LogAfter(const HTTPRequest& request, const std::optional<std::string>& senderType) const {
    std::string sender = senderType.value_or("");
    if (request.Uri().empty()) {
        KLogger::LogErrorFormat("[Request Manager] - {0} {1} uri is null", request.MethodName(), sender);
        return;
    }
    const Engine::HttpResponse* response = request.Response();
    if (!response) {
        std::string message = request.ExceptionMessage().empty() ? std::string("null") : request.ExceptionMessage();
        KLogger::LogErrorFormat("[Request Manager] - {0} {1} {2} {3}", request.MethodName(), request.Uri(), sender,
                                message);
        return;
    }
    if (IsSuccessfulResponse(response)) {
        return;
    }
    KLogger::LogErrorFormat("[Request Manager] - {0} {1} {2} - {3} {4}\n{5}\n{6}", request.MethodName(), request.Uri(),
                            sender, std::to_string(response->StatusCode), response->StatusMessage,
                            HeaderText(response->Headers), RedactBody(response->Body));
}

std::string RequestManager::RedactHeaderValue(std::string_view name, std::string_view value) {
    return IsSecretHeader(name) ? std::string(Redacted) : std::string(value);
}

std::string RequestManager::RedactBody(std::string_view body) {
    std::string text;
    // The false argument turns off exceptions: text that does not parse comes back as a discarded
    // value and goes to the pair search instead.
    nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
    if (document.is_discarded()) {
        text = RedactSecretPairs(body);
    } else if (RedactJson(document)) {
        // Writing the document anew drops its spacing and sorts its members by name: { "b": 1,
        // "accessToken": "x" } becomes {"accessToken":"<redacted>","b":1}. An unchanged document
        // therefore keeps its original text below.
        text = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        text = body;
    }
    // Runs last and on all three forms, so a known secret such as the session token registered by
    // ReadCookies is masked even under a harmless name.
    Engine::Log::RedactSecrets(text);
    return text;
}

} // namespace VT
