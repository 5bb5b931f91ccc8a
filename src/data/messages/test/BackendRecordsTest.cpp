/*
 * Checks how the backend's records look as JSON and what they hold when read back from it. The
 * first tests run generically over many record types through reflection: the names a new record
 * writes, the null given for its unset texts, and a full write-and-read cycle compared member by
 * member. The later ones feed small hand-written JSON texts to Read and look at the fields and
 * getters, chiefly at what missing, null or differently cased names give. The tests share no
 * state; each builds its own records.
 */
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/ActivityData.h"
#include "data/messages/BanData.h"
#include "data/messages/ClanData.h"
#include "data/messages/GiftData.h"
#include "data/messages/MatchCompleteData.h"
#include "data/messages/MatchHistoryData.h"
#include "data/messages/MatchmakingPlayerStatsData.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/messages/NewsData.h"
#include "data/messages/Profile.h"
#include "data/messages/RequestPayloads.h"
#include "data/messages/SquadInviteData.h"
#include "data/messages/TokensResponse.h"
#include "data/messages/TransportPayloads.h"
#include "data/messages/VendorToken.h"
#include "testing/RecordTesting.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace VT::DataContainers {
namespace {

using RecordTesting::WrittenNames;
using Testing::Read;
using Testing::Split;
using Testing::Write;
using namespace Transport;

// Works on a default-constructed record, so the names compared are those of an object nobody has
// filled in. A type listed in the table below therefore needs a default constructor.
template <class T> std::vector<std::string> Names() {
    return WrittenNames(T());
}

// Every record under the backend's names, in declaration order.
TEST(BackendRecords, AreWrittenUnderTheBackendsNames) {
    // Each row pairs the names taken from a record with the expected ones in a single text, parted
    // by spaces. The lists are compared as vectors, so order counts as well as spelling. Where a
    // text spans several literals the compiler joins them with nothing between, so a piece must
    // end in a space: without it "botRatingDelta" and "leftStatus" would become one name.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {Names<SquadInviteStateData>(), "ExpireTimestamp Accepted"},
        {Names<SquadReadinessData>(), "ready balanceVersion"},
        {Names<MatchmakingPlayerStatsData>(), "ffaWins teamWins duelWins totalKills bestSpell playerId"},
        {Names<MatchmakingTicketData>(),
         "get_id players type status createdAt updatedAt matchId balanceVersion connectionInfo"},
        {Names<ConnectionInfoData>(), "ipAddress port matchedPlayerSessions"},
        {Names<PlayerSessionData>(), "playerId playerSessionId"},
        {Names<MatchmakingWaitingData>(),
         "matchId ipAddress port playerSessionId balanceVersion tickets matchType map"},
        {Names<MatchInfoData>(), "_id tickets players type status createdAt startTime balanceVersion gameSessionInfo"},
        {Names<GameSessionInfoData>(), "ipAddress port"},
        {Names<MatchCompleteData>(), "id matchId type map succeeded duration players processedPlayers"},
        {Names<MatchPlayerData>(), "playerId bot team ratingChange place usedCards usedCardsLevels stat botData"},
        {Names<MatchPlayerBotData>(), "avatarId nickname level leagueNumber leagueStage rating"},
        {Names<MatchPlayerStatisticsData>(),
         "isAlive remainingHealth kills amuletsChange assists damage heal deaths gold bonus abandoned botRatingDelta "
         "leftStatus disconnects spellUseDatas collectedRunes superSpells runeCapturingSeconds manaPicked "
         "meleeDamageDealt voidtideDamageDealt survivedSeconds secondsInStealth secondsWithFullHealth buffSeconds"},
        {Names<SpellUseStatisticsData>(), "id castsCount successCastsCount"},
        {Names<ClanInfoData>(),
         "_id createdAt name country description owner score accessType minLevel memberAmount emblem members"},
        {Names<BannerData>(), "Id"},
        {Names<ClanMemberData>(), "id role joinedAt score lastVisited"},
        {Names<ClanData>(), "Info JoinRequests HelpRequests"},
        {Names<ClanJoinRequestData>(), "GUID InvokerId ClanId PlayerId JoiningHash MessageIndex"},
        {Names<ClanHelpRequestData>(),
         "GUID ClanId PlayerId Grant Type ContributorsAmount CreatedAt IsClosed Contributions"},
        {Names<ClanJoinResultData>(), "status request clan"},
        {Names<SquadData>(), "_id players invites ready createdAt"},
        {Names<NewsData>(),
         "id crossId title category subtitle description type theme link postId imageUrl platforms countries "
         "language publicationDate lifeTime createdAt endDate isCritical content"},
        {Names<TextContentData>(), "type text"},
        {Names<ImageContentData>(), "type url"},
        {Names<CardContentData>(), "type id text"},
        {Names<DeckContentData>(), "type header subheader ids"},
        {Names<ShareContentData>(), "type text url"},
        {Names<PollContentData>(), "type header startDate endDate answerList"},
        {Names<AnswerData>(), "answer"},
        {Names<GiftData>(), "id count"},
        {Names<GlobalGiftData>(), "id name start end enabled content localizations"},
        {Names<MatchHistoryCollectionData>(), "count matches"},
        {Names<MatchHistoryData>(), "_id matchedPlayers type map startTime endTime duration results bot"},
        {Names<PlayerReportData>(),
         "playerId team place rating ratingChange botRatingDelta stat bot botData usedCards usedCardsLevels"},
        {Names<FriendshipRequest>(), "senderId recipientId accepted"},
        {Names<ActivityData>(), "activityType playerId createdAt data"},
        {Names<RecentPlayerData>(), "playerId coPlayerId type teammate"},
        {Names<TopData>(), "rank top"},
        {Names<TopRecordData>(), "userId scores delta"},
        {Names<ServerEventData>(), "id enabled end start content"},
        {Names<DeviceVendorToken>(), "type vendorId adId"},
        {Names<FacebookVendorToken>(), "type inputToken"},
        {Names<AppleVendorToken>(), "type jwt"},
        {Names<GameCenterVendorToken>(), "type playerId bundleId salt timestamp publicKeyUrl signature"},
        {Names<GooglePlayVendorToken>(), "type authCode"},
        {Names<BanData>(), "expires code services"},
        {Names<BuildVersionData>(), "Type Version Environment SandboxAnalytics"},
        {Names<BuildsStatusData>(), "ActualPptosTextVersion Versions"},
        {Names<ServiceStatusData>(), "status Reason StartTime Duration"},
        {Names<GeoLocData>(), "country"},
        {Names<Profile>(),
         "get_id _id version updatedAt createdAt commands progress lastSessionId supportId gameVersion lastMatchId "
         "normalizedUsername regionalPings"},
        {Names<Sync>(), "id supportId createdAt facebookId"},
        {Names<Commit>(), "profile compatibleProfile sync commitId recoveryNeeded"},
        {Names<CompatibleProfile>(), "compatibleProfile profile syncIds"},
        {Names<TokensResponse>(), "profile tokenType"},
        {Names<MatchmakingFoundResponsePayload>(), "ticketId selectedMap"},
        {Names<MatchReportPayload>(), "matchId matchReport"},
        {Names<MatchPlayerResultPayload>(), "matchId playerReport"},
        {Names<FriendshipStatusChangedPayload>(), "friendId status"},
        {Names<DynamicSquadReceivedPayload>(), "squad"},
        {Names<ClanInfoUpdatedPayload>(), "clanInfo"},
        {Names<PingReceivedPayload>(), "timestamp"},
        {Names<CreateClanPayload>(), "name country description owner"},
        {Names<JoinClanPayload>(), "playerId clanId invoker"},
        {Names<LoginResponsePayload>(), "success profile matchInProgress"},
        {Names<FriendsPendingReceivedResponsePayload>(), "waitingUs waitingThem"},
        {Names<ObjectNode>(),
         "object nodeType containerNode missingNode pojo number integerNumber floatingPointNumber short int long "
         "float double bigDecimal bigInteger textual boolean binary valueNode array null"},
        {Names<YoutubeVideo>(), "publishedAt title description thumbnails channelId channelTitle"},
        {Names<RegisterRequestPayload>(), "gameVersion vendorId adId ping"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row. The expected
    // names are printed because the row carries no type name.
    for (const auto& [written, expected] : cases) {
        EXPECT_EQ(written, Split(expected)) << expected;
    }
    // A payload without members must still be written as an object, not as null or an empty text.
    // It stands outside the table because the exact text matters here, not a list of names.
    EXPECT_EQ(Write(PongPayload()), "{}");
}

// Returns an empty text when the record survives writing and reading, else the type's name, a dot
// and the difference found. The members are filled first because a default value proves nothing: a
// member lost on the way would read back as its default and look equal.
template <class T> std::string RoundTrip() {
    T written;
    RecordTesting::FillAll(written);
    const std::string text = Write(written);
    const T read = Read<T>(text);
    const std::string difference = RecordTesting::Difference(written, read);
    return difference.empty() ? "" : std::string(Engine::TypeOf<T>().Name()) + "." + difference;
}

// The unset texts of a new record, by JSON key (none when it has no text left empty).
template <class T> std::vector<std::string> UnsetTexts(const T& object, const Engine::JsonNode& written) {
    std::vector<std::string> wrong;
    for (const Engine::MemberInfo* member : Engine::TypeOf<T>().AllMembers()) {
        // Static and JSON-ignored members are no part of the written record, and a member that is
        // not a string has no empty text to look for.
        if (member->IsStatic() || member->IsJsonIgnored() ||
            member->Type().Category() != Engine::TypeCategory::String) {
            continue;
        }
        // ObjectRef::Of is given a non-const reference, so the const is cast away. Keep this to
        // reading: the caller's object is itself declared const, and a write through the reference
        // would be undefined behaviour.
        const Engine::Any value = member->Get(Engine::ObjectRef::Of(const_cast<T&>(object)));
        const std::string* text = value.As<std::string>();
        // A member described without a JSON name of its own goes by its C++ name, so the lookup
        // has to fall back in the same way.
        const std::string& key = member->JsonName().empty() ? member->Name() : member->JsonName();
        // Reports a key whose member is empty but whose written value is something other than
        // null. For a new DeviceVendorToken, "vendorId" written as null passes and written as ""
        // is reported, while "type" is skipped because it holds "Device". The contains check must
        // come before written[key], since operator[] on a const node requires the key to exist. A
        // key left out of the JSON altogether is not reported.
        if (text && text->empty() && written.contains(key) && !written[key].is_null()) {
            wrong.push_back(key);
        }
    }
    return wrong;
}

// The fold over the comma operator calls the lambda once for each type in the pack, from left to
// right. Comparing with an empty vector, instead of testing for emptiness, makes a failure print
// the offending keys, and the type's name is added because the line number is the same for the
// whole pack.
template <class... T> void ExpectUnsetTextsNull() {
    (
        [] {
            const T object{};
            EXPECT_EQ(UnsetTexts(object, Testing::Written(object)), std::vector<std::string>{})
                << Engine::TypeOf<T>().Name();
        }(),
        ...);
}

// Records whose texts are absent until set send each unset text as null, never as empty text.
TEST(BackendRecords, UnsetTextsAreWrittenAsNull) {
    ExpectUnsetTextsNull<MatchHistoryCollectionData, MatchHistoryData, PlayerReportData>();
    ExpectUnsetTextsNull<FriendshipRequest, ActivityData, RecentPlayerData, TopData, TopRecordData, ServerEventData>();
    ExpectUnsetTextsNull<DeviceVendorToken, FacebookVendorToken, AppleVendorToken, GameCenterVendorToken,
                         GooglePlayVendorToken, BanData, BuildVersionData, BuildsStatusData, ServiceStatusData,
                         GeoLocData>();
    ExpectUnsetTextsNull<Profile, Sync, Commit, CompatibleProfile, ProfileProgressChangedResponsePayload,
                         TokensResponse, ServiceTokens>();
    ExpectUnsetTextsNull<
        MatchmakingFoundResponsePayload, MatchmakingStartedResponsePayload, MatchmakingCancelResponsePayload,
        MatchmakingFailedResponsePayload, MatchReportPayload, MatchPlayerResultPayload, FriendshipStatusChangedPayload,
        PlayerStatusReceivedResponsePayload, CreateClanPayload, MatchHistoryRequestPayload, MatchStartedRequest,
        MatchmakingStopRequestPayload, PlayersFindRequestPayload, FriendRemoveRequestPayload,
        FriendshipAcceptRequestPayload, FriendshipDeclineRequestPayload, FriendshipSendRequestPayload,
        FriendRemovedResponsePayload, FriendshipDeclinedResponsePayload, FriendshipAcceptedResponsePayload,
        FriendshipSentResponsePayload, ObjectNode, YoutubeThumbnail, YoutubeVideo>();

    // A direct look at one record, independent of the reflection walk in UnsetTexts: the fixed
    // word from type() is still written, while the field nobody has set is null.
    const DeviceVendorToken device;
    const Engine::JsonNode token = Testing::Written(device);
    EXPECT_EQ(token["type"], "Device");
    EXPECT_TRUE(token["vendorId"].is_null());
}

TEST(BackendRecords, ReadBackEqualMemberByMember) {
    // The braced list is built in full before the loop starts, so the round trips all run before
    // the first comparison. No label is needed on the expectation: a difference begins with the
    // name of its type.
    for (const std::string& difference : {RoundTrip<MatchmakingTicketData>(),
                                          RoundTrip<MatchInfoData>(),
                                          RoundTrip<MatchCompleteData>(),
                                          RoundTrip<MatchmakingWaitingData>(),
                                          RoundTrip<MatchmakingPlayerStatsData>(),
                                          RoundTrip<ClanData>(),
                                          RoundTrip<ClanJoinResultData>(),
                                          RoundTrip<SquadData>(),
                                          RoundTrip<NewsData>(),
                                          RoundTrip<PollContentData>(),
                                          RoundTrip<GlobalGiftData>(),
                                          RoundTrip<MatchHistoryCollectionData>(),
                                          RoundTrip<ActivityData>(),
                                          RoundTrip<TopData>(),
                                          RoundTrip<ServerEventData>(),
                                          RoundTrip<BanData>(),
                                          RoundTrip<BuildsStatusData>(),
                                          RoundTrip<ServiceStatusData>(),
                                          RoundTrip<Commit>(),
                                          RoundTrip<CompatibleProfile>(),
                                          RoundTrip<TokensResponse>(),
                                          RoundTrip<LoginResponsePayload>(),
                                          RoundTrip<PlayersFoundResponsePayload>(),
                                          RoundTrip<YoutubeObject>(),
                                          RoundTrip<ObjectNode>(),
                                          RoundTrip<LoginRequestPayload>()}) {
        EXPECT_EQ(difference, "");
    }
}

TEST(MatchRecords, ReadOnlyTheirOwnNames) {
    // A ticket's identifier is called "get_id", so "_id", the name other records use, must leave
    // Id empty.
    EXPECT_EQ(Read<MatchmakingTicketData>(R"({"_id": "t1"})").Id, "");
    // Letter case is ignored when names are matched: "GET_ID" fills the member written as
    // "get_id".
    EXPECT_EQ(Read<MatchmakingTicketData>(R"({"GET_ID": "t1"})").Id, "t1");
    // The JSON name replaces the C++ one for reading too: "bestSpell" fills FavouriteSpellId, and
    // the member's own name in the JSON is passed over.
    EXPECT_EQ(Read<MatchmakingPlayerStatsData>(R"({"bestSpell": "200002"})").FavouriteSpellId, "200002");
    EXPECT_EQ(Read<MatchmakingPlayerStatsData>(R"({"FavouriteSpellId": "200002"})").FavouriteSpellId, "");
    // The same JSON name has a different type in the two records: a number in a ticket, a text in
    // a match info. Code that moves the version from one to the other has to convert it.
    EXPECT_EQ(Read<MatchmakingTicketData>(R"({"balanceVersion": 12})").BalanceVersion, 12);
    EXPECT_EQ(Read<MatchInfoData>(R"({"balanceVersion": "12"})").BalanceVersion, "12");
}

TEST(MatchRecords, ReportsNeverLackTheirListsAndBlocks) {
    // Covers both ways a list can be lacking: "players" is present as null and "processedPlayers"
    // is not there at all. Both must end as empty lists.
    const auto report = Read<MatchCompleteData>(R"({"id": "r1", "players": null})");
    EXPECT_TRUE(report.PlayersData.empty());
    EXPECT_TRUE(report.ProcessedPlayers.empty());
    // The view of the players has to be an empty one, not a null one, so callers can count or walk
    // it without first asking whether it exists.
    EXPECT_EQ(report.GetPlayers().Count(), 0U);
    EXPECT_FALSE(report.GetPlayers().IsNull());

    // A null "stat" leaves the statistics block in place with its defaults, so the chain of
    // getters still works and kills read 0. The lists inside that block follow another rule: they
    // stay unset, which is not the same as empty. The absent "botData" likewise gives a block with
    // an empty nickname.
    const auto player = Read<MatchPlayerData>(R"({"playerId": "p1", "stat": null})");
    EXPECT_EQ(player.GetPlayerStatistics().GetKills(), 0);
    EXPECT_FALSE(player.StatisticsData.SpellStatDataList);
    EXPECT_FALSE(player.StatisticsData.CollectedRunesList);
    EXPECT_FALSE(player.StatisticsData.SuperSpellsList);
    EXPECT_EQ(player.GetBotData().GetNickname(), "");

    // Within one block a list that was sent is readable, and one that was not sent, here
    // "spellUseDatas", shows as a null view. Callers of these getters must allow for null, unlike
    // callers of GetPlayers.
    const auto stats = Read<MatchPlayerStatisticsData>(R"({"kills": 3, "superSpells": ["s"]})");
    EXPECT_EQ(stats.GetSuperSpells(), std::vector<std::string>{"s"});
    EXPECT_TRUE(stats.GetSpellUseDataList().IsNull());
}

TEST(SquadInviteData, HoldsTheSquadAndItsState) {
    SquadData squad;
    squad.Id = "sq1";
    // The second and third arguments end up in the invite's state, as the expiry timestamp and the
    // accepted flag, and the squad is reached separately through GetSquad.
    const SquadInviteData invite(squad, 1000, false);
    EXPECT_EQ(invite.GetState().GetExpireTimestamp(), 1000);
    EXPECT_FALSE(invite.GetState().GetAccepted());
    EXPECT_EQ(invite.GetSquad().GetId(), "sq1");
}

TEST(ClanRecords, ReadTheirViews) {
    // The JSON gives "memberAmount" as 3 but lists one member, which shows below that the count is
    // taken from its own field and not worked out from the list.
    const auto clan = Read<ClanData>(R"({"Info": {"_id": "c1", "memberAmount": 3, "emblem": {"Id": "e"},
        "members": [{"id": "m1", "role": "ELDER"}]}, "HelpRequests": [{"Contributions": {"p1": 2}}]})");
    // ASSERT and not EXPECT, because the lines after it dereference this pointer and the test must
    // stop here if it is null.
    ASSERT_NE(clan.GetInfo(), nullptr);
    EXPECT_EQ(clan.GetInfo()->GetId(), "c1");
    EXPECT_EQ(clan.Info->MemberCount, 3);
    EXPECT_EQ(clan.GetInfo()->GetEmblem()->GetId(), "e");
    EXPECT_EQ(clan.GetInfo()->GetMembers()[0].GetRole(), "ELDER");
    // "JoinRequests" is absent from the JSON, and its view is then empty.
    EXPECT_TRUE(clan.GetJoinRequests().Empty());
    EXPECT_EQ(clan.GetHelpRequests()[0].GetContributionsDict().at("p1"), 2);
    // A help request that was never filled must still hand out a contributions map, an empty one.
    EXPECT_TRUE(ClanHelpRequestData().GetContributionsDict().empty());

