// The account side of the profile service: sign-in tokens, registration, links, existence checks, search.

#include "profile/service/ProfileService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/localization/LocalizationCulture.h"
#include "data/messages/Profile.h"
#include "data/messages/TokensResponse.h"
#include "data/messages/VendorToken.h"
#include "data/profile/ProfileData.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace VT {
namespace {

using DataContainers::ProfileData;
using DataContainers::VendorToken;
using DataContainers::Transport::CompatibleProfile;

// The caller and the finish callback each hold the operation through this shared pointer, so the
// callback can still complete it after the caller has dropped its own copy.
template <class T> std::shared_ptr<AsyncOperation<T>> NewAccountOperation() {
    return std::make_shared<AsyncOperation<T>>();
}

// The token as its JSON object ("type" and its members). Its values are credentials: from now on the log
// masks them wherever they would show (a path, an echoed body).
std::optional<Engine::JsonNode> TokenNode(const VendorToken& token) {
    // The parameter has the base type, yet the written text also carries the members of the
    // concrete token, such as a device token's vendorId.
    auto written = JsonSerializationExtension::Serialize(Engine::ObjectRef::Of(token), false, false);
    if (!written) {
        KLogger::LogErrorFormat("[Service] - a {0} token cannot be written: {1}", token.type(), written.Error());
        return std::nullopt;
    }
    auto parsed = Engine::JsonValue::Parse(written.Value());
    // The text is parsed back into a node so that callers can place it inside a larger body, as an
    // array element or under "auth". A nullopt from here makes the caller reject its whole
    // request.
    if (!parsed || !parsed.Value().IsObject()) {
        return std::nullopt;
    }
    Engine::JsonNode node = parsed.Value().Node();
    for (const auto& [name, value] : node.items()) {
        // "type" is left out because it is a plain word such as "Device": registered as a secret,
        // it would be masked wherever the log mentions it.
        if (name != "type" && value.is_string()) {
            Engine::Log::AddSecret(value.get<std::string>());
        }
    }
    return node;
}

// Turns "/profile/v3/tokens" into "/profile/v3/tokens?gameVersion=1.0.0" when the game version is
// 1.0.0.
std::string WithGameVersion(std::string_view path) {
    ParameterizedUrlBuilder url(path);
    url.AddField("gameVersion", ProfileService::GameVersion);
    return url.ToString();
}

// Runs report before returning. The lambdas passed in may therefore capture the caller's locals by
// reference, and the caller's callback fires inside the original call, not on a later frame.
void RejectAtOnce(std::string_view what, const std::function<void()>& report) {
    KLogger::LogErrorFormat("[Service] - {0} is not sent: its body cannot be written", what);
    report();
}

} // namespace

// Builds the short model from a transport record and returns null when the record has no progress;
// the list methods below drop such entries. The profile passed in is changed on the way.
std::shared_ptr<ShortProfileModel> ProfileService::ExtractShortProfile(DataContainers::Transport::Profile& profile) {
    if (!profile.progress) {
        return nullptr;
    }
    ProfileData& progress = *profile.progress;
    // Both times sit beside progress in the record, as Unix seconds. They are converted and
    // written into progress first, so that they are in place when UpdateFrom reads it.
    progress.UpdatedAt = TimeUtils::UnixSecondsToInnerTime(profile.updatedAt);
    progress.CreatedAt = TimeUtils::UnixSecondsToInnerTime(profile.createdAt);
    auto model = std::make_shared<ShortProfileModel>();
    model->UpdateFrom(progress);
    return model;
}

