/*
 * Feeds menu windows with stored, generated or current-profile data and calls their opening
 * methods. Most harnesses find the window as a component on their own object or through its
 * singleton, and do nothing when it is absent. Profile documents pass through a fresh ProfileModel
 * before a window sees them, so the player's own model is not touched by those tests. Some actions
 * depend on an earlier one: gifts and fake profiles must be generated before they can be shown.
 * The chest stress test is the only one that runs over time, with a coroutine and Update sharing
 * the remaining time and a restart flag.
 */
#include "devtools/menu/TestWindows.h"

#include "app/DialogWindowSystem.h"
#include "app/TweenController.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/ProfileDataCreator.h"
#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "devtools/inbox/SupportGifts.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Uuid.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/GiftWindow.h"
#include "menu/friends/FriendGifts.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/services/InboxService.h"
#include "menu/squads/clans/ClanHelpRequestMenu.h"
#include "menu/services/TopService.h"
#include "profile/model/ChestModel.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace VT::View::UI::DialogWindowClasses {

void DialogWindowControllerTest::ShowTextDialogWindow() {
    if (auto* system = DialogWindowSystem::Instance()) {
        system->Builder()
            .SetType("TEST")
            .SetCaption("Text window")
            .SetContent(std::string("It is my text, baby"))
            .SetButton("Yes my your highnes", DialogWindowButtonType::Blue, nullptr)
            .Show();
    }
}

void DialogWindowControllerTest::ShowKickDialogWindow() {
    if (auto* system = DialogWindowSystem::Instance()) {
        // The question's text gives way to the player's card: the dialog shows the empty short profile only.
        system->Builder()
            .SetType("TEST")
            .SetCaption("Kick window")
            .SetContent(std::shared_ptr<const ShortProfileModel>(std::make_shared<ShortProfileModel>()))
            .SetButton("Yes", DialogWindowButtonType::Green, nullptr)
            .SetButton("No", DialogWindowButtonType::Red, nullptr)
            .Show();
    }
}

} // namespace VT::View::UI::DialogWindowClasses

namespace VT::MainMenuClasses::View::HintTestClasses {

void HintTestManagerView::Awake() {
    // The first one awake keeps the slot. A duplicate returns before registering, and its
    // OnDestroy then finds another holder and leaves the slot alone.
    if (_instance->Get()) {
        KLogger::LogError(DuplicateError);
        return;
    }
    *_instance = this;
}

void HintTestManagerView::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

// Parents the new object to the holder, or to this object's own transform when no holder is set.
// Null means that the template could not be instantiated or carries no HintTestWindow; in the
// second case the object has already been made and remains.
HintTestWindow* HintTestManagerView::ShowWindow() {
    Engine::GameObject* object =
        Engine::Object::Instantiate(_windowTemplate, _holder.Get() ? _holder.Get() : &transform());
    if (!object) {
        return nullptr;
    }
    auto* window = object->GetComponent<HintTestWindow>();
    if (window) {
        window->ShowWindow();
    }
    return window;
}

namespace {

// The next index of a list of `count` tips, wrapping past the end; unchanged for an empty list.
std::int32_t NextTip(std::int32_t index, std::size_t count) {
    if (count == 0) {
        return index;
    }
    ++index;
    // With three tips, -1 becomes 0 and 2 becomes 3, which wraps to 0.
    return index >= static_cast<std::int32_t>(count) ? 0 : index;
}

// The raw key goes to one text and the translated tip, behind a translated prefix, to the other.
// Either text may be absent.
void ShowTip(const DataContainers::Tip& tip, Engine::Text* keyText, Engine::Text* hintText) {
    if (keyText) {
        keyText->setText(tip.Text);
    }
    if (hintText) {
        hintText->setText(Localization::GetText("LDSCR_TXT_TIP") + ": " + Localization::GetText(tip.Text));
    }
}

} // namespace

void HintTestWindow::ShowWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    // Each showing moves on by one tip; as the index starts at -1, the first showing gives tip 0.
    SetNextStandartTip();
}

void HintTestWindow::SetNextStandartTip() {
    // Returning on an empty list keeps the index as it is and guards the element access below.
    if (!_tipsData || _tipsData->StandartTips.empty()) {
        return;
    }
    _standartTipIndex = NextTip(_standartTipIndex, _tipsData->StandartTips.size());
    ShowTip(_tipsData->StandartTips[static_cast<std::size_t>(_standartTipIndex)], _hintKeyText.Get(), _hintText.Get());
}

