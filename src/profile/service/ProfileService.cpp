/*
 * Talks to the backend about profiles: fetches them whole or by field, saves the record, reads and
 * deletes commands, and resets progress. A typical method builds a URL, creates a request,
 * attaches an answer callback and returns the operation that completes with the result. The answer
 * callbacks written out here serve the caller's callback before they complete the operation. Those
 * that touch the service itself hold a copy of _alive and check it first, as an answer may outlast
 * the service. Two events carry the player's own profile and a reset one on to the Profile holder,
 * which the constructor connects.
 */
#include "profile/service/ProfileService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/Profile.h"
#include "data/profile/ProfileData.h"
#include "engine/json/Json.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"
#include "profile/service/PlayerService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

namespace VT {
namespace {

using DataContainers::ProfileData;
using DataContainers::Transport::Commit;
using DataContainers::Transport::CompatibleProfile;
using CompatibleList = std::optional<std::vector<CompatibleProfile>>;

template <class T> std::shared_ptr<AsyncOperation<T>> NewOperation() {
    return std::make_shared<AsyncOperation<T>>();
}

// {"Level", "RealRating"} becomes "Level,RealRating". An empty list gives an empty text, which
// ProfileQuery takes as no field filter.
std::string Joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) {
        text += (text.empty() ? "" : ",") + value;
    }
    return text;
}

// Takes the field names as one ready text, so that a caller's list put through Joined and the
// fixed sets of ProfileFieldsHelper can both be used.
std::string ProfileQuery(const std::vector<std::string>& ids, std::string_view fields) {
    ParameterizedUrlBuilder url(ProfileService::PROFILE);
    url.AddField("gameVersion", ProfileService::GameVersion);
    url.AddFields("ids", std::span<const std::string>(ids));
    if (!fields.empty()) {
        url.AddField("fields", fields);
    }
    return url.ToString();
}

// Rule A: a full model of each profile, its record taking the profile's user id.
std::shared_ptr<ProfileModel> FullModel(DataContainers::Transport::Profile& profile) {
    if (!profile.progress) {
        return nullptr;
    }
    profile.progress->UserId = profile._id;
    auto model = std::make_shared<ProfileModel>();
    model->UpdateFrom(*profile.progress);
    return model;
}

// The body of a partial save: the record's top-level members named by the fields (ignoring case), in the
// record's order. Nested names ("CardsIds.Level") name no top-level member and select nothing.
std::optional<std::string> PartialBody(const std::string& whole, const std::vector<std::string>& fields) {
    auto parsed = Engine::JsonValue::Parse(whole);
    // Returning no body here ends as a failed save: UpdateProgress passes an empty text on and
    // SendSave then sends nothing.
    if (!parsed || !parsed.Value().IsObject()) {
        return std::nullopt;
    }
    auto sameName = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The casts are needed because std::tolower is undefined for negative char
                   // values, which bytes outside ASCII can have.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    // For a record {"Level": 3, "RealRating": 1200} and the fields {"realrating",
    // "CardsIds.Level"} the part is {"RealRating": 1200}, with the record's own spelling. If no
    // field matches, the part is "{}", which is not an empty text and is therefore still sent.
    Engine::JsonNode part = Engine::JsonNode::object();
    for (const auto& [name, value] : parsed.Value().Node().items()) {
        for (const std::string& field : fields) {
            if (sameName(name, field)) {
                part[name] = value;
                break;
            }
        }
    }
    return part.dump(1, '\t');
}

