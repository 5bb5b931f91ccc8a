#pragma once

// The menu tutorial's actions that change the profile: the first chests, the keys to open them, the first
// avatar, and the small scene switches the steps call by action id.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "tutorial/menu/TutorialSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::MainMenu::Tutorial {

// Card id and count, in the order the chest shows them.
using TomeCards = std::vector<std::pair<std::string, std::int32_t>>;

class TutorialAddTomeAction : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view TutorialTome = "400014";
    static constexpr std::string_view TutorialTome2 = "400015";
    static constexpr std::string_view FireballTutorial = "tutorial_fireball";
    static constexpr std::int32_t TomeKeys = 3;
    static constexpr std::int32_t SoftCurrency = 15;
    static constexpr float TomeAddedDelay = 2.0F;
    // A draw of 0 to 100 below this takes the extra card of the third chest from the rare pool.
    static constexpr int RareChance = 25;

    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
    std::vector<std::function<void()>> _onTomeAddedEvent;
    std::vector<std::function<void(std::int32_t slot)>> _chestAdded;
    // An integer over [min, maxExclusive); the engine's generator unless set.
    std::function<int(int min, int maxExclusive)> _draw;

    void AddTome_1();
    void AddTome_2();
    void AddTome_3();
    void AddTome_4();
    void AddTome_5();
    void SendTomeAddedTrigger();
    void StartTestTome_1();
    void StartTestTome_2() { AddTome_2(); }
    void StartTestTome_3() { AddTome_3(); }
    void StartTestTome_4() { AddTome_4(); }
    void StartTestTome_5() { AddTome_5(); }

    // The contents of the third and the fourth chest, drawn from the card records.
    TomeCards ThirdTomeCards();
    TomeCards FourthTomeCards();

private:
    void AddTomeRequest(TomeCards cards, std::int32_t softCurrency, bool withClear, std::string_view chestId);
    void ChestAdded(std::int32_t slot);
    void AddExtraCard(TomeCards& cards, const std::vector<std::string>& pool, std::string_view chest);
    std::string Pick(const std::vector<std::string>& ids);
    int Draw(int min, int maxExclusive);
    Engine::Task<> SendTomeAddedLater();
};

// Hands in a change to an avatar drawn from the tutorial's balance; Changed fires once it is saved.
class TutorialGetRandomAvatarAction : public Engine::MonoBehaviour {
public:
    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    std::vector<std::function<void()>> _onAvatarChanged;

    void SetRandomAvatar();
};

// Shows the tutorial's own name on a label until the player picks one.
class TutorialChangeNicknameAction : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view NicknameKey = "TUTORIAL_YOU_NICKNAME";

    Engine::Ref<Engine::Text> _nicknameText;

    void UpdateTutorialNickname();
};

// Swaps the league view's own objects for the tutorial's while the tutorial shows them.
class TutorialLeagueViewAction : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _tutorialLeagueObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _leagueViewObjects;

    void SetActiveTutorialLeagueObjects(bool value);
};

} // namespace VT::MainMenu::Tutorial
