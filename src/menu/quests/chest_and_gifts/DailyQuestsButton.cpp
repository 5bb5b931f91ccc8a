/*
 * Builds the quests button's child objects and components, binds them together and keeps the
 * button's look in step with the chest, the daily quests and the gift. AddDailyQuestsButtonGroups
 * creates everything while the button is inactive; the installer's Awake then hands the models
 * their adapters and the presenter its models and views. From Start on, the models raise events,
 * the presenter decides which group, chest look and gift look apply, and the views change the
 * engine objects. The views test their engine references before use, so a part that is gone is
 * skipped. Every subscription made here has its matching unsubscription in the same class.
 */
#include "menu/quests/chest_and_gifts/DailyQuestsButton.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/GlobalAnimationController.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/DailyQuestModels.h"

#include <algorithm>
#include <string_view>

namespace VT::MainMenuClasses::DailyQuests::Model {

// Without a quest collection the controller follows nothing and HasCompletedQuests stays false.
// The collection's events report changes, so the quests it already holds are passed through Added
// here.
void DailyQuestController::Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    auto* quests = _playerClientDataAdapter->DailyQuests();
    if (!quests) {
        return;
    }
    quests->OnCollectionChanged().Subscribe({this, &DailyQuestController::OnQuestsChanged});
    quests->OnCollectionCleared().Subscribe({this, &DailyQuestController::OnQuestsCleared});
    for (const auto& quest : quests->Value()) {
        Added(quest);
    }
}

// Asks only the followed quests, so the answer moves with Added and Removed; with none followed it
// is false.
bool DailyQuestController::HasCompletedQuests() const {
    return std::any_of(_followed.begin(), _followed.end(),
                       [](const QuestPtr& quest) { return quest->Completed().Value(); });
}

// Unsubscribes from each quest directly instead of through Removed, so that no OnQuestRemoved is
// raised while the button is being torn down. The null adapter covers a controller destroyed
// before Construct ran.
void DailyQuestController::OnDestroy() {
    auto* quests = _playerClientDataAdapter ? _playerClientDataAdapter->DailyQuests() : nullptr;
    if (!quests) {
        return;
    }
    quests->OnCollectionChanged().Unsubscribe({this, &DailyQuestController::OnQuestsChanged});
    quests->OnCollectionCleared().Unsubscribe({this, &DailyQuestController::OnQuestsCleared});
    for (const auto& quest : _followed) {
        quest->Completed().OnChanged().Unsubscribe({this, &DailyQuestController::OnCompleted});
    }
    _followed.clear();
}

void DailyQuestController::OnQuestsChanged(const std::vector<QuestPtr>& added, const std::vector<QuestPtr>& removed) {
    // Removals go first so that a quest present in both lists ends up followed: Removed drops it
    // and Added takes it back. The other way round, Added would skip it as already known and
    // Removed would then drop it.
    for (const auto& quest : removed) {
        Removed(quest);
    }
    for (const auto& quest : added) {
        Added(quest);
    }
}

void DailyQuestController::OnQuestsCleared() {
    // Removed erases from _followed, which would invalidate a loop over that same vector, so the
    // loop runs over a copy.
    const std::vector<QuestPtr> followed = _followed;
    for (const auto& quest : followed) {
        Removed(quest);
    }
}

void DailyQuestController::Added(const QuestPtr& quest) {
    // A null quest is ignored, and so is one already followed: a second subscription would report
    // one completion twice.
    if (!quest || std::find(_followed.begin(), _followed.end(), quest) != _followed.end()) {
        return;
    }
    quest->Completed().OnChanged().Subscribe({this, &DailyQuestController::OnCompleted});
    _followed.push_back(quest);
}

void DailyQuestController::Removed(const QuestPtr& quest) {
    const auto at = std::find(_followed.begin(), _followed.end(), quest);
    if (at == _followed.end()) {
        return;
    }
    quest->Completed().OnChanged().Unsubscribe({this, &DailyQuestController::OnCompleted});
    // The quest leaves the list before the event is raised, because the presenter answers by
    // calling HasCompletedQuests, which must no longer count it.
    _followed.erase(at);
    _onQuestRemoved.Invoke();
}

// Only a change to completed is passed on; a change back to not completed raises nothing.
void DailyQuestController::OnCompleted(bool /*oldValue*/, bool newValue) {
    if (newValue) {
        _onQuestCompleted.Invoke();
    }
}

} // namespace VT::MainMenuClasses::DailyQuests::Model

