#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>

namespace Engine {
class InputField;
}
namespace VT::MainMenu {
class ITrophyRoadHelper;
}
namespace VT::Transport {
class InboxService;
}
namespace VT {
class IPlayerClientDataAdapter;
}

namespace VT::Requests {

// Marks the current season's trophy-road rewards up to `SeasonRewardRating` as taken.
class ClaimAllRewardsCheat : public AUpdateProfileOperation {
public:
    std::int32_t SeasonRewardRating = 0;
    std::function<void()> OnComplete;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

} // namespace VT::Requests

namespace VT::DevTools {

// Moves the rating to a typed value and plays the season result for it; takes every open trophy-road reward.
class TrophyRoadCheats : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::InputField> _ratingField;
    Engine::Ref<Engine::InputField> _rescaledRatingField;
    Engine::Ref<Engine::InputField> _rankField;
    Engine::Ref<Engine::InputField> _eventIdField;
    // The menu's trophy-road model; found in the scene when the controls first act unless set.
    MainMenu::ITrophyRoadHelper* _trophyRoadHelper = nullptr;
    // Where the player's current real rating is read; the client's own unless set.
    IPlayerClientDataAdapter* _clientDataAdapter = nullptr;
    // The inbox that raises the season result; the client's own unless set.
    Transport::InboxService* Inbox = nullptr;

    void ShowSeasonResult();
    void Push();
    void ClaimAllRewards();

private:
    Engine::Task<> ChangeRating();
    MainMenu::ITrophyRoadHelper* Helper();
};

} // namespace VT::DevTools
