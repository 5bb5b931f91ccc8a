/*
 * Registers the social and event records with the reflection system, tying members to the names
 * they have in JSON. The names are part of the exchange with the backend, so a member can be
 * renamed in C++ only while its JSON name stays the same.
 */
#include "data/messages/ActivityData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(FriendshipRequest) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(senderId);
    VT_FIELD(recipientId);
    VT_FIELD(accepted);
}

VT_DESCRIBE(ActivityData) {
    t.TextsAbsentWhenEmpty();
    // The JSON name is "activityType", not the plain "type" that RecentPlayerData uses.
    VT_FIELD(Type).JsonName("activityType");
    VT_FIELD(PlayerID).JsonName("playerId");
    VT_FIELD(CreatedAt).JsonName("createdAt");
    VT_FIELD(Data).JsonName("data");
}

VT_DESCRIBE(RecentPlayerData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(PlayerId).JsonName("playerId");
    VT_FIELD(CoPlayerId).JsonName("coPlayerId");
    VT_FIELD(Type).JsonName("type");
    VT_FIELD(Teammate).JsonName("teammate");
}

VT_DESCRIBE(TopRecordData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(UserId).JsonName("userId");
    VT_FIELD(Scores).JsonName("scores");
    VT_FIELD(Delta).JsonName("delta");
}

VT_DESCRIBE(TopData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Rank).JsonName("rank");
    // Callers see this list through GetRecords, although both the member and the JSON name say
    // top.
    VT_FIELD(Top).JsonName("top");
}

VT_DESCRIBE(ServerEventData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(Enabled).JsonName("enabled");
    // The two times drop the word "time" in JSON: "end" and "start".
    VT_FIELD(EndTime).JsonName("end");
    VT_FIELD(StartTime).JsonName("start");
    VT_FIELD(Content).JsonName("content");
}

} // namespace VT::DataContainers