namespace VT::MainMenuClasses::DailyQuests::View {

// Switches all three groups off before switching one on, so at most one is visible whichever was
// shown before. If the wanted group is gone, none is shown.
void DailyQuestsButtonView::ShowGroup(const Engine::Ref<Engine::GameObject>& group) {
    for (const auto& each : {_notReadyGroup, _completedGroup, _readyGroup}) {
        if (Engine::GameObject* live = each.Get()) {
            live->SetActive(false);
        }
    }
    if (Engine::GameObject* live = group.Get()) {
        live->SetActive(true);
    }
}

// Changes only whether the part reacts to the pointer. Its visibility is the group's alpha, which
// the gift sequence fades.
void DailyQuestsButtonView::SetActive(const Engine::Ref<Engine::CanvasGroup>& group, bool active) {
    if (Engine::CanvasGroup* live = group.Get()) {
        live->setInteractable(active);
        live->setBlocksRaycasts(active);
    }
}

// The sequence is built on the first call and kept, so later calls only restart it from the chest
// side. Both canvas groups are needed to build it; with either one gone, nothing happens.
void DailyQuestsButtonView::ShowGiftView() {
    Engine::CanvasGroup* chest = _chestCanvasGroup.Get();
    Engine::CanvasGroup* gift = _giftCanvasGroup.Get();
    if (!chest || !gift) {
        return;
    }
    if (!_showGiftViewSequence) {
        auto sequence = Engine::Tweens::NewSequence();
        sequence->Append(Engine::Tweens::FadeTo(*chest, 0.0F, FadeDuration));
        sequence->Join(Engine::Tweens::FadeTo(*gift, 1.0F, FadeDuration));
        // Runs once the first cross-fade is over, at 0.4 s, so input moves to the gift only when
        // it is fully visible. The second callback moves it back at 3.4 s, after 2.6 s of hold and
        // 0.4 s of fade.
        sequence->AppendCallback([this] {
            DisableChestView();
            EnableGiftView();
        });
        sequence->AppendInterval(HoldDuration);
        sequence->Append(Engine::Tweens::FadeTo(*gift, 0.0F, FadeDuration));
        sequence->Join(Engine::Tweens::FadeTo(*chest, 1.0F, FadeDuration));
        sequence->AppendCallback([this] {
            EnableChestView();
            DisableGiftView();
        });
        sequence->AppendInterval(HoldDuration);
        // Loops without end. One round is fade, hold, fade, hold: 0.4 + 2.6 + 0.4 + 2.6 = 6 s, and
        // it ends with the chest visible, which is where the next round starts.
        sequence->SetLoops(-1, Engine::LoopType::Restart);
        // The sequence has to outlive each run, since ShowGiftView and HideGiftView reuse the
        // stored one.
        sequence->SetAutoKill(false);
        sequence->SetLink(gameObject());
        sequence->Pause();
        _showGiftViewSequence = sequence;
    }
    _showGiftViewSequence->Restart();
}

// Rewinds instead of killing, so the next ShowGiftView can restart the same sequence. Does nothing
// if no gift was ever shown, which lets the presenter call it for any gift state.
void DailyQuestsButtonView::HideGiftView() {
    if (_showGiftViewSequence) {
        _showGiftViewSequence->Rewind();
    }
}

// The sequence's callbacks hold this view's address, so it must not run on after the view is gone.
void DailyQuestsButtonView::OnDestroy() {
    if (_showGiftViewSequence) {
        _showGiftViewSequence->Kill();
        _showGiftViewSequence.reset();
    }
}

// Drops a wait still in progress before starting another, so that two waits cannot both end in a
// subscription.
void SyncGlowAnimation::Play() {
    StopCoroutine(_waiting);
    _waiting = StartCoroutine(WaitForController());
}

// The shared controller may not exist yet when the chest asks for its glow, so the subscriptions
// are put off until it does. The wait ends only once Instance is non-null, hence no check on the
// pointer after it.
Engine::Task<> SyncGlowAnimation::WaitForController() {
    Engine::WaitUntil created([] { return Shell::GlobalAnimationController::Instance() != nullptr; });
    co_await created;
    Shell::GlobalAnimationController* controller = Shell::GlobalAnimationController::Instance();
    controller->SubscribeUnlockedTomeGlowAlpha({this, &SyncGlowAnimation::OnAlpha})
        .FlushUnlockedTomeGlowAlpha({this, &SyncGlowAnimation::OnAlpha});
    controller->SubscribeUnlockedTomeGlowScale({this, &SyncGlowAnimation::OnScale})
        .FlushUnlockedTomeGlowScale({this, &SyncGlowAnimation::OnScale});
}

void SyncGlowAnimation::Stop() {
    // Cancelled first: a wait left running would subscribe later and light the glow again after it
    // was stopped.
    StopCoroutine(_waiting);
    if (Shell::GlobalAnimationController* controller = Shell::GlobalAnimationController::Instance()) {
        controller->UnsubscribeUnlockedTomeGlowAlpha({this, &SyncGlowAnimation::OnAlpha});
        controller->UnsubscribeUnlockedTomeGlowScale({this, &SyncGlowAnimation::OnScale});
    }
    if (Engine::Image* glow = _glowImage.Get()) {
        // Hides the glow through its alpha alone, so its colour survives for the next Play. The
        // scale stays at the last value received.
        Engine::Color color = glow->color();
        color.a = 0.0F;
        glow->setColor(color);
    }
}

void SyncGlowAnimation::OnAlpha(Shell::GlobalAnimationController* /*sender*/, float /*oldValue*/, float newValue) {
    if (Engine::Image* glow = _glowImage.Get()) {
        // The colour is read, changed and written back so that only the alpha follows the shared
        // value.
        Engine::Color color = glow->color();
        color.a = newValue;
        glow->setColor(color);
    }
}

// Applies the one shared value to all three axes, so the glow grows and shrinks evenly.
void SyncGlowAnimation::OnScale(Shell::GlobalAnimationController* /*sender*/, float /*oldValue*/, float newValue) {
    if (Engine::Image* glow = _glowImage.Get()) {
        glow->transform().setLocalScale({newValue, newValue, newValue});
    }
}

void QuestChestView::SetIcon(std::shared_ptr<Engine::Sprite> icon) {
    if (Engine::Image* image = _iconImage.Get()) {
        image->setSprite(std::move(icon));
    }
}

void QuestChestView::SetGlow(std::shared_ptr<Engine::Sprite> glow) {
    if (Engine::Image* image = _glowImage.Get()) {
        image->setSprite(std::move(glow));
    }
}

void QuestChestView::ShowChains() {
    if (Engine::GameObject* chains = _chains.Get()) {
        chains->SetActive(true);
    }
}

void QuestChestView::HideChains() {
    if (Engine::GameObject* chains = _chains.Get()) {
        chains->SetActive(false);
    }
}

void QuestChestView::PlayGlow() {
    if (_syncGlowAnimation) {
        _syncGlowAnimation->Play();
    }
}

void QuestChestView::StopGlow() {
    if (_syncGlowAnimation) {
        _syncGlowAnimation->Stop();
    }
}

namespace {

// Replaces every occurrence of the placeholder. Each search resumes behind the inserted value, so
// a value that itself contains the placeholder is not replaced again and the loop ends.
std::string Replace(std::string text, std::string_view placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace

void QuestChestProgressView::SetValue(std::int32_t count, std::int32_t totalCount) {
    if (Engine::Image* fill = _fillImage.Get()) {
        // The casts keep the fraction: 3 of 10 fills 0.3 of the image, where integer division
        // would give 0.
        fill->setFillAmount(static_cast<float>(count) / static_cast<float>(totalCount));
    }
}

void QuestChestProgressView::SetText(std::int32_t count, std::int32_t totalCount) {
    if (Engine::Text* text = _valueText.Get()) {
        // The count goes in first, then the total: with 3 and 10, "{0}/{1}" becomes "3/{1}" and
        // then "3/10".
        text->setText(Replace(Replace(_valueFormat, "{0}", std::to_string(count)), "{1}", std::to_string(totalCount)));
    }
}

void DailyGiftView::SetIcon(std::shared_ptr<Engine::Sprite> icon) {
    if (Engine::Image* image = _iconImage.Get()) {
        image->setSprite(std::move(icon));
    }
}

} // namespace VT::MainMenuClasses::DailyQuests::View

namespace VT::MainMenuClasses::DailyQuests::Presenter {

using DataContainers::ChestState;
using DataContainers::GiftState;

// Only stores the addresses; nothing is subscribed or drawn before Start.
void DailyQuestsButtonPresenter::Construct(Model::IQuestChestModel& questChestModel,
                                           Model::IDailyQuestController& dailyQuestController,
                                           Model::IDailyGiftController& dailyGiftController,
                                           View::IDailyQuestsButtonView& buttonView,
                                           View::IQuestChestView& questChestView,
                                           View::IQuestChestProgressView& progressView,
                                           View::IDailyGiftView& dailyGiftView) {
    _questChestModel = &questChestModel;
    _dailyQuestController = &dailyQuestController;
    _dailyGiftController = &dailyGiftController;
    _dailyQuestsButtonView = &buttonView;
    _questChestView = &questChestView;
    _questChestProgressView = &progressView;
    _dailyGiftView = &dailyGiftView;
}

void DailyQuestsButtonPresenter::Start() {
    // Construct sets all seven pointers together, so testing one of them tells whether it ran.
    if (!_questChestModel) {
        return;
    }
    _started = true;
    _questChestModel->OnInitialized().Subscribe({this, &DailyQuestsButtonPresenter::OnInitialized});
    _dailyGiftController->OnGiftChanged().Subscribe({this, &DailyQuestsButtonPresenter::OnGiftChanged});
    // The chest model may have finished initializing before this subscription, in which case the
    // event has already passed, so the state is checked and the handler called by hand.
    if (_questChestModel->IsInitialized()) {
        OnInitialized();
    }
    // The gift does not wait for the chest model: the current gift is taken up at once, as if it
    // had just replaced none.
    OnGiftChanged(nullptr, _dailyGiftController->GetCurrentGift());
}

void DailyQuestsButtonPresenter::OnDestroy() {
    // Without a completed Start there is nothing to undo, and the pointers may still be null.
    if (!_started) {
        return;
    }
    _questChestModel->OnInitialized().Unsubscribe({this, &DailyQuestsButtonPresenter::OnInitialized});
    if (_chestFollowed) {
        _questChestModel->OnChestChanged().Unsubscribe({this, &DailyQuestsButtonPresenter::OnChestChanged});
        _questChestModel->OnStateChanged().Unsubscribe({this, &DailyQuestsButtonPresenter::OnChestState});
        _questChestModel->OnTokenCountChanged().Unsubscribe({this, &DailyQuestsButtonPresenter::OnPoints});
        _dailyQuestController->OnQuestCompleted().Unsubscribe({this, &DailyQuestsButtonPresenter::OnQuestCompleted});
        _dailyQuestController->OnQuestRemoved().Unsubscribe({this, &DailyQuestsButtonPresenter::OnQuestRemoved});
    }
    _dailyGiftController->OnGiftChanged().Unsubscribe({this, &DailyQuestsButtonPresenter::OnGiftChanged});
    // Passing no new gift makes the handler drop its subscription to the current gift and return
    // before it touches the gift view.
    OnGiftChanged(_dailyGiftController->GetCurrentGift(), nullptr);
}

// May run both from the event and from Start, so _chestFollowed keeps the five subscriptions from
// being made twice. The redraw below is done each time.
void DailyQuestsButtonPresenter::OnInitialized() {
    if (!_chestFollowed) {
        _chestFollowed = true;
        _questChestModel->OnChestChanged().Subscribe({this, &DailyQuestsButtonPresenter::OnChestChanged});
        _questChestModel->OnStateChanged().Subscribe({this, &DailyQuestsButtonPresenter::OnChestState});
        _questChestModel->OnTokenCountChanged().Subscribe({this, &DailyQuestsButtonPresenter::OnPoints});
        _dailyQuestController->OnQuestCompleted().Subscribe({this, &DailyQuestsButtonPresenter::OnQuestCompleted});
        _dailyQuestController->OnQuestRemoved().Subscribe({this, &DailyQuestsButtonPresenter::OnQuestRemoved});
    }
    OnChestChanged();
    OnChestState(_questChestModel->GetState());
}

void DailyQuestsButtonPresenter::OnChestChanged() {
    _questChestView->SetIcon(_questChestModel->GetIcon());
    _questChestView->SetGlow(_questChestModel->GetGlow());
}

// Picks the group by priority: an unlocked chest beats a completed quest, which beats not ready.
// The progress is redrawn on every path, because OnPoints also depends on the state.
void DailyQuestsButtonPresenter::OnChestState(ChestState state) {
    if (state == ChestState::Unlocked) {
        _dailyQuestsButtonView->SetReadyView();
        _questChestView->HideChains();
        _questChestView->PlayGlow();
        OnPoints(_questChestModel->GetTokenCount());
        // Leaves before the completed check, which would otherwise replace the ready group
        // whenever a quest waits for its reward.
        return;
    }
    if (state == ChestState::Acquired) {
        _dailyQuestsButtonView->SetNotReadyView();
        _questChestView->StopGlow();
        _questChestView->ShowChains();
    }
    // Comes after the acquired branch so that it can override it: with an acquired chest and one
    // completed quest, the not ready group is set first and the completed group replaces it.
    if (_dailyQuestController->HasCompletedQuests()) {
        _dailyQuestsButtonView->SetCompletedView();
    }
    OnPoints(_questChestModel->GetTokenCount());
}

void DailyQuestsButtonPresenter::OnPoints(std::int32_t count) {
    const std::int32_t total = _questChestModel->GetPriceInToken();
    // An unlocked chest shows as full whatever the count, and otherwise the count is capped at the
    // price. With a price of 50, a count of 70 shows as 50/50 and 20 as 20/50, but 20 on an
    // unlocked chest shows as 50/50.
    const std::int32_t shown = _questChestModel->GetState() == ChestState::Unlocked ? total : std::min(count, total);
    _questChestProgressView->SetValue(shown, total);
    _questChestProgressView->SetText(shown, total);
}

// Moves the state subscription from the old gift to the new one, so that only the current gift
// drives the view. Either may be null.
void DailyQuestsButtonPresenter::OnGiftChanged(Model::IDailyGiftModel* oldGift, Model::IDailyGiftModel* newGift) {
    if (oldGift) {
        oldGift->OnStateChanged().Unsubscribe({this, &DailyQuestsButtonPresenter::OnGiftState});
    }
    if (!newGift || !newGift->HasData()) {
        return;
    }
    _dailyGiftView->SetIcon(newGift->GetIcon());
    newGift->OnStateChanged().Subscribe({this, &DailyQuestsButtonPresenter::OnGiftState});
    // The subscription reports later changes only, so the present state is applied by hand.
    OnGiftState(newGift->GetState());
}

void DailyQuestsButtonPresenter::OnGiftState(GiftState state) {
    if (state == GiftState::Acquired) {
        _dailyQuestsButtonView->ShowGiftView();
        return;
    }
    // The sequence may be stopped while the gift holds the input. Rewinding does not run the
    // callbacks' work for the chest, so input is handed back explicitly.
    _dailyQuestsButtonView->HideGiftView();
    _dailyQuestsButtonView->DisableGiftView();
    _dailyQuestsButtonView->EnableChestView();
}

void DailyQuestsButtonPresenter::OnQuestCompleted() {
    // A ready chest keeps its group; a quest completed meanwhile does not replace it.
    if (_questChestModel->GetState() != ChestState::Unlocked) {
        _dailyQuestsButtonView->SetCompletedView();
    }
}

// While another completed quest remains, the button already looks right. After the last one goes,
// the chest's state is applied again, which takes an acquired chest back to the not ready group.
void DailyQuestsButtonPresenter::OnQuestRemoved() {
    if (!_dailyQuestController->HasCompletedQuests()) {
        OnChestState(_questChestModel->GetState());
    }
}

} // namespace VT::MainMenuClasses::DailyQuests::Presenter

namespace VT::MainMenu {

namespace {

namespace DQ = MainMenuClasses::DailyQuests;

// Binds the unit's siblings to one another once they are all on the button.
class DailyQuestsInstaller : public Engine::MonoBehaviour {
protected:
    // Expects every component it looks up to be on the button already and uses the results
    // unchecked, so a new sibling must be added in AddDailyQuestsButtonGroups before the button is
    // switched on.
    void Awake() override {
        Engine::GameObject& object = gameObject();
        auto* chest = object.GetComponent<DQ::Model::QuestChestModel>();
        auto* quests = object.GetComponent<DQ::Model::DailyQuestController>();
        auto* gifts = object.GetComponent<DQ::Model::DailyGiftController>();
        auto* glow = object.GetComponent<DQ::View::SyncGlowAnimation>();
        auto* chestView = object.GetComponent<DQ::View::QuestChestView>();
        // The models unsubscribe through the adapter when the menu goes, which may be after a reset dropped it.
        _adapter = PlayerClientDataAdapter::Shared();
        IPlayerClientDataAdapter& profile = *_adapter;
        _registry = RegistryDataAdapter::Instance();
        IRegistryDataAdapter* registry = _registry.get();
        chest->Construct(profile, *registry);
        quests->Construct(profile);
        for (const auto& slot : gifts->_gifts) {
            slot->Construct(*registry);
        }
        gifts->Construct(profile);
        chestView->Construct(*glow);
        object.GetComponent<DQ::Presenter::DailyQuestsButtonPresenter>()->Construct(
            *chest, *quests, *gifts, *object.GetComponent<DQ::View::DailyQuestsButtonView>(), *chestView,
            *object.GetComponent<DQ::View::QuestChestProgressView>(), *object.GetComponent<DQ::View::DailyGiftView>());
    }

private:
    // These two keep the adapters alive for the siblings, which are given plain references.
    std::shared_ptr<IPlayerClientDataAdapter> _adapter;
    std::shared_ptr<IRegistryDataAdapter> _registry;
};

Engine::GameObject& ButtonGroup(Engine::GameObject& parent, const std::string& name, bool active = false) {
    Engine::GameObject& group = Engine::CreateUIChild(parent, name);
    group.SetActive(active);
    return group;
}

// Pictures do not take pointer events, so a click on one is left to the button beneath.
Engine::Image& ButtonPicture(Engine::GameObject& parent, const std::string& name) {
    auto* image = Engine::CreateUIChild(parent, name).AddComponent<Engine::Image>();
    image->setRaycastTarget(false);
    return *image;
}

} // namespace

// The button must not carry these components yet, as each call adds a full set. It comes back with
// the active state it had before.
void AddDailyQuestsButtonGroups(Engine::GameObject& button) {
    constexpr int GiftSlots = 3;
    const bool active = button.activeSelf();
    // Switched off while the parts are added, so that the installer's Awake runs only after every
    // sibling and reference is in place.
    button.SetActive(false);
    auto* view = button.AddComponent<DQ::View::DailyQuestsButtonView>();
    // The starting look is that of an acquired chest without completed quests: not ready group and
    // chains on, glow invisible. It holds until the presenter applies the real state.
    view->_notReadyGroup = &ButtonGroup(button, "NotReady", true);
    view->_completedGroup = &ButtonGroup(button, "Completed");
    view->_readyGroup = &ButtonGroup(button, "Ready");

    Engine::GameObject& chestPart = Engine::CreateUIChild(button, "Chest");
    view->_chestCanvasGroup = chestPart.AddComponent<Engine::CanvasGroup>();
    auto* chestView = button.AddComponent<DQ::View::QuestChestView>();
    chestView->_iconImage = &ButtonPicture(chestPart, "Icon");
    Engine::Image& glowImage = ButtonPicture(chestPart, "Glow");
    glowImage.setColor({1.0F, 1.0F, 1.0F, 0.0F});
    // One image serves two components: the chest view sets its sprite, while the glow animation
    // drives its alpha and scale.
    chestView->_glowImage = &glowImage;
    chestView->_chains = &ButtonGroup(chestPart, "Chains", true);
    button.AddComponent<DQ::View::SyncGlowAnimation>()->_glowImage = &glowImage;
    auto* progress = button.AddComponent<DQ::View::QuestChestProgressView>();
    progress->_fillImage = &ButtonPicture(chestPart, "Fill");
    progress->_valueText = Engine::CreateUIChild(chestPart, "Value").AddComponent<Engine::Text>();

    Engine::GameObject& giftPart = Engine::CreateUIChild(button, "Gift");
    auto* giftGroup = giftPart.AddComponent<Engine::CanvasGroup>();
    // Starts hidden and deaf to input, matching the point from which the gift sequence begins.
    giftGroup->setAlpha(0.0F);
    giftGroup->setInteractable(false);
    giftGroup->setBlocksRaycasts(false);
    view->_giftCanvasGroup = giftGroup;
    button.AddComponent<DQ::View::DailyGiftView>()->_iconImage = &ButtonPicture(giftPart, "Icon");

    button.AddComponent<DQ::Model::QuestChestModel>();
    button.AddComponent<DQ::Model::DailyQuestController>();
    auto* gifts = button.AddComponent<DQ::Model::DailyGiftController>();
    for (int i = 0; i < GiftSlots; ++i) {
        // Each slot gets a child object of its own, GiftSlot0 to GiftSlot2. The installer later
        // gives each one the registry.
        gifts->_gifts.emplace_back(
            Engine::CreateUIChild(button, "GiftSlot" + std::to_string(i)).AddComponent<DQ::Model::DailyGiftModel>());
    }
    button.AddComponent<DQ::Presenter::DailyQuestsButtonPresenter>();
    button.AddComponent<DailyQuestsInstaller>();
    button.SetActive(active);
}

} // namespace VT::MainMenu
