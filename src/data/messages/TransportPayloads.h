/*
 * Defines the records exchanged with the backend, from match, friend, squad and clan messages to
 * request bodies and video listings. They are plain data with public members: the sender fills one
 * in, or a reader fills it from JSON, through the field descriptions registered for each class.
 * Parts that may be missing are held as optional and must be tested before use, while numbers and
 * flags start at 0 or false. Profile is the shared envelope for the answers that return players.
 */
#pragma once

// The backend's push payloads and request and response bodies that travel as plain records.

#include "data/messages/ClanData.h"
#include "data/messages/MatchCompleteData.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/messages/Profile.h"
#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace VT::DataContainers::Transport {

// "matchFound".
class MatchmakingFoundResponsePayload {
    VT_REFLECTABLE(MatchmakingFoundResponsePayload);

public:
    std::string ticketId;
    std::string selectedMap;
};

// "matchSearchStarted".
class MatchmakingStartedResponsePayload {
    VT_REFLECTABLE(MatchmakingStartedResponsePayload);

public:
    std::string ticketId;
    std::string matchType;
};

// "matchSearchCancel".
class MatchmakingCancelResponsePayload {
    VT_REFLECTABLE(MatchmakingCancelResponsePayload);

public:
    std::string ticketId;
    // False until set, so a record left at its defaults counts as not successful.
    bool successful = false;
};

// "matchFailed".
class MatchmakingFailedResponsePayload {
    VT_REFLECTABLE(MatchmakingFailedResponsePayload);

public:
    std::string ticketId;
};

// "matchComplete".
class MatchReportPayload {
    VT_REFLECTABLE(MatchReportPayload);

public:
    std::string matchId;
    // Optional, so that a missing report differs from a report whose values are all defaults.
    std::optional<MatchCompleteData> matchReport;
};

// "PlayerResult".
class MatchPlayerResultPayload {
    VT_REFLECTABLE(MatchPlayerResultPayload);

public:
    std::string matchId;
    std::optional<MatchPlayerData> playerReport;
};

// "FriendshipStatusChanged".
class FriendshipStatusChangedPayload {
    VT_REFLECTABLE(FriendshipStatusChangedPayload);

public:
    std::string friendId;
    // Kept as the received text; StatusCode works the number out on each call, so there is no
    // stored code to keep in step.
    std::string status;

    // The status as the friend service raises it, compared without regard to case: "FRIEND_ADDED" 1,
    // "FRIEND_REMOVED" 2, "REQUEST_ADDED" 3, "REQUEST_DECLINED" 4, "REQUEST_EXPIRED" 5, anything else 0.
    std::int32_t StatusCode() const;
};

// "findPlayersResult".
class PlayersFoundResponsePayload {
    VT_REFLECTABLE(PlayersFoundResponsePayload);

public:
    NullableList<Profile> results;
};

// "playerStatus".
class PlayerStatusReceivedResponsePayload {
    VT_REFLECTABLE(PlayerStatusReceivedResponsePayload);

public:
    std::string status;
    std::string playerId;
};

// "squadCurrent" and "squadInvite".
class DynamicSquadReceivedPayload {
    VT_REFLECTABLE(DynamicSquadReceivedPayload);

public:
    // Test it before use: a message may come without a squad, which is not the same as a squad
    // without members.
    std::optional<SquadData> squad;
};

// "ClanInfoUpdated": without clanInfo the player has no clan.
class ClanInfoUpdatedPayload {
    VT_REFLECTABLE(ClanInfoUpdatedPayload);

public:
    std::optional<ClanInfoData> clanInfo;
};

// "ping": the server time in Unix milliseconds.
class PingReceivedPayload {
    VT_REFLECTABLE(PingReceivedPayload);

public:
    // Milliseconds need 64 bits: a time such as 1,700,000,000,000 is far above the 32-bit limit of
    // 2,147,483,647.
    std::int64_t timestamp = 0;
};

// The payload of a "pong" frame: an empty object.
class PongPayload {
    VT_REFLECTABLE(PongPayload);

public:
};

