/*
 * Builds the squad panel in a small menu scene and checks which figures, texts and buttons it
 * shows. Input reaches the panel by three ways: squads set on the controller, profile and status
 * events raised on the manager, and state changes raised on the play area. Output is read from the
 * panel's own objects and from a podium that writes down each call as a line of text. Take empties
 * that list, so an expectation covers the calls since the previous Take. A squad change needs a
 * frame before its result is read, which is why SetSquad runs one.
 */
#include "menu/squads/SquadPanel.h"

#include "app/Matchmaking.h"
#include "data/localization/Localization.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/MonoInstaller.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/customization/podium/Podium.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/squads/SquadManager.h"
#include "menu/squads/SquadUnit.h"
#include "menu/squads/test/SquadsFixture.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Squad::Presenter::SquadCharacterPresenter;
using PlayerStatus = DataContainers::PlayerStatus;
using Testing::Dt;
using Testing::MakeSquad;

// The squad stage, telling what it is asked to do.
struct RecordingPodium final : MainMenu::Podium::Presenter::PodiumPresenter {
    using PodiumPresenter::HideContent;
    using PodiumPresenter::PlayAnimation;
    using PodiumPresenter::SetContent;
    using PodiumPresenter::SetContentMode;
    // Calls in the order they came. A line with a number concerns the figure at that place, and
    // one without a number concerns the solo hero.
    std::vector<std::string> calls;