    // Building a clan in code, without reading JSON, must give the same starting point: setting
    // Info leaves both request lists empty.
    ClanData created;
    created.Info = ClanInfoData();
    EXPECT_TRUE(created.JoinRequests.empty());
    EXPECT_TRUE(created.HelpRequests.empty());
}

TEST(SocialRecords, KeepTheirTimesAndLists) {
    // The start time is kept as the text that was sent; nothing here turns "60" into a number.
    EXPECT_EQ(Read<ServerEventData>(R"({"start": "60", "end": "120"})").StartTime, "60");
    // Contrast with TopData below: a collection made from an empty list gives an empty view, while
    // a top whose records never arrived gives a null one.
    EXPECT_TRUE(FriendshipRequestCollectionData({}).GetFriendRequests().Empty());
    FriendshipRequest request;
    request.senderId = "p1";
    EXPECT_EQ(FriendshipRequestCollectionData({request}).GetFriendRequests()[0].GetSenderId(), "p1");
    EXPECT_TRUE(Read<TopData>(R"({"rank": 4})").GetRecords().IsNull());
    // The activity's data mixes value types, here a text and a number, so its values stay JSON
    // nodes. Dump therefore gives the JSON form of the number, "3".
    const auto activity = Read<ActivityData>(R"({"activityType": 2, "data": {"card": "200002", "n": 3}})");
    EXPECT_EQ(activity.GetData().at("n").Dump(), "3");
}

