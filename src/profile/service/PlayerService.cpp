/*
 * Brings player statuses and search results from the backend to callbacks and events by two
 * routes. Requests build a URL, attach an answer callback and return the operation that the send
 * gives back. Pushes come in as raw frames of two subscribed types and are parsed only while the
 * matching event has listeners. A status answer may arrive after the service is gone, so its
 * callback shares the _alive flag and checks it before it touches a member.
 */
#include "profile/service/PlayerService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/TransportPayloads.h"
#include "profile/model/ProfileModel.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace VT {
namespace {

constexpr std::string_view PlayerStatusFrame = "playerStatus";
constexpr std::string_view PlayersFoundFrame = "findPlayersResult";

// A push frame's payload read as T; none (logged) when the frame does not read as one.
template <class T> std::optional<T> ReadPayload(const std::string& frame, std::string_view type) {
    Packet<T> packet;
    if (JsonSerializationExtension::TryDeserialize(frame, packet)) {
        return std::move(packet.payload);
    }
    KLogger::LogErrorFormat("[Service] - a \"{0}\" push without a readable payload is ignored", type);
    return std::nullopt;
}

} // namespace

PlayerService::PlayerService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->SubscribeListener(PlayerStatusFrame, PushListener(this, &PlayerService::OnPlayerStatusFrame));
        handler->SubscribeListener(PlayersFoundFrame, PushListener(this, &PlayerService::OnPlayersFoundFrame));
    } else {
        KLogger::LogError("[PlayerService] - there is no push handler: status pushes are not heard");
    }
}

// Clears the flag that pending answers share, then takes back both push subscriptions, which were
// made with a plain this and must not outlive the object.
PlayerService::~PlayerService() {
    *_alive = false;
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->UnsubscribeListener(PlayerStatusFrame, PushListener(this, &PlayerService::OnPlayerStatusFrame));
        handler->UnsubscribeListener(PlayersFoundFrame, PushListener(this, &PlayerService::OnPlayersFoundFrame));
    }
}

void PlayerService::AddOnPlayerStatusReceived(PlayerStatusReceivedDelegate handler) {
    OnPlayerStatusReceived.Subscribe(std::move(handler));
}

void PlayerService::RemoveOnPlayerStatusReceived(const PlayerStatusReceivedDelegate& handler) {
    OnPlayerStatusReceived.Unsubscribe(handler);
}

std::shared_ptr<AsyncOperation<IPlayerService::StatusMap>>
PlayerService::GetPlayerStatuses(const std::vector<std::string>& playerIds, PlayersStatusesCallback callback) {
    auto op = std::make_shared<AsyncOperation<StatusMap>>();
    ParameterizedUrlBuilder url(PLAYER_STATUS);
    url.AddFields("_id.in", std::span<const std::string>(playerIds));
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Answer = std::optional<std::map<std::string, std::string>>;
    // The lambda holds its own reference to the flag, so the flag can still be read after the
    // service has been destroyed.
    SetRequestCallback<Answer>(
        *request, [this, op, callback = std::move(callback), alive = _alive](bool success, const Answer& answer) {
            StatusMap statuses;
            // A failed request and a successful one with a null answer both give an empty map; the
            // success argument tells them apart.
            if (success && answer) {
                for (const auto& [id, text] : *answer) {
                    statuses.emplace(id, DataContainers::PlayerStatusHelper::ToStatus(text));
                }
            }
            if (callback) {
                callback(success, statuses);
            }
            // Checked after the caller's callback, because that callback may itself destroy the
            // service. The operation is completed last, since the map is moved into it, and it is
            // completed even when the service is gone.
            if (*alive) {
                OnPlayersStatusesReceived.Invoke(success, statuses);
            }
            op->CompleteWithData(std::move(statuses));
        });
    return _requestManager->SendRequest(request, op, true, true, true);
}

std::shared_ptr<AsyncOperation<bool>> PlayerService::SetPlayerStatus(const std::string& playerId,
                                                                     DataContainers::PlayerStatus status,
                                                                     std::function<void(bool success)> callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    ParameterizedUrlBuilder url(PLAYER_STATUS);
    url.AddField("id", playerId);
    url.AddField("status", DataContainers::PlayerStatusHelper::ToString(status));
    auto request = _requestManager->CreateRequest("PUT", url.ToString(), {}, {}, true, false);
    SetSuccessCallback(*request, op, std::move(callback));
    return _requestManager->SendRequest(request, op, true, true, true);
}

void PlayerService::OnPlayerStatusFrame(const std::string& frame) {
    // Without listeners the frame is not even parsed, so an unreadable one goes unlogged as well.
    if (OnPlayerStatusReceived.Empty()) {
        return;
    }
    if (auto payload =
            ReadPayload<DataContainers::Transport::PlayerStatusReceivedResponsePayload>(frame, PlayerStatusFrame)) {
        OnPlayerStatusReceived.Invoke(DataContainers::PlayerStatusHelper::ToStatus(payload->status), payload->playerId);
    }
}

void PlayerService::OnPlayersFoundFrame(const std::string& frame) {
    if (OnPlayersFound.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::PlayersFoundResponsePayload>(frame, PlayersFoundFrame);
    if (!payload) {
        return;
    }
    std::vector<std::shared_ptr<ProfileModel>> players;
    // A missing result list is treated as an empty one. Results without progress are skipped, so
    // listeners may get fewer players than the frame named.
    for (auto& result : payload->results.value_or(std::vector<DataContainers::Transport::Profile>{})) {
        if (!result.progress) {
            continue;
        }
        // The id and both times stand in the envelope around the record, so they are copied into
        // it before UpdateFrom reads it.
        result.progress->UserId = result._id;
        result.progress->UpdatedAt = TimeUtils::UnixSecondsToInnerTime(result.updatedAt);
        result.progress->CreatedAt = TimeUtils::UnixSecondsToInnerTime(result.createdAt);
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(*result.progress);
        players.push_back(std::move(model));
    }
    // Raised for an empty list too, which is how listeners learn that a search found nobody.
    OnPlayersFound.Invoke(players);
}

} // namespace VT