// The body of POST "/clan/v2"; the owner is the creating player's user id.
class CreateClanPayload {
    VT_REFLECTABLE(CreateClanPayload);

public:
    std::string Name;
    std::string Country;
    std::string Description;
    std::string Owner;
};

// The body of PUT "/clan/v2/{0}/member" (the clan id in place of {0}).
class JoinClanPayload {
    VT_REFLECTABLE(JoinClanPayload);

public:
    std::string PlayerId;
    // The id is part of the request path as well, so a caller supplies it in two places.
    std::string ClanId;
    // Goes out as "PLAYER" unless the caller overwrites it.
    std::string Invoker = "PLAYER";
};

// The flag and the two optional parts are independent members, so success being true does not by
// itself promise a profile or a running match; test each one.
class LoginResponsePayload {
    VT_REFLECTABLE(LoginResponsePayload);

public:
    bool success = false;
    std::optional<Profile> profile;
    std::optional<MatchmakingWaitingData> matchInProgress;
};

// Has no success flag; whether a profile is present is all this record can tell.
class AuthorizationResponse {
    VT_REFLECTABLE(AuthorizationResponse);

public:
    std::optional<Profile> profile;
};

// Carries no data, so the type itself is the whole request.
class GetProfileRequestPayload {
    VT_REFLECTABLE(GetProfileRequestPayload);

public:
};

class FriendsPendingRetrieveRequestPayload {
    VT_REFLECTABLE(FriendsPendingRetrieveRequestPayload);

public:
};

class ServerTimestampRequestPayload {
    VT_REFLECTABLE(ServerTimestampRequestPayload);

public:
};

class ServerTimestampResponsePayload {
    VT_REFLECTABLE(ServerTimestampResponsePayload);

public:
    std::int64_t timestamp = 0;
};

class GetProfilesRequest {
    VT_REFLECTABLE(GetProfilesRequest);

public:
    NullableList<std::string> playerIds;
};

// count and skip select a window of the history: with a count of 20, the third window has a skip
// of 40. Both start at 0, so the caller has to set count.
class MatchHistoryRequestPayload {
    VT_REFLECTABLE(MatchHistoryRequestPayload);

public:
    std::string playerId;
    std::int32_t count = 0;
    std::int32_t skip = 0;
};

class MatchStartedRequest {
    VT_REFLECTABLE(MatchStartedRequest);

public:
    std::string matchId;
};

class MatchmakingStopRequestPayload {
    VT_REFLECTABLE(MatchmakingStopRequestPayload);

public:
    std::string ticketId;
};

class PlayersFindRequestPayload {
    VT_REFLECTABLE(PlayersFindRequestPayload);

public:
    std::string nickOrId;
    std::int32_t count = 0;
    std::int32_t skip = 0;
};

class PlayersOnlineStatusPayload {
    VT_REFLECTABLE(PlayersOnlineStatusPayload);

public:
    NullableList<std::string> ids;
};

class PlayersStatusResponsePayload {
    VT_REFLECTABLE(PlayersStatusResponsePayload);

public:
    // Iteration follows the sorted keys, not the order in which they were sent, and a key holds
    // one status at most. Look players up by key rather than by position.
    std::map<std::string, std::string> statuses;
};

class UpdateRegionalPingRequestPayload {
    VT_REFLECTABLE(UpdateRegionalPingRequestPayload);

public:
    // Has the same shape as the regionalPings of Profile: a number for each region name.
    std::map<std::string, std::int32_t> ping;
};

class FriendsRetrieveRequestPayload {
    VT_REFLECTABLE(FriendsRetrieveRequestPayload);

public:
    std::int32_t count = 0;
    std::int32_t skip = 0;
};

class FriendsReceivedResponsePayload {
    VT_REFLECTABLE(FriendsReceivedResponsePayload);

public:
    NullableList<Profile> list;
    // A value of its own, not derived from list; code that needs the number of received elements
    // should ask the list for its size.
    std::int32_t count = 0;
};

class FriendsPendingReceivedResponsePayload {
    VT_REFLECTABLE(FriendsPendingReceivedResponsePayload);

public:
    // Profile has no member for the direction of a request, so the list an entry stands in is the
    // only record of it. Merging the two lists would lose that.
    NullableList<Profile> waitingUs;
    NullableList<Profile> waitingThem;
};