    // Overriding one overload hides the base's others of the same name, hence the using
    // declarations above. A delayed change is marked, so "content skin_new later" differs from one
    // made at once.
    void SetContent(std::string_view id, bool delay) override {
        calls.push_back("content " + std::string(id) + (delay ? " later" : ""));
    }
    void SetContent(int index, std::string_view id) override {
        calls.push_back("content " + std::to_string(index) + " " + std::string(id));
    }
    // Named in full: inside the stage the leaders' face's own mode type hides the stage's.
    void SetContentMode(MainMenu::Podium::Presenter::ContentMode mode) override {
        // Any mode other than CHARACTER_SOLO is written down as "squad".
        calls.push_back(mode == MainMenu::Podium::Presenter::ContentMode::CHARACTER_SOLO ? "solo" : "squad");
    }
    void SetAngle(const Engine::Vector3& angle) override {
        // to_string writes six decimals, so a zero rotation appears as "angle 0.000000".
        calls.push_back("angle " + std::to_string(angle.x + angle.y + angle.z));
    }
    void HideContent(int index) override { calls.push_back("hide " + std::to_string(index)); }
    void PlayAnimation(int index, std::string_view animation) override {
        calls.push_back("animation " + std::to_string(index) + " " + std::string(animation));
    }
    void PlayMatchSearchStarted() override { calls.push_back("search"); }
    void PlayMatchSearchStarted(int index) override { calls.push_back("search " + std::to_string(index)); }
    void PlayMatchFoundParticle() override { calls.push_back("found"); }
    void PlayMatchFoundParticle(int index) override { calls.push_back("found " + std::to_string(index)); }
    // Returns the calls so far and leaves the list empty for the next step.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

struct CustomizationWindow final : Engine::MonoBehaviour, VT::Shell::ICustomizationWindowPresenter {
    int opened = 0;
    void Open() override { ++opened; }
};

struct PlayArea final : Engine::MonoBehaviour, MainMenu::IMatchmakingSystem {
    MainMenu::StateChangedEvent changed;
    MainMenu::StateChangedEvent& OnStateChanged() override { return changed; }
    void StartSearchShowdownTierOne() override {}
    void StartSearchShowdownTierThree() override {}
    void StartSearchShowdown() override {}
    void SetReady(bool) override {}
    void StartTutorialMatch() override {}
    void StartSearchDuel() override {}
    void StartSearchDuelPvE() override {}
    void StartSearchDuelPvEFast() override {}
    void StartSearchDuelMaster() override {}
    void CancelSearch() override {}
    void CancelSquadSearch() override {}
    // Stays None whatever was announced, so the panel's effects in these tests have to come from
    // the event's arguments.
    MatchmakingState GetCurrentState() override { return MatchmakingState::None; }
    MatchmakingResult GetCurrentResult() override { return {}; }
    LatencyQuality GetLatencyQuality() override { return {}; }
    void RestartSearch(bool) override {}
};

// What the rest of the menu binds in its scene for the panel: the squad stage, the play area's mode chooser,
// the customization window and the player's data.
struct MenuBindings final : Engine::MonoInstaller {
    // These pointers are filled in by the scene builder before the installer is handed to the
    // context, because InstallBindings dereferences them.
    RecordingPodium* Stage = nullptr;
    Testing::ModeChooserComponent* Chooser = nullptr;
    CustomizationWindow* Window = nullptr;
    Testing::NoRanks Ranks;
    void InstallBindings() override {
        Container().Bind<MainMenu::ITopSystemAccess>().FromInstance(Ranks);
        // Bound under the id "Squad", so a request for a podium has to name this stage.
        Container().Bind<MainMenu::Podium::Presenter::IPodiumPresenter>().WithId("Squad").FromInstance(*Stage);
        Container().Bind<MainMenu::IGameModePopupPresenter>().FromInstance(*Chooser);
        Container().Bind<VT::Shell::ICustomizationWindowPresenter>().FromInstance(*Window);
        Container().Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    }
};

// The "-short" ending, against "-squad" in Member, lets a test tell which of the two profiles a
// shown nickname came from.
std::shared_ptr<ShortProfileModel> Short(const std::string& id, std::int32_t level = 0) {
    auto profile = std::make_shared<ShortProfileModel>();
    profile->UserId = id;
    profile->Nickname = id + "-short";
    profile->Level = level;
    return profile;
}

// The skins go into a full profile first, because FromProfileModel builds the squad profile from
// it. The id and nickname are set on the result afterwards. An empty weapon stands for a member
// without one.
std::shared_ptr<SquadPlayerProfileModel> Member(const std::string& id, const std::string& skin,
                                                const std::string& weapon, bool randomSkin = false) {
    auto customization = std::make_shared<Models::ProfileCustomizationModel>();
    customization->SkinId = skin;
    customization->WeaponId = weapon;
    customization->RandomSkin = randomSkin;
    auto model = std::make_shared<ProfileModel>();
    Testing::Set(model->Customization(), customization);
    auto profile = SquadPlayerProfileModel::FromProfileModel(model);
    profile->UserId = id;
    profile->Nickname = id + "-squad";
    return profile;
}

// The panel as the client's menu assembles it, after the squad unit, over the home screen's hero, with the
// squad stage, the play area and the customization window it reaches.
struct SquadPanelTest : Testing::SquadsFixture {
    Engine::GameObject* canvas = nullptr;
    Testing::ModeChooserComponent* chooser = nullptr;
    MainMenu::Squad::Presenter::ISquadManagerPresenter* manager = nullptr;
    RecordingPodium* podium = nullptr;
    CustomizationWindow* window = nullptr;
    PlayArea* playArea = nullptr;
    MainMenu::Squad::View::SquadPanelView* panelView = nullptr;
    std::vector<std::string> profilesOpened;
    // What the podium was told while the scene started, kept apart so that the tests begin with an
    // empty list.
    std::vector<std::string> startUp;
    // The player's own customization, shared with the profile. Tests change its flags and raise
    // its events directly through this pointer.
    std::shared_ptr<Models::ProfileCustomizationModel> own = std::make_shared<Models::ProfileCustomizationModel>();