// A successful answer's body as a save result; an answer that is not a readable commit is a failure.
std::pair<ProfileService::UpdateProgressResponse, std::int32_t> ReadCommit(const HTTPRequest& finished) {
    using Response = ProfileService::UpdateProgressResponse;
    // Gives the save's result and a commit number. Failures found before a commit could be read
    // carry -1.
    const Engine::HttpResponse* response = finished.Response();
    if (!IsSuccessfulResponse(response)) {
        return {Response::Fail, -1};
    }
    Commit commit;
    if (response->Body.empty() || !JsonSerializationExtension::TryDeserialize(response->Body, commit)) {
        KLogger::LogErrorFormat("[Service] - the answer to the profile save (status {0}) is not a readable commit",
                                response->StatusCode);
        return {Response::Fail, -1};
    }
    // An answer without a profile is a plain success and yields the commit's own number. With a
    // profile, recoveryNeeded decides and the number is that profile's version: "CHOICE" with
    // version 41 gives ChoiceRecovery and 41. Any other text gives Fail, still with the version.
    if (!commit.profile) {
        return {Response::Success, commit.commitId};
    }
    const Response recovery = commit.recoveryNeeded == "CHOICE"  ? Response::ChoiceRecovery
                              : commit.recoveryNeeded == "FORCE" ? Response::ForceRecovery
                                                                 : Response::Fail;
    return {recovery, commit.profile->version};
}

} // namespace

// Both subscribers look the holder up when the event is raised and capture nothing, so the holder
// may be created after the service. While there is none, the event has no effect on it.
ProfileService::ProfileService() {
    // The profile holder adopts the player's profile and a reset one.
    OnCurrentProfileReceived.Subscribe([](std::shared_ptr<ProfileModel> model, DateTime createdAt) {
        if (Profile* holder = Profile::Instance()) {
            holder->CurrentProfileReceived(std::move(model), createdAt);
        }
    });
    OnProfileProgressReset.Subscribe([](bool success, std::shared_ptr<ProfileModel> model, DateTime createdAt) {
        if (Profile* holder = Profile::Instance()) {
            holder->ProgressResetHandler(success, std::move(model), createdAt);
        }
    });
    // Registers a plain pointer to this service, which the destructor has to withdraw.
    Requests::ProfileCommands::Install(this);
}

ProfileService::~ProfileService() {
    *_alive = false;
    // Withdraws the registration only if it is still this service's own. If a newer service has
    // installed itself before the old one is destroyed, clearing it unconditionally would remove
    // the newer one.
    if (Requests::ProfileCommands::Source() == this) {
        Requests::ProfileCommands::Install(nullptr);
    }
}

