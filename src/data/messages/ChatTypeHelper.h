#pragma once

// The enumerations of the social records and the translators between them and the backend's words. Every
// word is compared ordinally ignoring letter case, in the order listed; a word that matches nothing gives
// the 0 value. A translation back gives nullopt where the backend's word is absent (null).

#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace VT::DataContainers {

enum class ChatAttachmentType : std::int32_t {
    Standard = 0,
    PlayerInfo = 1,
    Deck = 2,
    MessageRef = 3,
    AddFriend = 4,
    ProhibitedLatency = 5,
};
VT_ENUM(ChatAttachmentType, Standard, PlayerInfo, Deck, MessageRef, AddFriend, ProhibitedLatency);

enum class ChatType : std::int32_t { Unknown = 0, Squad = 1, Clan = 2 };
VT_ENUM(ChatType, Unknown, Squad, Clan);

enum class ClanMemberRole : std::int32_t { User = 0, Elder = 1, Moderator = 2, Administrator = 3 };
VT_ENUM(ClanMemberRole, User, Elder, Moderator, Administrator);

enum class PlayerStatus : std::int32_t {
    Unknown = 0,
    Offline = 1,
    Online = 2,
    Invited = 3,
    InSquad = 4,
    PlayingFFA = 5,
    PlayingTeam = 6,
    Searching = 7,
};
VT_ENUM(PlayerStatus, Unknown, Offline, Online, Invited, InSquad, PlayingFFA, PlayingTeam, Searching);

enum class SystemMessageType : std::int32_t {
    Unknown = 0,
    PlayerJoinedClan = 1,
    PlayerLeftClan = 2,
    PlayerKickedClan = 3,
    ClanHelpRequest = 4,
    ClanRoleChange = 5,
    ClanJoinRequest = 6,
    PlayerJoinedSquad = 7,
    PlayerLeftSquad = 8,
    PlayerKickedSquad = 9,
    SquadLeaderChange = 10,
    PlayerDisconnected = 11,
};
VT_ENUM(SystemMessageType, Unknown, PlayerJoinedClan, PlayerLeftClan, PlayerKickedClan, ClanHelpRequest, ClanRoleChange,
        ClanJoinRequest, PlayerJoinedSquad, PlayerLeftSquad, PlayerKickedSquad, SquadLeaderChange, PlayerDisconnected);

enum class ClanAccessType : std::int32_t { Public = 0, Private = 1 };
VT_ENUM(ClanAccessType, Public, Private);

enum class ClanJoinStatus : std::int32_t {
    JOINED = 0,
    REQUESTED = 1,
    INVITED = 2,
    HASH_CREATED = 3,
    REQUEST_ALREADY_SENT = 4,
    MEMBER_LEVEL = 5,
    CLAN_NOT_FOUND = 6,
};
VT_ENUM(ClanJoinStatus, JOINED, REQUESTED, INVITED, HASH_CREATED, REQUEST_ALREADY_SENT, MEMBER_LEVEL, CLAN_NOT_FOUND);

enum class InboxMessageType : std::int32_t {
    Inbox = 0,
    SupportGift = 1,
    QuickGift = 2,
    Help = 3,
    BanNotification = 4,
    Rescale = 5,
};
VT_ENUM(InboxMessageType, Inbox, SupportGift, QuickGift, Help, BanNotification, Rescale);

// "playerInfo", "deck", "addFriend", "prohibitedLatency", "messageRef"; anything else is Standard, and
// Standard has no word.
class ChatAttachmentTypeHelper {
public:
    static ChatAttachmentType ToType(std::string_view word);
    static std::optional<std::string_view> ToString(ChatAttachmentType type);
};

// "squad", "clan"; Unknown (and any other value) is the empty word.
class ChatTypeHelper {
public:
    static ChatType ToType(std::string_view word);
    static std::string_view ToString(ChatType type);
};

// "USUAL", "ELDER", "HELPER", "DIRECTOR"; an unknown word is User.
class ClanMemberRoleHelper {
public:
    static ClanMemberRole ToRole(std::string_view word);
    static std::optional<std::string_view> ToString(ClanMemberRole role);
    // The localization key of the role's title.
    static std::string_view GetRoleFormat(ClanMemberRole role);
};

// "OFFLINE", "ONLINE", "INVITED", "IN_THE_SQUAD", "PLAYING", "PLAYING_TEAM", "SEARCHING"; values outside
// 1 to 7 are the empty word.
class PlayerStatusHelper {
public:
    static PlayerStatus ToStatus(std::string_view word);
    static std::string_view ToString(PlayerStatus status);
    // Online, Invited, InSquad, PlayingFFA, PlayingTeam and Searching.
    static bool IsOneOfMenuStatuses(PlayerStatus status);
};

// Clan words "JOIN", "QUIT", "KICK", "HELP", "LEVEL_CHANGE", "REQUEST"; squad words "Joined", "Left",
// "Dismissed", "NewLeader", "Disconnected".
class SystemMessageTypeHelper {
public:
    static SystemMessageType ToType(std::string_view word);
    static std::optional<std::string_view> ToString(SystemMessageType type);
};

// "inbox", "supportGift", "quickGift", "help", "ban", "rescale"; anything else is Inbox.
class InboxMessageTypeHelper {
public:
    static InboxMessageType ToType(std::string_view word);
    static std::optional<std::string_view> ToString(InboxMessageType type);
};

} // namespace VT::DataContainers