    void SetUp() override {
        SquadsFixture::SetUp();
        own->SkinId = "skin_me";
        own->WeaponId = "weapon_me";
        // In place before the scene loads, since the panel dresses the solo hero during start-up.
        Testing::Set(me->Customization(), own);
        // The menu's scene: its container wakes once the canvas is built and injects the panel.
        Engine::SceneManager::RegisterScene("SquadPanelMenu", 0, [this](const Engine::Scene&) {
            canvas = &Engine::GameObject::Create("MenuCanvas");
            auto* context = canvas->AddComponent<Engine::SceneContext>();
            chooser = Engine::CreateUIChild(*canvas, "PlayArea").AddComponent<Testing::ModeChooserComponent>();
            chooser->Mode = MainMenu::GameModes::Deathmatch;
            playArea = chooser->gameObject().AddComponent<PlayArea>();
            MainMenu::AddSquadUnit(*canvas);
            // Can be looked up once AddSquadUnit has made it. It is kept as the interface, through
            // which the tests raise profile and status events.
            manager = canvas->GetComponentInChildren<MainMenu::Squad::Presenter::SquadManagerPresenter>();
            Engine::GameObject& home = Engine::CreateUIChild(*canvas, "HomeScreen");
            home.AddComponent<VT::Shell::HomeScreenAnimationView>()->_playerHolder =
                &Engine::CreateUIChild(home, "PlayerHolder").transform();
            Engine::GameObject& stage = Engine::CreateUIChild(*canvas, "Squad");
            podium = stage.AddComponent<RecordingPodium>();
            window = Engine::CreateUIChild(*canvas, "CustomizationWindow").AddComponent<CustomizationWindow>();
            auto* bindings = canvas->AddComponent<MenuBindings>();
            bindings->Stage = podium;
            bindings->Chooser = chooser;
            bindings->Window = window;
            context->AddInstaller(*bindings);
            // Comes last, when the unit, the home screen, the stage and the bindings it reaches
            // are all there.
            MainMenu::AddSquadPanel(*canvas);
        });
        ASSERT_TRUE(Engine::SceneManager::LoadScene("SquadPanelMenu", Engine::LoadSceneMode::Additive));
        runtime.RunFrames(1, Dt);
        ASSERT_NE(canvas, nullptr);
        // The argument true includes inactive objects in the search, so the panel is found even
        // while hidden.
        panelView = canvas->GetComponentInChildren<MainMenu::Squad::View::SquadPanelView>(true);
        ASSERT_NE(panelView, nullptr);
        // Replaces the opening of a real profile window with a record of the ids asked for.
        panelView->OpenProfile = [this](const std::string& id) { profilesOpened.push_back(id); };
        runtime.RunFrames(3, Dt);
        startUp = podium->Take();
    }
    void TearDown() override {
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    // The path starts at the panel, not at the canvas. A failed lookup prints the path that was
    // asked for.
    Engine::GameObject& Part(const std::string& path) {
        Engine::Transform* node = panelView->transform().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node->gameObject();
    }
    // The number belongs to the presenter and is not a place in the squad: the first player gets
    // presenter 1, the second presenter 0 and the third presenter 2. Podium figures go by place,
    // so presenter 1 works with figure 0.
    SquadCharacterPresenter& Slot(int id) {
        return *Part("SquadCharacterPresenter_" + std::to_string(id)).GetComponent<SquadCharacterPresenter>();
    }
    std::string Text(int id, const std::string& path) {
        return Part("SquadCharacterPresenter_" + std::to_string(id) + "/" + path).GetComponent<Engine::Text>()->text();
    }
    // Both parts must be on. activeSelf reads an object's own flag, whatever the state of its
    // parents.
    bool Shown(int id) {
        const std::string slot = "SquadCharacterPresenter_" + std::to_string(id);
        return Part(slot + "/Content").activeSelf() && Part(slot + "/Button").activeSelf();
    }
    float StatusAlpha(int id) {
        return Part("SquadCharacterPresenter_" + std::to_string(id) + "/Status")
            .GetComponent<Engine::CanvasGroup>()
            ->alpha();
    }
    // Raises the click directly and so bypasses pointer input; a button that is switched off still
    // answers.
    void Tap(const std::string& path) { Part(path).GetComponent<Engine::Button>()->onClick().Invoke(); }
    // One frame follows the change so that the panel has acted on it before the caller looks.
    void SetSquad(std::vector<std::string> players, std::vector<std::string> ready = {}) {
        squad->SetCurrentSquad(MakeSquad(std::move(players), std::move(ready)), "me");
        runtime.RunFrames(1, Dt);
    }
    // Each member's two profiles, as the manager hands them on.
    void Receive(const std::vector<std::shared_ptr<SquadPlayerProfileModel>>& members) {
        MainMenu::Squad::Model::ShortProfiles shorts;
        for (const auto& member : members) {
            shorts.push_back(Short(member->UserId));
        }
        manager->OnPlayersShortProfileReceivedEvent().Invoke(shorts);
        manager->OnPlayersProfileReceivedEvent().Invoke(members);
    }
};

TEST_F(SquadPanelTest, TheSoloHeroWearsTheOwnSkinsWithTheRandomChoiceShownAsItsStandIns) {
    const std::vector<std::string> solo{"solo", "content skin_me", "content weapon_me", "angle 0.000000"};
    // Guards the end() - 4 below, which needs at least four entries.
    ASSERT_GE(startUp.size(), solo.size());
    EXPECT_EQ(std::vector<std::string>(startUp.end() - 4, startUp.end()), solo) << "the start-up ends solo";
    // The own slot got the player's short profile the first time, so clearing it hides its figure.
    const struct {
        bool randomSkin, randomWeapon;
        std::vector<std::string> shown;
    } cases[] = {
        {false, false, solo},
        {true, true, {"hide 0", "solo", "content skin_01_03_01", "content weapon_035", "angle 0.000000"}},
    };
    for (const auto& c : cases) {
        own->RandomSkin = c.randomSkin;
        own->RandomWeapon = c.randomWeapon;
        // Clears the list, so that what is compared comes from this squad change alone.
        podium->Take();
        SetSquad({"me"});
        EXPECT_EQ(podium->Take(), c.shown) << c.randomSkin;
        EXPECT_TRUE(Part("CharacterButton").activeSelf());
    }
    // Alone in a squad of one the own slot waits for the player, hidden: no squad profile comes for one.
    EXPECT_EQ(Slot(1).GetAwaitingProfileId(), "me");
    EXPECT_FALSE(Shown(1));
}

TEST_F(SquadPanelTest, EachPlayerStandsOnTheFigureOfTheirPlaceAndShowsOnceBothProfilesCame) {
    // The player leads and stands first, so presenter 1 carries the leader's mark.
    SetSquad({"me", "b", "c"}, {"b"});
    EXPECT_EQ(podium->Take(), (std::vector<std::string>{"squad", "angle 0.000000"}));
    EXPECT_FALSE(Part("CharacterButton").activeSelf());
    // Presenters [1, 0, 2] wait for the players [me, b, c].
    EXPECT_EQ(Slot(1).GetAwaitingProfileId(), "me");
    EXPECT_EQ(Slot(0).GetAwaitingProfileId(), "b");
    EXPECT_EQ(Slot(2).GetAwaitingProfileId(), "c");
    EXPECT_TRUE(Part("SquadCharacterPresenter_1/Content/Leader").activeSelf());
    EXPECT_FALSE(Part("SquadCharacterPresenter_0/Content/Leader").activeSelf());

    // The id comes in upper case and still finds the slot waiting for "b". Level 9 is shown as 10,
    // one above the stored value.
    manager->OnPlayersShortProfileReceivedEvent().Invoke({Short("B", 9)});
    EXPECT_FALSE(Shown(0)) << "the squad profile has not come yet";
    EXPECT_EQ(Text(0, "Content/Level"), "10");
    // All three profiles arrive at once, but b alone has had a short one too. The figures are
    // dressed regardless of that: figure 0 gets skin_1 although the player's slot stays hidden.
    manager->OnPlayersProfileReceivedEvent().Invoke(
        {Member("me", "skin_1", "weapon_1"), Member("b", "skin_2", "weapon_2", true), Member("c", "skin_3", "")});
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1)) << "no short profile of the player came";
    EXPECT_EQ(Text(0, "Content/Nickname"), "b-squad");
    EXPECT_EQ(podium->Take(),
              (std::vector<std::string>{"content 0 skin_1", "content 0 weapon_1", "content 1 skin_01_03_01",
                                        "content 1 weapon_2", "content 2 skin_3"}))
        << "an empty weapon id names no skin";
    // The same skins again change nothing on the figures.
    manager->OnPlayersProfileReceivedEvent().Invoke({Member("b", "skin_2", "weapon_2", true)});
    EXPECT_TRUE(podium->Take().empty());