// This and the next three requests have the same single member but are separate types, so the
// compiler refuses one where another is expected.
class FriendRemoveRequestPayload {
    VT_REFLECTABLE(FriendRemoveRequestPayload);

public:
    std::string friendId;
};

class FriendshipAcceptRequestPayload {
    VT_REFLECTABLE(FriendshipAcceptRequestPayload);

public:
    std::string friendId;
};

class FriendshipDeclineRequestPayload {
    VT_REFLECTABLE(FriendshipDeclineRequestPayload);

public:
    std::string friendId;
};

class FriendshipSendRequestPayload {
    VT_REFLECTABLE(FriendshipSendRequestPayload);

public:
    std::string friendId;
};

class FriendRemovedResponsePayload {
    VT_REFLECTABLE(FriendRemovedResponsePayload);

public:
    std::string friendId;
    bool result = false;
};

class FriendshipDeclinedResponsePayload {
    VT_REFLECTABLE(FriendshipDeclinedResponsePayload);

public:
    std::string friendId;
    bool result = false;
};

class FriendshipAcceptedResponsePayload {
    VT_REFLECTABLE(FriendshipAcceptedResponsePayload);

public:
    std::string friendId;
    // A text here and in the sent answer, but a bool in the removed and declined answers, so the
    // four results cannot be tested in the same way.
    std::string result;
};

class FriendshipSentResponsePayload {
    VT_REFLECTABLE(FriendshipSentResponsePayload);

public:
    std::string friendId;
    std::string result;
};

// NULL_ stands for the word NULL, which C++ keeps for the null pointer macro.
enum class NodeType : std::int32_t {
    ARRAY = 0,
    BINARY = 1,
    BOOLEAN = 2,
    MISSING = 3,
    NULL_ = 4,
    NUMBER = 5,
    OBJECT = 6,
    POJO = 7,
    STRING = 8
};
// NULL_ is listed with its underscore, as the list has to name the enumerators as C++ knows them.
VT_ENUM(NodeType, ARRAY, BINARY, BOOLEAN, MISSING, NULL_, NUMBER, OBJECT, POJO, STRING);

// A JSON node description as one backend library reports it; the members named like C++ keywords carry an underscore
// in front.
class ObjectNode {
    VT_REFLECTABLE(ObjectNode);

public:
    bool object = false;
    // Held as text and not as a NodeType, so code that wants the enum has to convert it.
    std::string nodeType;
    bool containerNode = false;
    bool missingNode = false;
    bool pojo = false;
    bool number = false;
    bool integerNumber = false;
    bool floatingPointNumber = false;
    bool _short = false;
    bool _int = false;
    bool _long = false;
    bool _float = false;
    bool _double = false;
    bool bigDecimal = false;
    bool bigInteger = false;
    bool textual = false;
    bool boolean = false;
    bool binary = false;
    bool valueNode = false;
    bool array = false;
    bool null = false;
};

class YoutubeThumbnail {
    VT_REFLECTABLE(YoutubeThumbnail);

public:
    std::string url;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class YoutubeVideo {
    VT_REFLECTABLE(YoutubeVideo);

public:
    std::string publishedAt;
    std::string title;
    std::string description;
    // Keyed by size name; GetHighOrStandartThumbnail looks only for "standard" and "high", and
    // other entries have to be looked up directly.
    std::map<std::string, YoutubeThumbnail> thumbnails;
    std::string channelId;
    std::string channelTitle;

    // The thumbnail under "standard", else the one under "high", else none.
    const YoutubeThumbnail* GetHighOrStandartThumbnail() const;
};

class YoutubeItem {
    VT_REFLECTABLE(YoutubeItem);

public:
    std::optional<YoutubeVideo> snippet;
};

// Outermost record of a video listing: each item may hold a snippet, and the snippet holds the
// thumbnails. Code walking down has to test snippet before reading the video.
class YoutubeObject {
    VT_REFLECTABLE(YoutubeObject);

public:
    NullableList<YoutubeItem> items;
};

} // namespace VT::DataContainers::Transport
