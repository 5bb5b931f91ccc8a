/*
 * Registers the fields of the transport records for reflection, one description for each
 * reflectable class of the header, and defines the two look-ups that interpret received data.
 * Descriptions that have fields first declare empty texts absent, then list the members. A key
 * follows the member name unless JsonName replaces it, so a member rename changes the wire format
 * where no JsonName is given. StatusCode and GetHighOrStandartThumbnail only read their record and
 * can be called any number of times.
 */
#include "data/messages/TransportPayloads.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/text/Ascii.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace VT::DataContainers::Transport {

VT_DESCRIBE(MatchmakingFoundResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(ticketId);
    VT_FIELD(selectedMap);
}

VT_DESCRIBE(MatchmakingStartedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(ticketId);
    VT_FIELD(matchType);
}

VT_DESCRIBE(MatchmakingCancelResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(ticketId);
    VT_FIELD(successful);
}

VT_DESCRIBE(MatchmakingFailedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(ticketId);
}

VT_DESCRIBE(MatchReportPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(matchId);
    VT_FIELD(matchReport);
}

VT_DESCRIBE(MatchPlayerResultPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(matchId);
    VT_FIELD(playerReport);
}

VT_DESCRIBE(FriendshipStatusChangedPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
    VT_FIELD(status);
}

VT_DESCRIBE(PlayersFoundResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(results);
}

VT_DESCRIBE(PlayerStatusReceivedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(status);
    VT_FIELD(playerId);
}

VT_DESCRIBE(DynamicSquadReceivedPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(squad);
}

VT_DESCRIBE(ClanInfoUpdatedPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(clanInfo);
}

VT_DESCRIBE(PingReceivedPayload) {
    t.TextsAbsentWhenEmpty();
    VT_STRUCT();
    VT_FIELD(timestamp);
}

// A record without fields still gets its description, as the header marks it reflectable like the
// others.
VT_DESCRIBE(PongPayload) {}

// The members are capitalised while the body's keys are not, so each needs its JsonName; a new
// member here needs one too.
VT_DESCRIBE(CreateClanPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Name).JsonName("name");
    VT_FIELD(Country).JsonName("country");
    VT_FIELD(Description).JsonName("description");
    VT_FIELD(Owner).JsonName("owner");
}

VT_DESCRIBE(JoinClanPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(PlayerId).JsonName("playerId");
    VT_FIELD(ClanId).JsonName("clanId");
    VT_FIELD(Invoker).JsonName("invoker");
}

VT_DESCRIBE(LoginResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(success);
    VT_FIELD(profile);
    VT_FIELD(matchInProgress);
}

VT_DESCRIBE(AuthorizationResponse) {
    t.TextsAbsentWhenEmpty();
    VT_STRUCT();
    VT_FIELD(profile);
}

VT_DESCRIBE(GetProfileRequestPayload) {}

VT_DESCRIBE(FriendsPendingRetrieveRequestPayload) {}

VT_DESCRIBE(ServerTimestampRequestPayload) {}

VT_DESCRIBE(ServerTimestampResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(timestamp);
}

VT_DESCRIBE(GetProfilesRequest) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(playerIds);
}

VT_DESCRIBE(MatchHistoryRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(playerId);
    VT_FIELD(count);
    VT_FIELD(skip);
}

VT_DESCRIBE(MatchStartedRequest) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(matchId);
}

VT_DESCRIBE(MatchmakingStopRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(ticketId);
}

VT_DESCRIBE(PlayersFindRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(nickOrId);
    VT_FIELD(count);
    VT_FIELD(skip);
}

VT_DESCRIBE(PlayersOnlineStatusPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(ids);
}

VT_DESCRIBE(PlayersStatusResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(statuses);
}

VT_DESCRIBE(UpdateRegionalPingRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(ping);
}

VT_DESCRIBE(FriendsRetrieveRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(count);
    VT_FIELD(skip);
}

VT_DESCRIBE(FriendsReceivedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(list);
    VT_FIELD(count);
}

