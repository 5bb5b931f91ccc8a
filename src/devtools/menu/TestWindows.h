#pragma once

// The developer test windows: each opens one of the menu's windows with fixed or generated data, so a tester
// checks its layout and flow without a backend session behind it; two harnesses call backend services
// directly. Their actions are bound to the developer controls' buttons; the windows belong to their own units.

#include "data/messages/GiftData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ProfileModel;
namespace DataContainers {
class CardServerData;
class ChestServerData;
class TipsData;
} // namespace DataContainers
namespace TweenControllerClasses {
class TweenController;
}
namespace MainMenu::Lootbox {
class ChestHarvestWindow;
}
namespace Models {
class ChestModel;
}
} // namespace VT

namespace VT::View::UI::DialogWindowClasses {

class DialogWindowControllerTest : public Engine::MonoBehaviour {
public:
    // A "TEST" dialog with one text and one blue closing button.
    void ShowTextDialogWindow();
    // A "TEST" dialog showing an empty short profile, with a green and a red closing button.
    void ShowKickDialogWindow();
};

} // namespace VT::View::UI::DialogWindowClasses

namespace VT::MainMenuClasses::View::HintTestClasses {

class HintTestWindow;

// Makes hint windows from its template under its holder. One per world: a second one logs and stays idle.
class HintTestManagerView : public Engine::MonoBehaviour {
public:
    static constexpr const char* DuplicateError = "Duplicate instance of HintTestManagerView singleton!";

    std::string _windowTemplate;
    Engine::Ref<Engine::Transform> _holder;

    static HintTestManagerView* Instance() { return _instance->Get(); }
    HintTestWindow* ShowWindow();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<HintTestManagerView>> _instance;
};

// Steps through the tips data's two lists, showing each tip's key and its localized text.
class HintTestWindow : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::Text> _hintKeyText;
    Engine::Ref<Engine::Text> _hintText;
    std::shared_ptr<DataContainers::TipsData> _tipsData;
    std::int32_t _standartTipIndex = -1;
    std::int32_t _priorityTipIndex = -1;

    void ShowWindow();
    void SetNextStandartTip();
    void SetNextPriorityTip();
    void HideWindow();
    bool CanBeHided() const { return true; }
};

} // namespace VT::MainMenuClasses::View::HintTestClasses

namespace VT::MainMenuClasses::Test::CardInfoWindowClasses {

// Opens the card information window on its object for one card, with buttons and swiping.
class CardInfoWindowTest : public Engine::MonoBehaviour {
public:
    std::shared_ptr<DataContainers::CardServerData> _cardServerData;

    void ShowCardInfoWindow();
};

} // namespace VT::MainMenuClasses::Test::CardInfoWindowClasses

namespace VT::MainMenuClasses::Test::ClanHelpRequestMenuWindowClasses {

// Shows the clan's card request menu on its object and fills it from a profile of its own.
class ClanHelpRequestMenuWindowTest : public Engine::MonoBehaviour {
public:
    DataContainers::ProfileData _playerClientData;

    // The animator's show, with the scene's step behind it.
    void Open();
    void Init();
};

} // namespace VT::MainMenuClasses::Test::ClanHelpRequestMenuWindowClasses

namespace VT::MainMenuClasses::Test::CollectionsWindowClasses {

// Starts the collections window on its object with a profile of its own.
class CollectionsWindowTest : public Engine::MonoBehaviour {
public:
    DataContainers::ProfileData _profile;

    void AddLockedCards_Profile();
    // Gives the profile every shown card it lacks first.
    void AddUnlockedCards_Profile();
    // Appends, in data order, each shown card the document lacks as a new level-0 copy.
    static void AddMissingCards(DataContainers::ProfileData& profile);
};

} // namespace VT::MainMenuClasses::Test::CollectionsWindowClasses

namespace VT::MainMenuClasses::Test {

// Generated leaderboard profiles, drawn from the player's seed, for the profile window.
class FakeProfilesTest : public Engine::MonoBehaviour {
public:
    std::int32_t _seed = 0;
    std::int32_t _profilesCount = 5;
    std::int32_t _leagueNumber = 0;
    std::int64_t _maxRating = 0;
    std::int32_t _openIndex = 0;
    std::vector<DataContainers::ProfileData> _profiles;

    void CreateProfiles();
    void OpenProfileWindow();
    // The generated profile at the open index; null outside the list.
    const DataContainers::ProfileData* ProfileToOpen() const;

protected:
    void Awake() override;
};

} // namespace VT::MainMenuClasses::Test

namespace VT::MainMenuClasses::Test::GiftsClasses {

// A global gift of five fixed gifts for the gift windows.
class GiftsManagerViewTest : public Engine::MonoBehaviour {
public:
    std::optional<DataContainers::GlobalGiftData> _giftsClientData;

    void GenerateGiftsClientData();
    // Nothing before a gift was generated.
    void ShowGiftsWindow();
};

} // namespace VT::MainMenuClasses::Test::GiftsClasses

namespace VT::MainMenuClasses::View::ChestHarvestWindowClasses {

// Opens generated chests in the chest harvest window on its object: one, or back to back with automatic taps
// for a time budget.
class ChestHarvestWindowTest : public Engine::MonoBehaviour {
public:
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
    float _maxTestTime = 60.0F;
    float _skipDelay = 0.0F;
    float _testRemainTime = 0.0F;
    bool _chestIsNull = false;

    void StartHarvestTest();
    void StartStressTest();
    void StopStressTest();

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Models::ChestModel> GenerateChest(DataContainers::ChestSource source) const;
    Engine::Task<> Skip();

    std::shared_ptr<ProfileModel> _profile;
    MainMenu::Lootbox::ChestHarvestWindow* _window = nullptr;
};

} // namespace VT::MainMenuClasses::View::ChestHarvestWindowClasses

namespace VT::TweenControllerClasses {

// Plays one animation of the tween controller on its object.
class TweenControllerTest : public Engine::MonoBehaviour {
public:
    std::string _animationId;

    void Play();
    void Restart();

protected:
    void Awake() override;

private:
    TweenController* _controller = nullptr;
};

} // namespace VT::TweenControllerClasses

namespace VT::Social::GiftsClasses::Tests {

// Calls the gift services directly.
class GiftsServiceTests : public Engine::MonoBehaviour {
public:
    std::string _targetUserId;
    std::vector<DataContainers::GiftData> _gifts;

    // The global gifts for this device; the answer is read and dropped.
    void SendRequest();
    // The configured gifts as a support gift to the target player.
    void SendTargetRequest();
};

} // namespace VT::Social::GiftsClasses::Tests
