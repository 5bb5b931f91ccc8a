/*
 * Translates between backend words and enumeration values through constant tables, one per
 * enumeration, searched from top to bottom by two shared templates. The helper classes mostly just
 * name a table and the fallback for a word that is not in it. A new enumerator therefore needs a
 * row here before it can be translated in either direction.
 */
#include "data/messages/ChatTypeHelper.h"

#include "engine/text/Ascii.h"

#include <array>
#include <cstddef>
#include <utility>

namespace VT::DataContainers {

namespace {

// N has to equal the number of rows. Too many rows do not compile, but too few leave a blank entry
// at the end that pairs an empty word with the 0 value; ToWord could then return that empty word
// where nullopt is expected.
template <class E, std::size_t N> using WordTable = std::array<std::pair<std::string_view, E>, N>;

// Whole words are compared, so "playing" finds PLAYING and gives PlayingFFA, while "playing_team"
// passes that row and matches PLAYING_TEAM.
template <class E, std::size_t N> E ToValue(const WordTable<E, N>& words, std::string_view word, E fallback) {
    for (const auto& [text, value] : words) {
        if (Engine::EqualsIgnoreCase(text, word)) {
            return value;
        }
    }
    return fallback;
}

// The view returned points at a string literal from the table, so it stays valid for the whole run
// and needs no copy.
template <class E, std::size_t N> std::optional<std::string_view> ToWord(const WordTable<E, N>& words, E value) {
    for (const auto& [text, entry] : words) {
        if (entry == value) {
            return text;
        }
    }
    return std::nullopt;
}

constexpr WordTable<ChatAttachmentType, 5> AttachmentWords{{
    {"playerInfo", ChatAttachmentType::PlayerInfo},
    {"deck", ChatAttachmentType::Deck},
    {"addFriend", ChatAttachmentType::AddFriend},
    {"prohibitedLatency", ChatAttachmentType::ProhibitedLatency},
    {"messageRef", ChatAttachmentType::MessageRef},
}};

constexpr WordTable<ChatType, 2> ChatWords{{{"squad", ChatType::Squad}, {"clan", ChatType::Clan}}};

// The words differ from the enumerator names: HELPER is Moderator and DIRECTOR is Administrator.
// All four roles have a row, so ToString gives nullopt only for a value outside the enumeration.
// ToRole cannot tell an unknown word from USUAL, since both give User.
constexpr WordTable<ClanMemberRole, 4> RoleWords{{
    {"USUAL", ClanMemberRole::User},
    {"ELDER", ClanMemberRole::Elder},
    {"HELPER", ClanMemberRole::Moderator},
    {"DIRECTOR", ClanMemberRole::Administrator},
}};

constexpr WordTable<PlayerStatus, 7> StatusWords{{
    {"OFFLINE", PlayerStatus::Offline},
    {"ONLINE", PlayerStatus::Online},
    {"INVITED", PlayerStatus::Invited},
    {"IN_THE_SQUAD", PlayerStatus::InSquad},
    {"PLAYING", PlayerStatus::PlayingFFA},
    {"PLAYING_TEAM", PlayerStatus::PlayingTeam},
    {"SEARCHING", PlayerStatus::Searching},
}};

// Clan and squad words share this table and letter case is ignored, so two words must differ in
// more than case. "JOIN" and "Joined" do; a squad word "Join" would be read as PlayerJoinedClan.
constexpr WordTable<SystemMessageType, 11> SystemWords{{
    {"JOIN", SystemMessageType::PlayerJoinedClan},
    {"QUIT", SystemMessageType::PlayerLeftClan},
    {"KICK", SystemMessageType::PlayerKickedClan},
    {"HELP", SystemMessageType::ClanHelpRequest},
    {"LEVEL_CHANGE", SystemMessageType::ClanRoleChange},
    {"REQUEST", SystemMessageType::ClanJoinRequest},
    {"Joined", SystemMessageType::PlayerJoinedSquad},
    {"Left", SystemMessageType::PlayerLeftSquad},
    {"Dismissed", SystemMessageType::PlayerKickedSquad},
    {"NewLeader", SystemMessageType::SquadLeaderChange},
    {"Disconnected", SystemMessageType::PlayerDisconnected},
}};

// Inbox is both a row and the fallback, so an unknown word does not survive a round trip: "other"
// becomes Inbox, which translates back to "inbox".
constexpr WordTable<InboxMessageType, 6> InboxWords{{
    {"inbox", InboxMessageType::Inbox},
    {"supportGift", InboxMessageType::SupportGift},
    {"quickGift", InboxMessageType::QuickGift},
    {"help", InboxMessageType::Help},
    {"ban", InboxMessageType::BanNotification},
    {"rescale", InboxMessageType::Rescale},
}};

} // namespace

ChatAttachmentType ChatAttachmentTypeHelper::ToType(std::string_view word) {
    return ToValue(AttachmentWords, word, ChatAttachmentType::Standard);
}

std::optional<std::string_view> ChatAttachmentTypeHelper::ToString(ChatAttachmentType type) {
    return ToWord(AttachmentWords, type);
}

ChatType ChatTypeHelper::ToType(std::string_view word) {
    return ToValue(ChatWords, word, ChatType::Unknown);
}

std::string_view ChatTypeHelper::ToString(ChatType type) {
    return ToWord(ChatWords, type).value_or("");
}

ClanMemberRole ClanMemberRoleHelper::ToRole(std::string_view word) {
    return ToValue(RoleWords, word, ClanMemberRole::User);
}

std::optional<std::string_view> ClanMemberRoleHelper::ToString(ClanMemberRole role) {
    return ToWord(RoleWords, role);
}

// User has no case of its own; it shares the default with values outside the enumeration, so a
// title key is returned for them as well.
std::string_view ClanMemberRoleHelper::GetRoleFormat(ClanMemberRole role) {
    switch (role) {
    case ClanMemberRole::Elder:
        return "UI_SOCIAL_GUILD_RANG_ELDER";
    case ClanMemberRole::Moderator:
        return "UI_SOCIAL_GUILD_RANG_MODERATOR";
    case ClanMemberRole::Administrator:
        return "UI_SOCIAL_GUILD_RANG_ADMIN";
    default:
        return "UI_SOCIAL_GUILD_RANG_USER";
    }
}

PlayerStatus PlayerStatusHelper::ToStatus(std::string_view word) {
    return ToValue(StatusWords, word, PlayerStatus::Unknown);
}

std::string_view PlayerStatusHelper::ToString(PlayerStatus status) {
    return ToWord(StatusWords, status).value_or("");
}

// Tests a numeric range, so it depends on the enumerators' order: InSquad (4) lies within 2 to 7,
// Offline (1) does not. A status inserted between Online and Searching would count as a menu
// status without a change here.
bool PlayerStatusHelper::IsOneOfMenuStatuses(PlayerStatus status) {
    const auto value = static_cast<std::int32_t>(status);
    return value >= static_cast<std::int32_t>(PlayerStatus::Online) &&
           value <= static_cast<std::int32_t>(PlayerStatus::Searching);
}

// ChatFactory picks the notification record by this result, and Unknown selects the plain
// ChatNotificationData.
SystemMessageType SystemMessageTypeHelper::ToType(std::string_view word) {
    return ToValue(SystemWords, word, SystemMessageType::Unknown);
}

std::optional<std::string_view> SystemMessageTypeHelper::ToString(SystemMessageType type) {
    return ToWord(SystemWords, type);
}

InboxMessageType InboxMessageTypeHelper::ToType(std::string_view word) {
    return ToValue(InboxWords, word, InboxMessageType::Inbox);
}

std::optional<std::string_view> InboxMessageTypeHelper::ToString(InboxMessageType type) {
    return ToWord(InboxWords, type);
}

} // namespace VT::DataContainers