VT_DESCRIBE(FriendsPendingReceivedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(waitingUs);
    VT_FIELD(waitingThem);
}

VT_DESCRIBE(FriendRemoveRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
}

VT_DESCRIBE(FriendshipAcceptRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
}

VT_DESCRIBE(FriendshipDeclineRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
}

VT_DESCRIBE(FriendshipSendRequestPayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
}

VT_DESCRIBE(FriendRemovedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
    VT_FIELD(result);
}

VT_DESCRIBE(FriendshipDeclinedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
    VT_FIELD(result);
}

VT_DESCRIBE(FriendshipAcceptedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
    VT_FIELD(result);
}

VT_DESCRIBE(FriendshipSentResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(friendId);
    VT_FIELD(result);
}

VT_DESCRIBE(ObjectNode) {
    t.TextsAbsentWhenEmpty();
    VT_STRUCT();
    VT_FIELD(object);
    VT_FIELD(nodeType);
    VT_FIELD(containerNode);
    VT_FIELD(missingNode);
    VT_FIELD(pojo);
    VT_FIELD(number);
    VT_FIELD(integerNumber);
    VT_FIELD(floatingPointNumber);
    // The underscore exists only for C++, where short is a keyword; the key has to drop it to
    // match the backend's name. The next four fields do the same.
    VT_FIELD(_short).JsonName("short");
    VT_FIELD(_int).JsonName("int");
    VT_FIELD(_long).JsonName("long");
    VT_FIELD(_float).JsonName("float");
    VT_FIELD(_double).JsonName("double");
    VT_FIELD(bigDecimal);
    VT_FIELD(bigInteger);
    VT_FIELD(textual);
    VT_FIELD(boolean);
    VT_FIELD(binary);
    VT_FIELD(valueNode);
    VT_FIELD(array);
    // Needs no underscore: null is an ordinary identifier in C++, whose null pointer literal is
    // nullptr.
    VT_FIELD(null);
}

VT_DESCRIBE(YoutubeThumbnail) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(url);
    VT_FIELD(width);
    VT_FIELD(height);
}

VT_DESCRIBE(YoutubeVideo) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(publishedAt);
    VT_FIELD(title);
    VT_FIELD(description);
    VT_FIELD(thumbnails);
    VT_FIELD(channelId);
    VT_FIELD(channelTitle);
}

VT_DESCRIBE(YoutubeItem) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(snippet);
}

VT_DESCRIBE(YoutubeObject) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(items);
}

// Finds the status in a fixed word list and returns its position counted from 1. For
// "friend_removed" the match is at index 1, so the result is 2; an empty or unknown status matches
// nothing and gives 0.
std::int32_t FriendshipStatusChangedPayload::StatusCode() const {
    // The order is the numbering: inserting or moving a word changes the codes of those after it,
    // so a new word belongs at the end.
    static constexpr std::string_view Words[] = {"FRIEND_ADDED", "FRIEND_REMOVED", "REQUEST_ADDED", "REQUEST_DECLINED",
                                                 "REQUEST_EXPIRED"};
    for (std::size_t i = 0; i < std::size(Words); ++i) {
        const std::string_view word = Words[i];
        if (Engine::EqualsIgnoreCase(word, status)) {
            // The added 1 keeps 0 free for unknown words; without it "FRIEND_ADDED" would look
            // like no match.
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return 0;
}

// Returns a pointer into thumbnails, not a copy. It stays valid while this record lives and the
// entry is not erased, and the caller must not delete it.
const YoutubeThumbnail* YoutubeVideo::GetHighOrStandartThumbnail() const {
    // The order here is the preference. With "high" and "medium" present, "standard" is missed and
    // "high" is returned; with "medium" alone the result is null. Keys are compared exactly, so
    // "High" would not be found.
    for (const char* name : {"standard", "high"}) {
        if (const auto found = thumbnails.find(name); found != thumbnails.end()) {
            return &found->second;
        }
    }
    // Also reached when the map is empty, so callers have to test the pointer before reading url
    // or the sizes.
    return nullptr;
}

} // namespace VT::DataContainers::Transport