// Has an index of its own, so stepping here does not move the standard list, though both lists
// write to the same two texts.
void HintTestWindow::SetNextPriorityTip() {
    if (!_tipsData || _tipsData->PriorityTips.empty()) {
        return;
    }
    _priorityTipIndex = NextTip(_priorityTipIndex, _tipsData->PriorityTips.size());
    ShowTip(_tipsData->PriorityTips[static_cast<std::size_t>(_priorityTipIndex)], _hintKeyText.Get(), _hintText.Get());
}

void HintTestWindow::HideWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    // Destroys this component, not the window object, which has only been deactivated above.
    Engine::Object::Destroy(this);
}

} // namespace VT::MainMenuClasses::View::HintTestClasses

namespace VT::MainMenuClasses::Test::CardInfoWindowClasses {

// Uses the signed-in player's profile, so nothing opens before there is a current one or while no
// card is set.
void CardInfoWindowTest::ShowCardInfoWindow() {
    auto profile = Profile::Current();
    if (!profile || !_cardServerData) {
        return;
    }
    if (auto* window = GetComponent<MainMenu::CardInfoWindow>()) {
        window->OpenWindow(std::move(profile), _cardServerData, true, true);
    }
}

} // namespace VT::MainMenuClasses::Test::CardInfoWindowClasses

namespace VT::MainMenuClasses::Test::ClanHelpRequestMenuWindowClasses {

void ClanHelpRequestMenuWindowTest::Open() {
    if (auto* animator = GetComponent<Engine::Animator>()) {
        animator->SetTrigger("ShowWindow");
    }
    auto* window = GetComponent<MainMenu::Clans::ClanHelpRequestMenuWindow>();
    // The trigger alone only starts the animation; the window's shown callback is called here
    // directly, and works even without an animator on the object.
    if (window && window->_onShown) {
        window->_onShown();
    }
}

// Builds a new model on each call, so edits to the stored data show up the next time the action
// runs.
void ClanHelpRequestMenuWindowTest::Init() {
    if (auto* window = GetComponent<MainMenu::Clans::ClanHelpRequestMenuWindow>()) {
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(_playerClientData);
        window->InitCards(std::move(profile));
    }
}

} // namespace VT::MainMenuClasses::Test::ClanHelpRequestMenuWindowClasses

namespace VT::MainMenuClasses::Test::CollectionsWindowClasses {

namespace {

// Does the common part of both actions: a new model is filled from the document and given to the
// window.
void InitWith(Engine::MonoBehaviour& owner, const DataContainers::ProfileData& document) {
    auto* window = owner.GetComponent<MainMenu::CollectionsWindow>();
    if (!window) {
        return;
    }
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(document);
    // The coroutine is started on the window rather than on the test, so it belongs to the
    // window's lifetime.
    window->StartCoroutine(window->Init(std::move(profile)));
}

} // namespace

void CollectionsWindowTest::AddMissingCards(DataContainers::ProfileData& profile) {
    // The id list is optional in the document; it is created here so that cards can be appended to
    // it.
    if (!profile.CardsIds) {
        profile.CardsIds.emplace();
    }
    auto& held = *profile.CardsIds;
    for (const auto& card : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        // Leaves out null entries, ids containing "update", hidden cards and those marked as
        // coming soon.
        if (!card || card->Id.find("update") != std::string::npos || card->Hide() || card->IsComingSoon()) {
            continue;
        }
        // Checks the growing list, so an id that occurs twice in the registry is still added once.
        // A held card keeps its count and level.
        const bool has = std::any_of(held.begin(), held.end(),
                                     [&](const DataContainers::CardData& entry) { return entry.Id == card->Id; });
        if (has) {
            continue;
        }
        DataContainers::CardData entry;
        // Every copy gets a fresh random identifier, so two runs on equal documents give different
        // GUIDs.
        entry.GUID = Engine::Uuid::NewV4().ToString();
        entry.Id = card->Id;
        entry.Count = 1;
        entry.Level = 0;
        held.push_back(std::move(entry));
    }
}

void CollectionsWindowTest::AddLockedCards_Profile() {
    InitWith(*this, _profile);
}

void CollectionsWindowTest::AddUnlockedCards_Profile() {
    // Fills the stored document itself, not a copy: the added cards stay for later calls of either
    // action, and a second call finds them already held.
    AddMissingCards(_profile);
    InitWith(*this, _profile);
}

} // namespace VT::MainMenuClasses::Test::CollectionsWindowClasses

