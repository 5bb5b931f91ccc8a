// Arbitrary text as the backend's answers and push payloads, read into the game's message records: inbox
// messages and chat items through their factories (which pick the record class by the item's words), and
// the answer and payload records as the services read them, whole and inside a push frame's envelope. A
// record that reads must write. Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/ActivityData.h"
#include "data/messages/BanData.h"
#include "data/messages/ChatFactory.h"
#include "data/messages/ClanData.h"
#include "data/messages/GiftData.h"
#include "data/messages/InboxMessageFactory.h"
#include "data/messages/MatchCompleteData.h"
#include "data/messages/MatchHistoryData.h"
#include "data/messages/MatchmakingPlayerStatsData.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/messages/NewsData.h"
#include "data/messages/Profile.h"
#include "data/messages/TokensResponse.h"
#include "data/messages/TransportPayloads.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using VT::JsonSerializationExtension;
namespace DC = VT::DataContainers;
namespace Transport = VT::DataContainers::Transport;

template <class T> void Read(std::string_view text) {
    if (auto record = JsonSerializationExtension::Deserialize<T>(text)) {
        (void)JsonSerializationExtension::Serialize(*record);
    }
    (void)JsonSerializationExtension::Deserialize<VT::Packet<T>>(text);
}

template <class... T> void ReadAll(std::string_view text) {
    (Read<T>(text), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)VT::InboxMessageFactory::CreateMessageData(text);
    (void)VT::ChatFactory::CreateData(text);
    if (auto frame = JsonSerializationExtension::Deserialize<VT::Packet<>>(text)) {
        (void)VT::InboxMessageFactory::CreateMessageData(frame->payload);
        (void)VT::ChatFactory::CreateData(frame->payload);
    }
    ReadAll<VT::TokensResponse, VT::MatchmakingPlayerStatsData, DC::ActivityData, DC::BanData, DC::ClanData,
            DC::GiftData, DC::MatchCompleteData, DC::MatchHistoryCollectionData, DC::MatchmakingTicketData,
            DC::NewsData, DC::SquadData, Transport::Profile, Transport::Commit, Transport::CompatibleProfile,
            Transport::LoginResponsePayload, Transport::PlayerStatusReceivedResponsePayload,
            Transport::FriendsReceivedResponsePayload, Transport::FriendshipStatusChangedPayload,
            Transport::MatchmakingFoundResponsePayload, Transport::ClanInfoUpdatedPayload,
            Transport::DynamicSquadReceivedPayload, Transport::ServerTimestampResponsePayload,
            Transport::PingReceivedPayload>(text);
    return 0;
}
