#pragma once

// The match backend of a scene test whose players all bring one deck: every profile it gives has those cards,
// each once at level 1, as the server deals the hand from them. Held back, when asked, until the test lets the
// answers go, as a backend far away answers after the avatar spawned.

#include "match/session/SessionServices.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::SceneMatchTest {

class DeckBackend final : public IMatchBackend {
public:
    explicit DeckBackend(std::vector<std::string> deck) : _deck(std::move(deck)) {}

    bool HoldBack = false;
    bool Holding() const { return !_held.empty(); }
    // Answers what was held back, and whatever is asked from now on at once.
    void Release();

    void GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetPlayerStatuses(std::vector<std::string>, StatusesCallback callback) override { callback(true, {}); }
    void SetPlayerStatus(const std::string&, PlayerStatus) override {}

private:
    void Answer(std::vector<std::string> userIds, ProfilesCallback callback);

    std::vector<std::string> _deck;
    std::vector<std::pair<std::vector<std::string>, ProfilesCallback>> _held;
};

} // namespace VT::SceneMatchTest
