#pragma once

// The match backend of a scene test whose players all bring one deck: every profile it gives has those cards,
// each once at level 1, as the server deals the hand from them.

#include "match/session/SessionServices.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::SceneMatchTest {

class DeckBackend final : public IMatchBackend {
public:
    explicit DeckBackend(std::vector<std::string> deck) : _deck(std::move(deck)) {}

    void GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetPlayerStatuses(std::vector<std::string>, StatusesCallback callback) override { callback(true, {}); }
    void SetPlayerStatus(const std::string&, PlayerStatus) override {}

private:
    std::vector<std::string> _deck;
};

} // namespace VT::SceneMatchTest