TEST(IdentityRecords, WriteAndReadTheirForms) {
    DeviceVendorToken device;
    device.vendorId = device.adId = "device-1";
    // The text is parsed before comparing, so spacing and member order play no part here; the
    // order of the names is held by the table in the first test.
    const auto json = nlohmann::json::parse(Write(device));
    // The nested braces become a JSON object, not an array, because each inner pair starts with a
    // string; that is how nlohmann reads an initializer list.
    EXPECT_EQ(json, nlohmann::json({{"type", "Device"}, {"vendorId", "device-1"}, {"adId", "device-1"}}));
    // A ban without "expires" leaves the expiry unset, which can be told apart from an expiry of
    // 0.
    EXPECT_FALSE(Read<BanData>(R"({"code": "B1"})").Expires);
    // The value does not fit in 32 bits, so the field and its getter have to stay 64-bit wide.
    EXPECT_EQ(Read<BanData>(R"({"expires": 1700000000000})").GetExpires(), 1700000000000);
    // When the version is missing from the JSON it is 1, not 0.
    EXPECT_EQ(Read<BuildsStatusData>(R"({"Versions": []})").ActualPptosTextVersion, 1);
    EXPECT_FALSE(GooglePlayRetakeHack::Retake);
}

TEST(TransportPayloads, InterpretTheirPushes) {
    // The status word is matched whole and without regard to letter case: "friend_added" gives 1
    // like "FRIEND_ADDED", but the same word with a trailing space is not trimmed and gives 0.
    // Zero is the code for whatever is not recognised, the empty text included.
    const std::pair<const char*, int> statuses[] = {
        {"FRIEND_ADDED", 1},     {"friend_added", 1},    {"FRIEND_REMOVED", 2}, {"Request_Added", 3},
        {"REQUEST_DECLINED", 4}, {"REQUEST_EXPIRED", 5}, {"FRIEND_ADDED ", 0},  {"", 0},
    };
    for (const auto& [status, code] : statuses) {
        FriendshipStatusChangedPayload payload;
        payload.status = status;
        EXPECT_EQ(payload.StatusCode(), code) << status;
    }
    // An empty object is a valid push whose clan info is simply unset, so a handler has to test
    // the member before using it.
    EXPECT_FALSE(Read<ClanInfoUpdatedPayload>(R"({})").clanInfo);
    EXPECT_EQ(Read<ClanInfoUpdatedPayload>(R"({"clanInfo": {"_id": "c1"}})").clanInfo->Id, "c1");
    EXPECT_EQ(Read<MatchReportPayload>(R"({"matchReport": {"matchId": "m1"}})").matchReport->MatchId, "m1");
    const auto profile = Read<Profile>(R"({"_id": "u1", "version": 7, "progress": {"Nickname": "Hero"}})");
    // The progress is dereferenced on the next lines, so the test stops here if it was not read.
    ASSERT_TRUE(profile.progress);
    EXPECT_EQ(profile.progress->Nickname, "Hero");
    // "BotRating" is not in the JSON and keeps its default of -1, so reading a partial progress
    // does not reset absent numbers to 0.
    EXPECT_EQ(profile.progress->BotRating, -1);
    // These two payloads start with texts that are not empty, which are sent as they are unless
    // the caller replaces them.
    EXPECT_EQ(LoginRequestPayload().id, "someId");
    EXPECT_EQ(JoinClanPayload().Invoker, "PLAYER");

    YoutubeVideo video;
    // With neither size present there is no thumbnail to point to, so callers must be ready for
    // null.
    EXPECT_EQ(video.GetHighOrStandartThumbnail(), nullptr);
    // Indexing the map creates the entry, so from here on "high" exists and is the one returned.
    video.thumbnails["high"].url = "h";
    EXPECT_EQ(video.GetHighOrStandartThumbnail()->url, "h");
    // Both entries exist now and "standard" wins, so "high" is the fallback in spite of coming
    // first in the method's name.
    video.thumbnails["standard"].url = "s";
    EXPECT_EQ(video.GetHighOrStandartThumbnail()->url, "s");
}

} // namespace
} // namespace VT::DataContainers