// Posts all tokens as one JSON array in list order and reports through the callback and the
// operation. With stateless set, AuthenticatedUserId stays as it was; isAuth decides whether the
// answer is offered as the current profile.
std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>>
ProfileService::AuthenticateProfileByFirst(const std::vector<Token>& tokens, bool /*isReconnect*/, bool stateless,
                                           bool isAuth, ProfileAuthenticatedByFirstValidToken callback) {
    auto op = NewAccountOperation<std::shared_ptr<ProfileModel>>();
    Engine::JsonNode list = Engine::JsonNode::array();
    for (const Token& token : tokens) {
        // One null or unwritable token rejects the whole call, and the tokens before it are not
        // sent either. The callback then gets notFound as false, so the caller does not take this
        // for an unknown player.
        std::optional<Engine::JsonNode> node = token ? TokenNode(*token) : std::nullopt;
        if (!node) {
            RejectAtOnce("the token authentication", [&] {
                if (callback) {
                    callback(false, false, nullptr);
                }
                op->CompleteWithData(nullptr);
            });
            return op;
        }
        list.push_back(std::move(*node));
    }
    // The user id argument is left empty, so the request carries no X-Profile-Id header: which
    // profile the tokens belong to is what the answer has to tell.
    auto request = _requestManager->CreateRequest("POST", WithGameVersion(PROFILE3_TOKENS), RequestData(list.dump()),
                                                  {}, true, false);
    // The copy of _alive is shared with the service and stays readable after it. The callback
    // checks it before it touches a member through this.
    request->SetFinishCallback(
        [this, op, stateless, isAuth, callback = std::move(callback), alive = _alive](const HTTPRequest& finished) {
            const Engine::HttpResponse* response = finished.Response();
            bool success = IsSuccessfulResponse(response);
            // A 400 counts as "no such profile" just like a 404. A 500 or a missing response
            // leaves both flags false, which lets the caller tell an unknown player from a
            // question that got no usable answer.
            const bool notFound = response && (response->StatusCode == 400 || response->StatusCode == 404);
            TokensResponse answer;
            // A good status with an unreadable body is a failure: 200 with "[]" ends with success
            // and notFound both false.
            if (success && !JsonSerializationExtension::TryDeserialize(response->Body, answer)) {
                Detail::LogUnreadableBody(finished, "VT.TokensResponse");
                success = false;
            }
            std::shared_ptr<ProfileModel> model;
            // An answer without a profile, such as {"tokenType": "Device"}, stays a success but
            // gives a null model, so callers must check the model as well as the flag.
            if (success && answer.profile && answer.profile->progress && *alive) {
                DataContainers::Transport::Profile& profile = *answer.profile;
                ProfileData& progress = *profile.progress;
                // The id comes from the record around progress. It has to be set before
                // TryUpdateCurrentProfile and UpdateFrom are given progress.
                progress.UserId = profile._id;
                // The stored version becomes the commit number, so a document at version 7 yields
                // CommitId 7. A stateless call sets neither value.
                if (!stateless) {
                    AuthenticatedUserId = profile._id;
                    progress.CommitId = profile.version;
                }
                // A stateless call with isAuth set gets here too; what becomes of the current
                // profile is then decided inside TryUpdateCurrentProfile.
                if (isAuth) {
                    TryUpdateCurrentProfile(profile._id, &progress, profile.createdAt, answer.tokenType);
                }
                model = std::make_shared<ProfileModel>();
                model->UpdateFrom(progress);
            }
            // The callback runs before the operation completes, so whoever waits for the operation
            // finds the callback's effects already in place. The model is moved away after this
            // point.
            if (callback) {
                callback(success, notFound, model);
            }
            op->CompleteWithData(std::move(model));
        });
    return _requestManager->SendRequest(request, op, true, true, !stateless);
}

