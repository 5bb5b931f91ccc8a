#pragma once

// A player's progress as a match's progress report gives it, and the profile documents of the players of a
// match, of which only the progress is asked for.

#include "data/profile/RecordView.h"
#include "engine/json/Json.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

class IPlayerProgressData {
public:
    virtual ~IPlayerProgressData() = default;
    VT_VIEW(const std::string&, Nickname);
    VT_VIEW(std::int32_t, RealRating);
};

// The two progress members a match's players are asked for.
class PlayerProgressData : public IPlayerProgressData {
    VT_REFLECTABLE(PlayerProgressData);

public:
    std::string Nickname;
    std::int32_t RealRating = 0;

    VT_VIEW_OF(Nickname)
    VT_VIEW_OF(RealRating)
};

class IMatchPlayersProgressData {
public:
    virtual ~IMatchPlayersProgressData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, Version);
    VT_VIEW(const std::string&, UpdatedAt);
    VT_VIEW(const std::string&, CreatedAt);
    VT_VIEW(const Engine::JsonValue&, Commands);
    VT_VIEW(const IPlayerProgressData&, Progress);
    VT_VIEW(const std::string&, LastSessionId);
    VT_VIEW(const std::string&, SupportId);
    VT_VIEW(const Engine::JsonValue&, Tags);
};

// One profile document of GET "/profile/v2" with the fields "Nickname,RealRating"; its keys match the
// members whatever their letter case.
class MatchPlayersProgressData : public IMatchPlayersProgressData {
    VT_REFLECTABLE(MatchPlayersProgressData);

public:
    std::string Id;
    std::string Version;
    std::string UpdatedAt;
    std::string CreatedAt;
    // Free-form: the client does not read them.
    Engine::JsonValue Commands;
    PlayerProgressData Progress;
    std::string LastSessionId;
    std::string SupportId;
    Engine::JsonValue Tags;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Version)
    VT_VIEW_OF(UpdatedAt)
    VT_VIEW_OF(CreatedAt)
    VT_VIEW_OF(Commands)
    const IPlayerProgressData& GetProgress() const override { return Progress; }
    VT_VIEW_OF(LastSessionId)
    VT_VIEW_OF(SupportId)
    VT_VIEW_OF(Tags)
};

} // namespace VT::DataContainers