namespace VT::MainMenuClasses::Test {

// Without a current profile the configured seed stays in use.
void FakeProfilesTest::Awake() {
    if (auto profile = Profile::Current()) {
        _seed = profile->RandomSeed;
    }
}

void FakeProfilesTest::CreateProfiles() {
    // Replaces the whole list, so a pointer obtained earlier from ProfileToOpen must not be used
    // after this.
    _profiles = DataContainers::ProfileDataCreator(_seed).GetProfilesData(_profilesCount, _leagueNumber, _maxRating);
    for (const auto& profile : _profiles) {
        // League data is optional; a profile without it is logged as 0-0.
        const std::int32_t number = profile.LeagueData ? profile.LeagueData->Number : 0;
        const std::int32_t stage = profile.LeagueData ? profile.LeagueData->StageId : 0;
        KLogger::LogErrorFormat("{0}, {1}, {2}-{3}", profile.Nickname, profile.RealRating, number, stage);
    }
}

const DataContainers::ProfileData* FakeProfilesTest::ProfileToOpen() const {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. With five profiles, 0 to 4 are valid, and an empty list accepts none.
    if (_openIndex < 0 || static_cast<std::size_t>(_openIndex) >= _profiles.size()) {
        return nullptr;
    }
    return &_profiles[static_cast<std::size_t>(_openIndex)];
}

void FakeProfilesTest::OpenProfileWindow() {
    const DataContainers::ProfileData* shown = ProfileToOpen();
    auto* manager = MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager::Instance();
    if (!shown || !manager) {
        return;
    }
    // The window gets a model filled from the chosen document instead of the document itself.
    auto model = std::make_shared<ProfileModel>();
    model->UpdateFrom(*shown);
    manager->Open(model);
}

} // namespace VT::MainMenuClasses::Test

namespace VT::MainMenuClasses::Test::GiftsClasses {

void GiftsManagerViewTest::GenerateGiftsClientData() {
    DataContainers::GlobalGiftData gift;
    for (auto [id, count] : {std::pair{"400009", 1}, std::pair{"200002", 100}, std::pair{"500001", 50},
                             std::pair{"500007", 50}, std::pair{"skin_01_01_06", 1}}) {
        DataContainers::GiftData entry;
        entry._id = id;
        entry._count = count;
        gift.GiftList.push_back(std::move(entry));
    }
    // Assigned only once complete and replacing any earlier gift, so repeated calls still leave
    // five entries rather than adding to them.
    _giftsClientData = std::move(gift);
}

void GiftsManagerViewTest::ShowGiftsWindow() {
    if (!_giftsClientData) {
        return;
    }
    // Searches the scene, unlike the tests that use their own object, so the gift view may sit
    // anywhere in it.
    auto* view = Engine::Object::FindObjectOfType<MainMenu::Lootbox::GiftsManagerView>();
    if (!view) {
        return;
    }
    Models::GlobalGiftModel model;
    model.UpdateFrom(*_giftsClientData);
    // Enters at the view's response handler, as though a global gift had been answered, so no
    // request is sent from here.
    view->ResponseGlobalGift(model);
}

} // namespace VT::MainMenuClasses::Test::GiftsClasses