// Sends a copy of the default player profile together with the token. The answer's body is the new
// user id as bare text; the copy that was sent then serves as the player's current profile.
std::shared_ptr<AsyncOperation<bool>> ProfileService::RegisterProfile(const Token& token, ProfileRegistered callback) {
    auto op = NewAccountOperation<bool>();
    // Captures callback and op by reference, so it may run only before callback is moved into the
    // finish callback below. It reports AuthenticatedUserId unchanged.
    auto fail = [&] {
        if (callback) {
            callback(false, AuthenticatedUserId);
        }
        op->CompleteWithData(false);
    };
    auto defaults = ProfileRegistryData::DefaultPlayerProfile();
    if (!defaults) {
        KLogger::LogError("[Service] - there is no default player profile to register");
        fail();
        return op;
    }
    // A copy: the game data's default record (the bots' too) stays as it is.
    auto document = std::make_shared<ProfileData>(defaults->GetProfileData());
    auto progress = JsonSerializationExtension::Serialize(*document, false, false);
    std::optional<Engine::JsonNode> auth = token ? TokenNode(*token) : std::nullopt;
    Engine::JsonResult<Engine::JsonValue> progressNode = Engine::JsonValue::Parse(progress ? progress.Value() : "");
    // Both parts are checked before the body is built, because the lines below read them without a
    // further test.
    if (!auth || !progressNode) {
        RejectAtOnce("the registration", fail);
        return op;
    }
    Engine::JsonNode body = Engine::JsonNode::object();
    body["auth"] = std::move(*auth);
    body["progress"] = progressNode.Value().Node();
    auto request = _requestManager->CreateRequest("POST", WithGameVersion(PROFILE2), RequestData(body.dump(1, '\t')),
                                                  {}, true, true);
    request->Http().Headers.push_back({"X-Session-Id", "temp"});
    // document is captured as a shared pointer because it is needed again when the answer arrives:
    // it receives the id and is handed on as the current profile.
    request->SetFinishCallback(
        [this, op, document, callback = std::move(callback), alive = _alive](const HTTPRequest& finished) {
            const Engine::HttpResponse* response = finished.Response();
            bool success = IsSuccessfulResponse(response);
            // A good status alone is not enough. Without a body there is no id to sign in with, so
            // the result is turned into a failure.
            if (success && response->Body.empty()) {
                KLogger::LogError("[Service] - the registration's answer names no user id");
                success = false;
            }
            // Once the service is gone its members cannot be read, and the callback's second
            // argument is one of them. The callback is skipped and the operation completes with
            // false, so that nobody waits for it forever.
            if (!*alive) {
                op->CompleteWithData(false);
                return;
            }
            if (success) {
                // The id is stored first and then copied into the document, which must be complete
                // before it is passed on. The answer carries neither a version nor a creation
                // time, so the commit number is set to 1 and the current UTC time is used.
                AuthenticatedUserId = response->Body;
                document->UserId = AuthenticatedUserId;
                document->CommitId = 1;
                TryUpdateCurrentProfile(AuthenticatedUserId, document.get(),
                                        TimeUtils::UtcToUnixSeconds(DateTime::UtcNow()), {});
            }
            if (callback) {
                callback(success, AuthenticatedUserId);
            }
            op->CompleteWithData(success);
        });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<bool>> ProfileService::LinkVendorToken(const Token& token,
                                                                      ProfileVendorTokenLinked callback) {
    auto op = NewAccountOperation<bool>();
    std::optional<Engine::JsonNode> node = token ? TokenNode(*token) : std::nullopt;
    // A rejected token reaches the callback and the operation, but OnProfileVendorTokenLinked is
    // not raised for it.
    if (!node) {
        RejectAtOnce("the token link", [&] {
            if (callback) {
                callback(false, false, token, LinkTokenServiceResponse::NONE);
            }
            op->CompleteWithData(false);
        });
        return op;
    }
    // UserId() names the profile the token is linked to; it travels as the X-Profile-Id header.
    auto request =
        _requestManager->CreateRequest("POST", PROFILE2_SYNC, RequestData(node->dump(1, '\t')), UserId(), true, false);
    request->SetFinishCallback(
        [this, op, token, callback = std::move(callback), alive = _alive](const HTTPRequest& finished) {
            const Engine::HttpResponse* response = finished.Response();
            const bool success = IsSuccessfulResponse(response);
            const bool isConflict = response && response->StatusCode == 409;
            auto code = LinkTokenServiceResponse::NONE;
            // The body is read for a 409 alone: {"code": 1010} gives TokenOccupied there, while
            // the same body under a 500 leaves NONE. A body that is not JSON, or a code that is
            // not an integer, also leaves NONE with isConflict still true.
            if (isConflict && !success) {
                auto parsed = Engine::JsonValue::Parse(response->Body);
                if (parsed && parsed.Value().IsObject()) {
                    const Engine::JsonNode& answer = parsed.Value().Node();
                    auto found = answer.find("code");
                    if (found != answer.end() && found->is_number_integer()) {
                        code = static_cast<LinkTokenServiceResponse>(found->get<std::int32_t>());
                    }
                }
            }
            if (callback) {
                callback(success, isConflict, token, code);
            }
            // The callback and the token are the lambda's own copies and need no service, but the
            // event is a member, so it is raised only while the service lives.
            if (*alive) {
                OnProfileVendorTokenLinked.Invoke(success, isConflict, token, code);
            }
            op->CompleteWithData(success);
        });
    return _requestManager->SendRequest(request, op, true, true, true);
}

// Yields nullopt when the request failed and an empty list when it succeeded with no types, so the
// two cases stay distinct.
std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>>
ProfileService::DescribeExistingVendorTokens(ExistingVendorTokensReceived callback) {
    using Types = std::optional<std::vector<std::string>>;
    auto op = NewAccountOperation<Types>();
    auto request = _requestManager->CreateRequest("GET", PROFILE2_SYNC, {}, UserId(), true, false);
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        const bool success = IsSuccessfulResponse(response);
        Types types;
        if (success) {
            types.emplace();
            std::string_view rest = response->Body;
            // Splits at commas and drops empty parts. With "Device,,Facebook" the first comma is
            // at 6, so "Device" is added and 7 characters go; then a comma at 0 adds nothing; then
            // no comma is found, the length 8 stands in, and "Facebook" is added.
            while (!rest.empty()) {
                const std::size_t comma = std::min(rest.find(','), rest.size());
                if (comma > 0) {
                    types->emplace_back(rest.substr(0, comma));
                }
                // The last part has no comma behind it, so comma + 1 would exceed the length; the
                // cap keeps remove_prefix within its precondition and empties the view, which ends
                // the loop.
                rest.remove_prefix(std::min(comma + 1, rest.size()));
            }
        }
        if (callback) {
            callback(success, types);
        }
        op->CompleteWithData(std::move(types));
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<bool>>
ProfileService::LinkSyncIds(const std::vector<std::pair<std::string, std::string>>& syncIds, SuccessCallback callback) {
    Engine::JsonNode body = Engine::JsonNode::object();
    // The pairs become keys of one object, so when a name occurs twice the later value replaces
    // the earlier one.
    for (const auto& [name, value] : syncIds) {
        body[name] = value;
    }
    return SendForSuccess("POST", std::string(PROFILE_SYNC), body.dump(1, '\t'), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> ProfileService::UnlinkSyncIds(std::string_view syncIdType,
                                                                    SuccessCallback callback) {
    // The type is escaped as a single path segment: "no such/type" becomes "no%20such%2Ftype", and
    // its slash does not start a new segment.
    return SendForSuccess("DELETE", ParameterizedUrlBuilder::FormatPath(PROFILE_SYNC_ARG, {syncIdType}), {},
                          std::move(callback));
}

std::shared_ptr<AsyncOperation<std::optional<bool>>> ProfileService::CheckExistence(std::string url,
                                                                                    ProfileExistChecked callback) {
    auto op = NewAccountOperation<std::optional<bool>>();
    auto request = _requestManager->CreateRequest("GET", url, {}, {}, true, false);
    SetRequestCallback<std::optional<bool>>(
        *request, [op, callback = std::move(callback)](bool success, std::optional<bool> exists) {
            // On failure the value is cleared, so nullopt means "not known" and false means the
            // backend said the profile does not exist.
            if (!success) {
                exists.reset();
            }
            if (callback) {
                callback(success, exists);
            }
            op->CompleteWithData(exists);
        });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<std::optional<bool>>>
ProfileService::CheckExistenceWithVendorId(std::string_view vendorId, ProfileExistChecked callback) {
    // The vendor id is the device's identifier: the log masks it, also as the path carries it.
    Engine::Log::AddSecret(std::string(vendorId));
    Engine::Log::AddSecret(ParameterizedUrlBuilder::EscapeDataString(vendorId));
    return CheckExistence(ParameterizedUrlBuilder::FormatPath(PROFILE_EXISTS_VENDOR_ID_ARG, {vendorId}),
                          std::move(callback));
}

std::shared_ptr<AsyncOperation<std::optional<bool>>>
ProfileService::CheckExistenceWithUserId(std::string_view userId, ProfileExistChecked callback) {
    return CheckExistence(ParameterizedUrlBuilder::FormatPath(PROFILE_EXISTS_ARG, {userId}), std::move(callback));
}

std::shared_ptr<AsyncOperation<IProfileService::ShortProfileList>>
ProfileService::ProfileSearch(const std::string& textOrId, bool byId,
                              std::optional<std::pair<std::int32_t, std::int32_t>> ratingRange, std::int32_t count,
                              std::int32_t page, std::optional<bool> allowsFind,
                              const std::optional<std::string>& ignoredId, ProfileUsernameSearchResult callback) {
    ParameterizedUrlBuilder url(PROFILE2);
    if (ignoredId) {
        url.AddField("_id.ne", *ignoredId);
    }
    if (allowsFind) {
        url.AddField("progress.AllowsFindProfileInSearch.eq", *allowsFind ? "True" : "False");
    }
    // An id search sends its condition even for an empty text. A name search with an empty text
    // sends none and so matches players of any name.
    if (byId) {
        url.AddField("_id.eq", textOrId);
    } else if (!textOrId.empty()) {
        // The text is lowered because it is compared with the stored lower-case name, and AddField
        // escapes it: "TOM & JERRY" is sent as "tom%20%26%20jerry".
        url.AddField("progress.LowerUsername.sw", ToLowerText(textOrId));
    }
    if (ratingRange) {
        url.AddField("progress.RealRating.gte", std::to_string(ratingRange->first));
        url.AddField("progress.RealRating.lte", std::to_string(ratingRange->second));
    }
    // This condition goes with every search, by id too: a player with no match counted is not
    // asked for.
    url.AddField("progress.AnalyticsData.MatchNum.gte", "1");
    url.AddField("sort", "progress.RealRating");
    url.AddField("orderBy", "asc");
    url.AddField("count", std::to_string(count));
    url.AddField("page", std::to_string(page));
    url.AddField("fields", ProfileFieldsHelper::SHORT_PROFILE);

    auto op = NewAccountOperation<ShortProfileList>();
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Answer = std::optional<std::vector<DataContainers::Transport::Profile>>;
    SetRequestCallback<Answer>(*request, [op, callback = std::move(callback)](bool success, Answer profiles) {
        ShortProfileList shorts;
        if (success && profiles) {
            shorts.emplace();
            // Records without progress are left out, so the list can be shorter than count even
            // when more pages follow.
            for (DataContainers::Transport::Profile& profile : *profiles) {
                if (auto model = ExtractShortProfile(profile)) {
                    shorts->push_back(std::move(model));
                }
            }
        }
        if (callback) {
            callback(success, shorts);
        }
        op->CompleteWithData(std::move(shorts));
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<ProfileService::FacebookFriends>>
ProfileService::GetFacebookFriends(const std::vector<std::string>& facebookIds, std::optional<std::int32_t> count,
                                   std::optional<std::int32_t> skip, FacebookFriendsReceived callback) {
    ParameterizedUrlBuilder url(PROFILE_SYNC);
    url.AddField("gameVersion", GameVersion);
    // The ids share one parameter, each escaped and joined by plain commas: "fb 1" and "fb2" give
    // facebookId=fb%201,fb2.
    url.AddFields("facebookId", std::span<const std::string>(facebookIds));
    url.AddField("fields", ProfileFieldsHelper::SHORT_PROFILE);
    if (count) {
        url.AddField("count", std::to_string(*count));
    }
    if (skip) {
        url.AddField("skip", std::to_string(*skip));
    }
    auto op = NewAccountOperation<FacebookFriends>();
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Answer = std::optional<std::vector<CompatibleProfile>>;
    SetRequestCallback<Answer>(*request, [op, callback = std::move(callback)](bool success, Answer list) {
        FacebookFriends friends;
        if (success && list) {
            friends.emplace();
            for (CompatibleProfile& entry : *list) {
                // An entry needs both parts: syncIds holds the key and profile the model.
                // Incomplete entries are skipped and the rest of the list is still used.
                if (!entry.syncIds || !entry.profile) {
                    continue;
                }
                auto model = ExtractShortProfile(*entry.profile);
                // Two entries of one Facebook id: the first one stays.
                if (model && !friends->contains(entry.syncIds->facebookId)) {
                    friends->emplace(entry.syncIds->facebookId, std::move(model));
                }
            }
        }
        if (callback) {
            callback(success, friends);
        }
        op->CompleteWithData(std::move(friends));
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

} // namespace VT