    // Shrinking to two clears the last place and hides its figure.
    SetSquad({"me", "b"});
    EXPECT_EQ(podium->Take(), (std::vector<std::string>{"squad", "angle 0.000000", "hide 2"}));
    EXPECT_TRUE(Slot(2).GetAwaitingProfileId().empty());
    EXPECT_FALSE(Shown(2));
    // Leaving the squad clears every place and brings the solo hero back.
    squad->SetCurrentSquad(nullptr, "me");
    runtime.RunFrames(1, Dt);
    // No "hide 2" here, as the third place was cleared in the step before.
    EXPECT_EQ(podium->Take(), (std::vector<std::string>{"hide 0", "hide 1", "solo", "content skin_me",
                                                        "content weapon_me", "angle 0.000000"}));
    EXPECT_TRUE(Part("CharacterButton").activeSelf());
}

TEST_F(SquadPanelTest, TheStatusLineTellsReadinessOnlyWhileTheMemberIsReachable) {
    // Declared before the loop and alive through it, as the expected texts are looked up by key
    // there.
    const Testing::SourceTexts texts;
    // Readiness decides the text for Online and Searching. Offline and Unknown ignore it, and
    // Offline also dims the line to 0.7.
    const struct {
        PlayerStatus status;
        bool ready;
        float alpha;
        std::string key;
    } cases[] = {
        {PlayerStatus::Online, true, 1.0F, "UI_BATTLE_TEAM_TXT_READY"},
        {PlayerStatus::Searching, false, 1.0F, "UI_BATTLE_TEAM_TXT_UNREADY"},
        {PlayerStatus::Offline, true, 0.7F, "UI_SOCIAL_FRIENDS_STATUS_OFFLINE"},
        {PlayerStatus::Unknown, true, 1.0F, ""},
    };
    for (const auto& c : cases) {
        // The ready list and the status both write "B" while the squad holds "b", so this line
        // compares ids without regard to case. The manager's own readiness check is exact.
        SetSquad({"me", "b"}, c.ready ? std::vector<std::string>{"B"} : std::vector<std::string>{});
        manager->OnPlayersStatusReceivedEvent().Invoke(c.status, "B");
        // Another player's status leaves the slot alone.
        manager->OnPlayersStatusReceivedEvent().Invoke(PlayerStatus::Offline, "x");
        // Unknown has no text key, so the plain word is expected in place of a localized one.
        EXPECT_EQ(Text(0, "Status/Text"), c.key.empty() ? "Unknown" : Localization::GetText(c.key)) << c.key;
        EXPECT_FLOAT_EQ(StatusAlpha(0), c.alpha) << c.key;
    }
}

