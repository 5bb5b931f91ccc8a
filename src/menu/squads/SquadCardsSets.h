#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/cards/collection/Decks.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class ProfileModel;
}

namespace VT::MainMenuClasses::SquadsWindow {

class SquadsWindowPresenter;

// The squad window's deck-set switcher: marks the player's active set, locks what is locked and asks for a
// switch when a set button is tapped. Quick taps collapse into the last one, sent after the one on its way.
class SquadCardsSetController : public Engine::MonoBehaviour {
public:
    struct SetObjects {
        Engine::Ref<Engine::GameObject> OnImage, TextObject, LockedImage;
    };

    std::vector<SetObjects> _cardSetObjectsArray;

    void Init();
    void SetCardSet(std::int32_t index);
    void UpdateSet(std::int32_t index);
    void ActiveSetIndexChanged(std::int32_t oldIndex, std::int32_t newIndex);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForProfile();

    Engine::Ref<SquadsWindowPresenter> _window;
    std::shared_ptr<ProfileModel> _subscribed;
    std::int32_t _lastSetIndex = -1;
    MainMenu::ActiveCardSetSwitch _switch;
};

} // namespace VT::MainMenuClasses::SquadsWindow