namespace VT::MainMenuClasses::View::ChestHarvestWindowClasses {

void ChestHarvestWindowTest::Awake() {
    _profile = Profile::Current();
    _window = GetComponent<MainMenu::Lootbox::ChestHarvestWindow>();
}

// Builds a chest from the player's present cards and league stage, which the chest data takes as
// input. Null when chest data or a profile is missing; callers then leave the window alone.
std::shared_ptr<Models::ChestModel> ChestHarvestWindowTest::GenerateChest(DataContainers::ChestSource source) const {
    // Made with the menu, before anyone signs in: the profile is the one current when a test runs.
    const std::shared_ptr<ProfileModel> profile = _profile ? _profile : Profile::Current();
    if (!_chestServerData || !profile) {
        return nullptr;
    }
    std::vector<DataContainers::CardData> cards;
    // Copies the observable card models into plain records, reading each value as it is now; the
    // profile is not changed.
    for (const auto& card : profile->CardsIds().Value()) {
        DataContainers::CardData entry;
        entry.GUID = card->GUID;
        entry.Id = card->Id;
        entry.RandomCardsDropped = card->RandomCardsDropped;
        entry.Count = card->Count().Value();
        entry.Level = card->Level().Value();
        entry.IsNew = card->IsNew().Value();
        cards.push_back(std::move(entry));
    }
    const auto& league = profile->League().Value();
    // A player without a league counts as global stage 0.
    const std::int32_t stage = league ? league->GetGlobalStageId() : 0;
    const DataContainers::ChestData data = _chestServerData->GetStandardChest(cards, stage, source);
    auto chest = std::make_shared<Models::ChestModel>();
    chest->UpdateFrom(data);
    return chest;
}

void ChestHarvestWindowTest::StartHarvestTest() {
    if (!_window) {
        return;
    }
    if (auto chest = GenerateChest(DataContainers::ChestSource::Unknown)) {
        // Sets the window's observed chest directly, whereas the stress test goes through Harvest.
        _window->ChestObservation().Value(std::move(chest));
    }
}

void ChestHarvestWindowTest::StartStressTest() {
    // Refills the budget only when it has run out. Update also calls this method between chests,
    // and a restart with 41.5 seconds left has to go on with 41.5, not with a new 60.
    if (_testRemainTime <= 0.0F) {
        _testRemainTime = _maxTestTime;
    }
    if (_window) {
        if (auto chest = GenerateChest(DataContainers::ChestSource::BattleChests)) {
            _window->Harvest(std::move(chest), DataContainers::ChestType::Common);
        }
    }
    // Ends the previous Skip first, so that a second start does not leave two loops clicking at
    // the same window.
    StopAllCoroutines();
    StartCoroutine(Skip());
}

// Leaves the remaining time alone: Update keeps counting it down, and a start before it reaches
// zero continues with what is left.
void ChestHarvestWindowTest::StopStressTest() {
    StopAllCoroutines();
    _chestIsNull = false;
}

// Clicks through the current chest, one click per delay. It ends either for good, when the budget
// is used up, or for this chest, when the window no longer holds one.
Engine::Task<> ChestHarvestWindowTest::Skip() {
    while (true) {
        co_await Engine::WaitForSeconds(_skipDelay);
        // Tested before the chest, so that an empty window after the budget has run out does not
        // ask for another restart.
        if (_testRemainTime <= 0.0F) {
            StopAllCoroutines();
            _chestIsNull = false;
            co_return;
        }
        if (!_window || !_window->ChestObservation().Value()) {
            // Hands the restart to Update, which opens the next chest and starts a new Skip in
            // place of this one.
            _chestIsNull = true;
            co_return;
        }
        _window->OnClick();
    }
}

void ChestHarvestWindowTest::Update() {
    // The restart must come before the countdown. Skip saw time left when it set the flag;
    // counting down first could bring the budget to zero, and StartStressTest would then refill it
    // and begin a whole new run.
    if (_chestIsNull) {
        StartStressTest();
        _chestIsNull = false;
    }
    if (_testRemainTime > 0.0F) {
        _testRemainTime -= Engine::Time::deltaTime();
    }
}

} // namespace VT::MainMenuClasses::View::ChestHarvestWindowClasses

namespace VT::TweenControllerClasses {

void TweenControllerTest::Awake() {
    _controller = GetComponent<TweenController>();
}

void TweenControllerTest::Play() {
    if (_controller) {
        // The animation is initialised by its id before it is played by the same id; Restart
        // relies on the controller alone and passes none.
        _controller->Init(_animationId);
        _controller->StartPlay(_animationId);
    }
}

void TweenControllerTest::Restart() {
    if (_controller) {
        _controller->Restart();
    }
}

} // namespace VT::TweenControllerClasses

namespace VT::Social::GiftsClasses::Tests {

void GiftsServiceTests::SendRequest() {
    // Does nothing until the service manager is ready, so the action can be pressed at any time.
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return;
    }
    // The registry is asked by one type and the result cast to the transport class that has the
    // request; a different implementation gives null and no request is sent.
    auto* service =
        dynamic_cast<Transport::GlobalGiftService*>(ServiceManager::GetService<VT::GlobalGiftService>().Get());
    if (!service) {
        return;
    }
    (void)service->GetGlobalGifts(MainMenu::Friend::GiftsManagerModel::DeviceData(),
                                  [](bool, const Transport::GlobalGiftService::GiftList& gifts) {
                                      // The list may be missing from an answer, so it is tested
                                      // before it is dereferenced.
                                      if (!gifts) {
                                          return;
                                      }
                                      for (const auto& gift : *gifts) {
                                          (void)gift;
                                      }
                                  });
}

// Sends whatever gifts and user id are set on the component at this moment, without checking here
// that either is filled in.
void GiftsServiceTests::SendTargetRequest() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return;
    }
    auto* inbox = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
    if (!inbox) {
        return;
    }
    (void)DevTools::SupportGifts::Post(*inbox, _gifts, _targetUserId, nullptr);
}

} // namespace VT::Social::GiftsClasses::Tests