TEST_F(SquadPanelTest, AnOwnSkinChangeGoesToTheOwnFigureInATeamSquadElseToTheSoloHeroLater) {
    // Both conditions are needed: team mode without a squad and a squad without team mode each end
    // at the solo hero. In the first case the player is second, hence figure 1.
    const struct {
        std::int32_t mode;
        std::vector<std::string> squad;
        std::string shown;
    } cases[] = {
        {MainMenu::GameModes::TeamBattle, {"b", "me"}, "content 1 skin_new"},
        {MainMenu::GameModes::TeamBattle, {}, "content skin_new later"},
        {MainMenu::GameModes::Deathmatch, {"b", "me"}, "content skin_new later"},
    };
    for (const auto& c : cases) {
        // An empty list means no squad at all, passed as null and not as a squad without players.
        if (c.squad.empty()) {
            squad->SetCurrentSquad(nullptr, "me");
            runtime.RunFrames(1, Dt);
        } else {
            SetSquad(c.squad);
        }
        // After the squad, which switches the mode to team battles.
        chooser->Mode = c.mode;
        // Drops the calls made by the squad change, so the comparison holds the skin change alone.
        podium->Take();
        // As an update of the profile stores another skin.
        own->OnSkinIdChanged.Invoke("skin_old", "skin_new");
        // Old and new are equal, so this one must add nothing; the expected list has a single line
        // for the two events.
        own->OnSkinIdChanged.Invoke("skin_new", "skin_new");
        EXPECT_EQ(podium->Take(), std::vector<std::string>{c.shown}) << c.mode << " " << c.squad.size();
    }
}