// The shared path of the queries that return lists of full models. With battle set, each record
// also takes its creation time from the envelope and each model is announced through
// OnUserProfileReceived, before the caller's callback sees the list.
std::shared_ptr<AsyncOperation<std::optional<ProfileService::ModelList>>>
ProfileService::Describe(const std::string& query, bool battle, ProfilesReceived callback) {
    auto op = NewOperation<std::optional<ModelList>>();
    auto request = _requestManager->CreateRequest("GET", query, {}, {}, true, false);
    SetRequestCallback<CompatibleList>(*request, [this, op, battle, callback = std::move(callback),
                                                  alive = _alive](bool success, CompatibleList list) {
        // No value means that the request failed or the answer held no list; an empty list means
        // that it was answered without a usable profile.
        std::optional<ModelList> models;
        if (success && list) {
            models.emplace();
            for (CompatibleProfile& entry : *list) {
                // Skipping entries without progress also ensures that FullModel returns a model
                // below, so model->UserId can be read without a null check.
                if (!entry.profile || !entry.profile->progress) {
                    continue;
                }
                if (battle) {
                    entry.profile->progress->CreatedAt = TimeUtils::UnixSecondsToInnerTime(entry.profile->createdAt);
                }
                std::shared_ptr<ProfileModel> model = FullModel(*entry.profile);
                models->push_back(model);
                // The flag is read again for each entry, because a listener may destroy the
                // service in the middle of the loop.
                if (battle && *alive) {
                    OnUserProfileReceived.Invoke(model->UserId, model);
                }
            }
        }
        if (callback) {
            callback(success, models);
        }
        op->CompleteWithData(std::move(models));
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<std::optional<ProfileService::ModelList>>>
ProfileService::DescribeProgress(const std::vector<std::string>& userIds, const std::vector<std::string>& fields,
                                 ProfilesReceived callback) {
    return Describe(ProfileQuery(userIds, Joined(fields)), false, std::move(callback));
}

void ProfileService::GetProfiles(const std::vector<std::string>& userIds, UserProfileReceived callback) {
    // DescribeProgress runs Describe with battle off, so no event is raised there and each profile
    // is announced once, by the lambda below.
    DescribeProgress(
        userIds, {},
        [this, callback = std::move(callback), alive = _alive](bool success, const std::optional<ModelList>& models) {
            // On failure neither the callback nor the event is called. A caller that must learn of
            // failures needs DescribeProgress, which reports them.
            if (!success || !models) {
                return;
            }
            for (const auto& model : *models) {
                if (callback) {
                    callback(model->UserId, model);
                }
            }
            // A second pass, so the caller has received all its models before the first listener
            // hears of one. The flag is read after the callbacks, since one of them may have
            // destroyed the service.
            if (*alive && !OnUserProfileReceived.Empty()) {
                for (const auto& model : *models) {
                    OnUserProfileReceived.Invoke(model->UserId, model);
                }
            }
        });
}

std::shared_ptr<AsyncOperation<std::optional<std::vector<std::shared_ptr<ShortProfileModel>>>>>
ProfileService::GetShortProfiles(const std::vector<std::string>& ids, ShortProfilesReceived callback) {
    using Shorts = std::optional<std::vector<std::shared_ptr<ShortProfileModel>>>;
    auto op = NewOperation<Shorts>();
    auto request = _requestManager->CreateRequest("GET", ProfileQuery(ids, ProfileFieldsHelper::SHORT_PROFILE), {}, {},
                                                  true, false);
    // Captures neither this nor the flag, since the answer touches no member of the service.
    SetRequestCallback<CompatibleList>(
        *request, [op, callback = std::move(callback)](bool success, CompatibleList list) {
            Shorts shorts;
            if (success && list) {
                shorts.emplace();
                for (CompatibleProfile& entry : *list) {
                    // Entries without a profile, and those from which no short profile can be
                    // extracted, are left out, so the result may be shorter than ids.
                    if (auto model = entry.profile ? ExtractShortProfile(*entry.profile) : nullptr) {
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

std::shared_ptr<AsyncOperation<ProfileService::SquadProfileList>> ProfileService::GetSquadPlayerProfiles(
    const std::vector<std::string>& ids, std::function<void(bool success, const SquadProfileList& profiles)> callback) {
    // A separate operation is needed because the one Describe returns carries full models. It is
    // completed inside Describe's callback, after the conversion.
    auto op = NewOperation<SquadProfileList>();
    Describe(ProfileQuery(ids, ProfileFieldsHelper::SQUAD_PROFILE), false,
             [op, callback = std::move(callback)](bool success, const std::optional<ModelList>& models) {
                 SquadProfileList squad;
                 // A failed request leaves the squad empty. The operation's result alone then
                 // looks like an answer without members; only the callback's success argument
                 // shows the difference.
                 for (const auto& model : models.value_or(ModelList{})) {
                     if (auto member = SquadPlayerProfileModel::FromProfileModel(model)) {
                         squad.push_back(std::move(member));
                     }
                 }
                 if (callback) {
                     callback(success, squad);
                 }
                 op->CompleteWithData(std::move(squad));
             });
    return op;
}

std::shared_ptr<AsyncOperation<std::optional<ProfileService::ModelList>>>
ProfileService::GetBattleProfiles(const std::vector<std::string>& userIds, ProfilesReceived callback) {
    return Describe(ProfileQuery(userIds, ProfileFieldsHelper::BATTLE_PROFILE), true, std::move(callback));
}

std::shared_ptr<AsyncOperation<std::optional<ProfileService::ModelList>>>
ProfileService::DescribeProgressBySyncId(const std::vector<std::pair<std::string, std::string>>& syncIds,
                                         const std::vector<std::string>& fields, const std::vector<std::string>& sortBy,
                                         std::optional<std::int32_t> count, std::optional<std::int32_t> skip,
                                         ProfilesReceived callback) {
    ParameterizedUrlBuilder url(PROFILE_SYNC);
    url.AddField("gameVersion", GameVersion);
    if (!fields.empty()) {
        url.AddFields("fields", std::span<const std::string>(fields));
    }
    if (!sortBy.empty()) {
        url.AddFields("sortBy", std::span<const std::string>(sortBy));
    }
    // Tests for presence, not for the number: an absent count is left out of the query, while a
    // count of 0 is sent as "0". The same holds for skip.
    if (count) {
        url.AddField("count", std::to_string(*count));
    }
    if (skip) {
        url.AddField("skip", std::to_string(*skip));
    }
    // Each pair becomes a query parameter of its own, named by its first half: {"device", "12"}
    // adds device with the value 12.
    for (const auto& [name, value] : syncIds) {
        url.AddField(name, value);
    }
    return Describe(url.ToString(), false, std::move(callback));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>>
ProfileService::DescribeProfile(const std::string& userId, const std::vector<std::string>& fields,
                                ProfileDescribed callback) {
    auto op = NewOperation<std::shared_ptr<ProfileModel>>();
    ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(PROFILE_ARG, {userId}));
    if (!fields.empty()) {
        url.AddFields("fields", std::span<const std::string>(fields));
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Answer = std::optional<DataContainers::Transport::Profile>;
    SetRequestCallback<Answer>(
        *request, [this, op, userId, callback = std::move(callback), alive = _alive](bool success, Answer profile) {
            std::shared_ptr<ProfileModel> model;
            // Stays at the minimum when there is no usable profile, so the callback gets a null
            // model together with DateTime::MinValue().
            DateTime createdAt = DateTime::MinValue();
            if (success && profile && profile->progress) {
                // Has to run before TryUpdateCurrentProfile: it writes the user id into the same
                // record that is passed on there. The model made here is the caller's own,
                // separate from the one the holder gets.
                model = FullModel(*profile);
                createdAt = TimeUtils::UnixSecondsToUtc(profile->createdAt);
                if (*alive) {
                    TryUpdateCurrentProfile(userId, &*profile->progress, profile->createdAt, {});
                }
            }
            if (callback) {
                callback(success, userId, model, createdAt);
            }
            op->CompleteWithData(std::move(model));
        });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>> ProfileService::DescribeProgressByUserId(
    const std::string& userId, const std::optional<std::vector<std::string>>& fields, ProgressDescribed callback) {
    auto op = NewOperation<std::shared_ptr<ProfileModel>>();
    ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(PROFILE_ARG_PROGRESS, {userId}));
    // An absent list and an empty one mean the same here: no field filter.
    // ForceUpdateHandleRequest relies on an absent list being accepted.
    if (fields && !fields->empty()) {
        url.AddFields("fields", std::span<const std::string>(*fields));
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Answer = std::optional<ProfileData>;
    SetRequestCallback<Answer>(*request, [op, userId, callback = std::move(callback)](bool success, Answer progress) {
        std::shared_ptr<ProfileModel> model;
        if (success && progress) {
            // This answer is the bare record without an envelope, so the id comes from the
            // request's argument and is set before the model reads the record.
            progress->UserId = userId;
            model = std::make_shared<ProfileModel>();
            model->UpdateFrom(*progress);
        }
        if (callback) {
            callback(success, model);
        }
        op->CompleteWithData(std::move(model));
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<ProfileService::UpdateProgressResponse>>
ProfileService::UpdateProgress(const ProfileData& document, std::optional<std::string> senderType,
                               UpdateProgressDelegate callback) {
    auto whole = JsonSerializationExtension::Serialize(document);
    if (!whole) {
        KLogger::LogErrorFormat("[Service] - the profile record cannot be written: {0}", whole.Error());
    }
    // A record that can't be serialized goes on as an empty body. SendSave turns that into a
    // failed save, so the callback and the operation are still served.
    return SendSave(whole ? whole.Value() : std::string(), false, document, std::move(senderType), std::move(callback));
}

std::shared_ptr<AsyncOperation<ProfileService::UpdateProgressResponse>>
ProfileService::UpdateProgress(const ProfileData& document, const std::vector<std::string>& fieldNames,
                               std::optional<std::string> senderType, UpdateProgressDelegate callback) {
    auto whole = JsonSerializationExtension::Serialize(document);
    // The part is cut out of the whole serialized record, so its values are written exactly as a
    // full save would write them.
    std::optional<std::string> part = whole ? PartialBody(whole.Value(), fieldNames) : std::nullopt;
    if (!part) {
        KLogger::LogError("[Service] - the profile record cannot be written for a partial save");
    }
    return SendSave(part.value_or(std::string()), true, document, std::move(senderType), std::move(callback));
}

std::shared_ptr<AsyncOperation<ProfileService::UpdateProgressResponse>>
ProfileService::SendSave(std::string body, bool isPart, const ProfileData& document,
                         std::optional<std::string> senderType, UpdateProgressDelegate callback) {
    auto op = NewOperation<UpdateProgressResponse>();
    ParameterizedUrlBuilder url(PROFILE);
    // A record without a commit number still sends the parameter, with an empty value.
    url.AddField("commitId", document.CommitId ? std::to_string(*document.CommitId) : std::string());
    if (isPart) {
        url.AddField("isPart", "true");
    }
    // An empty body creates no request at all, which leads into the failure branch below.
    auto request = body.empty() ? nullptr
                                : _requestManager->CreateRequest("PUT", url.ToString(), RequestData(std::move(body)),
                                                                 UserId(), true, true);
    if (!request) {
        // Nothing to send: the save failed here, as a failed request would.
        if (callback) {
            callback(UpdateProgressResponse::Fail, -1);
        }
        // On this path the callback has already run and the operation is already complete when the
        // caller receives it.
        op->CompleteWithData(UpdateProgressResponse::Fail);
        return op;
    }
    // Uses the raw finish callback because ReadCommit needs the status and the body themselves to
    // tell a commit from a failure.
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const auto [response, commitId] = ReadCommit(finished);
        if (callback) {
            callback(response, commitId);
        }
        // The operation carries only the result; the commit number reaches the caller through the
        // callback alone.
        op->CompleteWithData(response);
    });
    return _requestManager->SendRequest(request, op, true, true, true, std::move(senderType));
}

std::shared_ptr<AsyncOperation<bool>> ProfileService::DescribeCommands(
    std::function<void(bool success, std::optional<Requests::ProfileCommandList> commands)> callback) {
    auto op = NewOperation<bool>();
    auto request = _requestManager->CreateRequest("GET", PROFILE_COMMAND, {}, UserId(), true, false);
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        bool success = IsSuccessfulResponse(response);
        std::optional<Requests::ProfileCommandList> commands;
        if (success) {
            // A list is set before the body is looked at, so status 204 or an empty body reads as
            // success with no commands.
            commands.emplace();
            if (response->StatusCode != 204 && !response->Body.empty()) {
                auto parsed = Engine::JsonValue::Parse(response->Body);
                if (parsed && parsed.Value().IsObject()) {
                    // {"forceUpdate": true, "forceUpdateFields": ["RealRating"]} becomes two pairs
                    // of name and value, the form in which ForceUpdateHandleRequest searches them.
                    for (const auto& [name, value] : parsed.Value().Node().items()) {
                        commands->emplace_back(name, Engine::JsonValue(value));
                    }
                } else {
                    KLogger::LogError("[Service] - the profile commands are not a JSON object");
                    // A body that is no JSON object turns the success into a failure. The list is
                    // dropped too, so that it can't be mistaken for an answer without commands.
                    success = false;
                    commands.reset();
                }
            }
        }
        if (callback) {
            callback(success, std::move(commands));
        }
        op->CompleteWithData(success);
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<bool>> ProfileService::SendForSuccess(std::string method, std::string url,
                                                                     std::string body, SuccessCallback callback) {
    auto op = NewOperation<bool>();
    // An empty body text means a request without data, which is what the callers without a body
    // rely on.
    auto request = _requestManager->CreateRequest(
        std::move(method), url, body.empty() ? RequestData() : RequestData(std::move(body)), UserId(), true, false);
    SetSuccessCallback(*request, op, std::move(callback));
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<bool>>
ProfileService::DeleteCommands(const std::optional<std::vector<std::string>>& names, SuccessCallback callback) {
    std::string body;
    // {"forceUpdate", "forceUpdateFields"} is sent as a JSON array of both names. Without names
    // there is no body and the request equals that of ClearCommands, whereas an empty list is sent
    // as "[]".
    if (names) {
        body = Engine::JsonNode(*names).dump();
    }
    return SendForSuccess("DELETE", std::string(PROFILE_COMMAND), std::move(body), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> ProfileService::ClearCommands(SuccessCallback callback) {
    return SendForSuccess("DELETE", std::string(PROFILE_COMMAND), {}, std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> ProfileService::DeleteCommand(std::string_view name, SuccessCallback callback) {
    // The name goes into the path and not into a body, unlike in DeleteCommands.
    return SendForSuccess("DELETE", ParameterizedUrlBuilder::FormatPath(PROFILE_COMMAND_ARG, {name}), {},
                          std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> ProfileService::DeleteProfile(SuccessCallback callback) {
    // Raises none of the service's events itself, so the Profile holder is not told from here, in
    // contrast to ResetProgress.
    return SendForSuccess("DELETE", std::string(PROFILE), {}, std::move(callback));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>>
ProfileService::ResetProgress(ProfileProgressReset callback) {
    auto op = NewOperation<std::shared_ptr<ProfileModel>>();
    auto defaults = ProfileRegistryData::DefaultPlayerProfile();
    if (!defaults) {
        KLogger::LogError("[Service] - there is no default player profile to reset the progress to");
        // Without a default record nothing is sent: callback, event and operation all report the
        // failure before the method returns.
        if (callback) {
            callback(false, nullptr, DateTime::Now());
        }
        OnProfileProgressReset.Invoke(false, nullptr, DateTime::Now());
        op->CompleteWithData(nullptr);
        return op;
    }
    // A copy: the game data's default record stays as it is.
    auto document = std::make_shared<ProfileData>(defaults->GetProfileData());
    // Set on the copy before it is sent, so both the request and the model built from the copy
    // later carry the player's id.
    document->UserId = UserId();
    auto request =
        _requestManager->CreateRequest("DELETE", PROFILE_PROGRESS, RequestData(*document), UserId(), true, false);
    // No operation is handed over here, because this one completes with a model and not with a
    // bool; the lambda completes it itself.
    SetSuccessCallback(*request, nullptr,
                       [this, op, document, callback = std::move(callback), alive = _alive](bool success) {
                           std::shared_ptr<ProfileModel> model;
                           if (success) {
                               // The new model comes from the record that was sent, not from the
                               // answer. The shared pointer keeps that record alive until then.
                               model = std::make_shared<ProfileModel>();
                               model->UpdateFrom(*document);
                           }
                           const DateTime now = DateTime::Now();
                           if (callback) {
                               callback(success, model, now);
                           }
                           // Read after the callback, which may have destroyed the service. The
                           // Profile holder takes over the reset model through this event.
                           if (*alive) {
                               OnProfileProgressReset.Invoke(success, model, now);
                           }
                           op->CompleteWithData(std::move(model));
                       });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<std::int32_t>> ProfileService::FetchLatestCommitId(ProfileCommitIdReceived callback) {
    auto op = NewOperation<std::int32_t>();
    auto request = _requestManager->CreateRequest("GET", PROFILE_COMMIT, {}, UserId(), true, false);
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        bool success = IsSuccessfulResponse(response);
        std::int32_t commitId = -1;
        if (success) {
            const std::string& body = response->Body;
            const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), commitId);
            // The whole body must be a number that fits: "42" gives 42, while "42x", " 42" and a
            // value beyond 32 bits fail. std::from_chars has already stored 42 for "42x", hence
            // the reset to -1 below.
            if (error != std::errc() || end != body.data() + body.size()) {
                KLogger::LogError("[Service] - the latest commit number is not a number");
                success = false;
                commitId = -1;
            }
        }
        if (callback) {
            callback(success, commitId);
        }
        op->CompleteWithData(commitId);
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<DateTime>> ProfileService::GetProfileTime(TimeReceived callback) {
    auto op = NewOperation<DateTime>();
    auto request = _requestManager->CreateRequest("GET", PROFILE_TIME, {}, {}, true, false);
    SetRequestCallback<std::int64_t>(
        *request, [op, callback = std::move(callback)](bool success, std::int64_t seconds) {
            // The backend answers in Unix seconds. A failure gives DateTime::MinValue(), which is
            // also all that a caller waiting only on the operation sees of it.
            const DateTime time = success ? TimeUtils::UnixSecondsToUtc(seconds) : DateTime::MinValue();
            if (callback) {
                callback(success, time);
            }
            op->CompleteWithData(time);
        });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>>
ProfileService::ListUsersIds(const std::string& url, UsersIdsListed callback) {
    using Ids = std::optional<std::vector<std::string>>;
    auto op = NewOperation<Ids>();
    auto request = _requestManager->CreateRequest("GET", url, {}, UserId(), true, false);
    SetRequestCallback<Ids>(*request, [op, callback = std::move(callback)](bool success, Ids ids) {
        // Drops whatever list may have been read, so a failure is reported without ids in both the
        // callback and the operation.
        if (!success) {
            ids.reset();
        }
        if (callback) {
            callback(success, ids);
        }
        op->CompleteWithData(std::move(ids));
    });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>>
ProfileService::ListRandomUsersIds(std::optional<std::int32_t> count, UsersIdsListed callback) {
    ParameterizedUrlBuilder url(PROFILE_RANDOM);
    if (count) {
        url.AddField("count", std::to_string(*count));
    }
    return ListUsersIds(url.ToString(), std::move(callback));
}

std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>>
ProfileService::ListClosestUsersIds(std::optional<std::int32_t> count, std::optional<std::int32_t> level,
                                    UsersIdsListed callback) {
    ParameterizedUrlBuilder url(PROFILE_CLOSEST);
    // Absent values are left out of the query, so 0 is still sent as a number, for count as for
    // level.
    if (count) {
        url.AddField("count", std::to_string(*count));
    }
    if (level) {
        url.AddField("level", std::to_string(*level));
    }
    return ListUsersIds(url.ToString(), std::move(callback));
}

void ProfileService::TryUpdateCurrentProfile(const std::string& userId, ProfileData* document,
                                             std::int64_t createdAtSeconds, const std::string& tokenType) {
    // Lets only the signed-in player's own record through; DescribeProfile calls this for
    // whichever user it fetched.
    if (!document || !IsAuthorized() || userId != AuthenticatedUserId) {
        return;
    }
    // Fills in the running version only where the record has none, and does so before UpdateFrom
    // so that the model receives it.
    if (document->AnalyticsData.FirstClientVersion.empty() && _requestManager) {
        document->AnalyticsData.FirstClientVersion = _requestManager->Settings().ApplicationVersion;
    }
    Profile* holder = Profile::Instance();
    // The holder's existing model is updated in place, so code that already holds a pointer to it
    // sees the new values. A new model is made only when there is none.
    std::shared_ptr<ProfileModel> model = holder ? holder->CurrentProfile() : nullptr;
    if (!model) {
        model = std::make_shared<ProfileModel>();
    }
    model->UpdateFrom(*document);
    if (!tokenType.empty() && PreviousAuthTokenTypeChanged) {
        PreviousAuthTokenTypeChanged(tokenType);
    }
    // Raised once the model is filled, as the constructor's subscriber passes it straight on to
    // the holder.
    OnCurrentProfileReceived.Invoke(model, TimeUtils::UnixSecondsToUtc(createdAtSeconds));
}

std::shared_ptr<AsyncOperation<bool>> ResetProfile() {
    // A separate operation, because the one from ResetProgress completes with a model. Without a
    // service or a signed-in player it is returned already completed with false.
    auto result = std::make_shared<AsyncOperation<bool>>();
    ServiceRef<ProfileService> service = ServiceManager::GetService<ProfileService>();
    if (!service || !service->IsAuthorized()) {
        result->CompleteWithData(false);
        return result;
    }
    service->ResetProgress(
        [result](bool success, std::shared_ptr<ProfileModel>, const DateTime&) { result->CompleteWithData(success); });
    return result;
}

void InstallProfileServiceFactories() {
    ServiceManager::SetServiceFactory(ServiceSlot::Profile, [] { return std::make_unique<ProfileService>(); });
    // The PlayerService constructor subscribes once, to the push handler present at that moment.
    // This factory must therefore run after the handler exists, or the service made by it hears no
    // pushes.
    ServiceManager::SetServiceFactory(ServiceSlot::Player, [] { return std::make_unique<PlayerService>(); });
}

} // namespace VT