TEST_F(SquadPanelTest, TapsOpenTheMembersProfileOrTheCustomizationWindowForTheOwnHero) {
    SetSquad({"me", "b"});
    // "Me" is written differently from the own id on purpose, to show that a tap on the own hero
    // is recognised all the same.
    Receive({Member("Me", "skin_1", "weapon_1"), Member("b", "skin_2", "weapon_2")});
    Tap("SquadCharacterPresenter_0/Button");
    EXPECT_EQ(profilesOpened, std::vector<std::string>{"b"});
    EXPECT_EQ(window->opened, 0);
    Tap("SquadCharacterPresenter_1/Button");
    EXPECT_EQ(window->opened, 1) << "the own id, in any case";
    // In a squad this button is switched off, but Tap reaches its click event anyway. It opens the
    // same window as the own slot.
    Tap("CharacterButton");
    EXPECT_EQ(window->opened, 2);
    // A slot whose member has not come yet answers nothing.
    SetSquad({"me", "b", "c"});
    Tap("SquadCharacterPresenter_2/Button");
    EXPECT_EQ(profilesOpened, std::vector<std::string>{"b"});
    EXPECT_EQ(window->opened, 2);
}

TEST_F(SquadPanelTest, TheSearchAndMatchEffectsPlayOnEveryMembersFigureInTeamModeElseOnTheSoloHero) {
    // The previous state is passed as None throughout, so the effects follow from the new state
    // alone. The frame lets the panel act before Take is called.
    auto change = [this](MatchmakingState state) {
        playArea->changed.Invoke(MatchmakingState::None, state);
        runtime.RunFrames(1, Dt);
    };
    // Three changes give two effects: the search effect plays once for Preparing and Searching
    // together, and Placing plays the other.
    change(MatchmakingState::Preparing);
    change(MatchmakingState::Searching);
    change(MatchmakingState::Placing);
    EXPECT_EQ(podium->Take(), (std::vector<std::string>{"search", "found"}));

    // A team search before the squad exists waits for it.
    chooser->Mode = MainMenu::GameModes::TeamBattle;
    // Nothing may play yet, neither on the solo hero nor on a figure; the search has to be
    // remembered until members exist.
    change(MatchmakingState::Preparing);
    EXPECT_TRUE(podium->Take().empty());
    SetSquad({"me", "b"});
    runtime.RunFrames(1, Dt);
    // The stage is set up for the squad first and the remembered search plays afterwards, once per
    // member: figures 0 and 1 for a squad of two.
    EXPECT_EQ(podium->Take(), (std::vector<std::string>{"squad", "angle 0.000000", "search 0", "search 1"}));
    change(MatchmakingState::Placing);
    EXPECT_EQ(podium->Take(), (std::vector<std::string>{"found 0", "found 1"}));
}

// The members' profiles come from the backend: the short ones as the squad forms, the squad ones by the poll.
TEST_F(SquadPanelTest, AMemberAppearsFromTheProfilesTheBackendServes) {
    AddPlayer("b", "Bob");
    SetSquad({"me", "b"});
    // Frames of length Dt move game time as well, unlike the zero-length waits elsewhere, so
    // anything timed on the way to the profiles can run.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [this] { return Shown(0); }, 200, Dt));
    // Here the name comes all the way from the backend through the manager, with no event raised
    // by the test.
    EXPECT_EQ(Text(0, "Content/Nickname"), "Bob");
    EXPECT_EQ(Text(0, "Content/Level"), "1");
}

} // namespace
} // namespace VT
