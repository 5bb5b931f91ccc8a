/*
 * Keeps the menu's gold and gem labels in step with the current profile, and runs the temporary
 * counters that tick up as flying currency lands. A mirror component waits for a profile, copies
 * its balances and passes changes on to a view that writes them into labels. The temporary
 * counters take their numbers from the landing events of a flying-currency animation instead:
 * showing one sets its alpha to 1, landings raise the number and push back a timeout, and the
 * per-frame update hides it once that timeout has passed. Registration slots let other code find
 * the single live instance, so teardown has to leave both the event and the slot.
 */
#include "menu/cards/currency/CurrencyPanels.h"

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/profile/DailyOfferData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu {

namespace {

// Unscoped so that its values convert to the plain int that FollowLandings takes and
// _landingsCurrency stores.
enum LandingCurrency { Coins = 0, Gems = 1, QuestPoints = 2 };

// Registers the component in its class's slot; a second one is logged and left out.
template <class T> bool Register(Engine::PerWorld<Engine::Ref<T>>& slot, T* self) {
    // Registering the same component again passes and returns true; only a different live holder
    // is refused.
    if (slot->Get() && slot->Get() != self) {
        KLogger::LogError("Singleton duplication! " + self->gameObject().name());
        return false;
    }
    *slot = self;
    return true;
}

// Clears the slot only for its holder, so destroying a refused duplicate leaves the first instance
// registered.
template <class T> void Unregister(Engine::PerWorld<Engine::Ref<T>>& slot, T* self) {
    if (slot->Get() == self) {
        *slot = nullptr;
    }
}

// Reads one balance from the current profile, or gives 0 while there is none. The parameter is a
// plain function pointer, so only lambdas without captures fit.
std::int32_t CurrentOr(std::int32_t (*read)(const ProfileModel&)) {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    return profile ? read(*profile) : 0;
}

} // namespace

void CoinsPanel::Awake() {
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of CoinsPanel singleton!");
        return;
    }
    *_instance = this;
}

void CoinsPanel::Start() {
    StartCoroutine(FollowProfile());
}

// Waits in two steps, first for the profile holder and then for a profile inside it, since either
// may appear after this component starts. Until both exist the counts stay 0.
Engine::Task<> CoinsPanel::FollowProfile() {
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    _profile = Profile::Instance()->CurrentProfile();
    // Kept in members because OnDestroy must remove these same delegates; they capture this and
    // must not outlive the component.
    _monetChanged = [this](std::int32_t, std::int32_t count) { SetMonet(count); };
    _gemsChanged = [this](std::int32_t, std::int32_t count) { SetGems(count); };
    _profile->Monet().OnChanged() += _monetChanged;
    _profile->Gems().OnChanged() += _gemsChanged;
    // The change events report only later changes, so the present balances are pushed once by
    // hand.
    SetMonet(_profile->Monet().Value());
    SetGems(_profile->Gems().Value());
}

void CoinsPanel::SetMonet(std::int32_t count) {
    _monet = count;
    OnMonetCountChanged.Invoke(count);
}

void CoinsPanel::SetGems(std::int32_t count) {
    _gems = count;
    OnGemsCountChanged.Invoke(count);
}

void CoinsPanel::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    // Still empty if the component is destroyed before a profile arrived; then there is nothing to
    // leave.
    if (_profile) {
        _profile->Monet().OnChanged() -= _monetChanged;
        _profile->Gems().OnChanged() -= _gemsChanged;
        _profile.reset();
    }
    // Listeners still subscribed get a final 0 rather than keeping the last profile's balance.
    SetMonet(0);
    SetGems(0);
}

void CoinsPanelView::Start() {
    _panel = CoinsPanel::Instance();
    // Without a registered mirror at this moment nothing is subscribed and the labels keep their
    // text.
    if (CoinsPanel* panel = _panel.Get()) {
        panel->OnMonetCountChanged.Subscribe({this, &CoinsPanelView::MonetChanged});
        panel->OnGemsCountChanged.Subscribe({this, &CoinsPanelView::GemsChanged});
        // Caught up with what the mirror already holds.
        MonetChanged(panel->Monet());
        GemsChanged(panel->Gems());
    }
}

void CoinsPanelView::OnDestroy() {
    if (CoinsPanel* panel = _panel.Get()) {
        panel->OnMonetCountChanged.Unsubscribe({this, &CoinsPanelView::MonetChanged});
        panel->OnGemsCountChanged.Unsubscribe({this, &CoinsPanelView::GemsChanged});
    }
    _panel = nullptr;
}

void CoinsPanelView::MonetChanged(std::int32_t count) {
    if (Engine::Text* text = _monetText.Get()) {
        text->setText(std::to_string(count));
    }
}

void CoinsPanelView::GemsChanged(std::int32_t count) {
    if (Engine::Text* text = _gemsText.Get()) {
        text->setText(std::to_string(count));
    }
}

// The counter starts transparent and lets clicks through, but its object stays active, so it goes
// on receiving landings and updates. The group must exist before SpecificInitialization
// subscribes, because landing handling reads its alpha.
void FakeCurrencyPanelView::Start() {
    _canvasGroup = gameObject().AddComponent<Engine::CanvasGroup>();
    _canvasGroup->setAlpha(0);
    _canvasGroup->setBlocksRaycasts(false);
    SpecificInitialization();
}

namespace {

Engine::Event<void(std::int32_t, std::int32_t)>& LandingsOf(BuyCurrencyAnimation& animation, int currency) {
    return currency == Coins  ? animation.CoinFlyEnded
           : currency == Gems ? animation.GemFlyEnded
                              : animation.QuestPointFlyEnded;
}

} // namespace

// Remembers the source and the currency so that OnDestroy leaves the same event, whatever the
// registration slot holds by then. There is room for one subscription: a second call would
// overwrite the record of the first.
void FakeCurrencyPanelView::FollowLandings(BuyCurrencyAnimation* animation, int currency) {
    if (!animation) {
        return;
    }
    _landingsSource = animation;
    _landingsCurrency = currency;
    // The handler is virtual, so a derived override such as the quest-point one is what runs.
    LandingsOf(*animation, currency).Subscribe({this, &FakeCurrencyPanelView::OnAnimationElementFlyEnded});
}

void FakeCurrencyPanelView::OnDestroy() {
    if (BuyCurrencyAnimation* animation = _landingsSource.Get()) {
        LandingsOf(*animation, _landingsCurrency)
            .Unsubscribe({this, &FakeCurrencyPanelView::OnAnimationElementFlyEnded});
    }
    _landingsSource = nullptr;
}

void FakeCurrencyPanelView::OnAnimationElementFlyEnded(std::int32_t currentCount, std::int32_t /*id*/) {
    if (IsShowing()) {
        // Counts may arrive out of order, and the number never steps back within one showing:
        // after 103, a landing of 102 leaves the text alone and 105 replaces it.
        if (currentCount > _lastTickCount) {
            SetText(currentCount);
            _lastTickCount = currentCount;
        }
        if (Engine::RectTransform* icon = _iconTransform.Get()) {
            // Ends the previous punch first, so that quick landings don't stack their scaling.
            Engine::Tweens::Kill(icon);
            Engine::Ref<Engine::RectTransform> ref = icon;
            // Hooked to both completion and kill, so a punch cut short also returns the icon to
            // its original scale. The reference is checked because the icon may be gone by then.
            auto restore = [ref, scale = _originalIconScale] {
                if (Engine::RectTransform* node = ref.Get()) {
                    node->setLocalScale(scale);
                }
            };
            Engine::Tweens::PunchScale(*icon, _punch, _duration, _vibrato, _elasticity)
                ->OnComplete(restore)
                .OnKill(restore);
        }
    }
    // Refreshed even while hidden, outside the check above.
    _lastMessageTime = Engine::Time::time();
}

void FakeCurrencyPanelView::Show() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(1);
        group->setBlocksRaycasts(true);
    }
    _lastMessageTime = Engine::Time::time();
    // Forgets the previous showing's highest count, so a new one may start lower.
    _lastTickCount = 0;
}

void FakeCurrencyPanelView::ShowFrom(std::int32_t amount) {
    if (!IsShowing()) {
        SetText(amount);
    }
    // The qualified call bypasses virtual dispatch; a plain Show() would reach the derived
    // override, which calls ShowFrom again without end.
    FakeCurrencyPanelView::Show();
}

FakeCurrencyPanelView* FakeCurrencyPanelView::For(DataContainers::PriceType currency) {
    switch (currency) {
    case DataContainers::PriceType::Gem:
        return FakeGemsPanelView::Instance();
    case DataContainers::PriceType::Gold:
        return FakeCoinsPanelView::Instance();
    default:
        return nullptr;
    }
}

// Restarts the countdown too; otherwise a long forced wait would already have used it up and the
// next update would hide the counter at once.
void FakeCurrencyPanelView::ForceWaitOff() {
    _forceWait = false;
    _lastMessageTime = Engine::Time::time();
}

void FakeCurrencyPanelView::SetText(std::int32_t count) {
    if (Engine::Text* text = _text.Get()) {
        // Falls back to the bare number when formatting yields no text.
        text->setText(TryFormatValues(TextFormat, count).value_or(std::to_string(count)));
    }
}

void FakeCurrencyPanelView::Hide(bool immediately) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setBlocksRaycasts(false);
        if (immediately) {
            // Stops a fade already under way, so it can't write alpha after the immediate hide.
            Engine::Tweens::Kill(group);
            group->setAlpha(0);
        } else {
            Engine::Tweens::FadeTo(*group, 0, 1.0F);
        }
    }
}

// A counter that is still fading counts as showing, so landings keep ticking it and ShowFrom keeps
// its text. Before Start has created the group the answer is false.
bool FakeCurrencyPanelView::IsShowing() const {
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    return group && !Engine::Mathf::Approximately(group->alpha(), 0);
}

void FakeCurrencyPanelView::StartTimer() {
    _lastMessageTime = Engine::Time::time();
}

bool FakeCurrencyPanelView::IsElementsStopedComing() const {
    // With the default of 1 second, a last landing at 10.0 hides the counter at the first update
    // after 11.0, unless a wait is forced.
    return Engine::Time::time() - _lastMessageTime > _hideAfterXSecondsOfNoMessages;
}

Engine::Vector3 FakeCurrencyPanelView::GetIconPosition() const {
    const Engine::RectTransform* icon = _iconTransform.Get();
    return icon ? icon->position() : transform().position();
}

void FakeCurrencyPanelView::Update() {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (group && !_forceWait && IsElementsStopedComing()) {
        group->setAlpha(0);
        group->setBlocksRaycasts(false);
    }
}

void FakeCoinsPanelView::Awake() {
    Register(_instance, this);
}

void FakeCoinsPanelView::OnDestroy() {
    // The override replaces the base version, so the base must be called for the landing event to
    // be left.
    FakeCurrencyPanelView::OnDestroy();
    Unregister(_instance, this);
}

void FakeCoinsPanelView::SpecificInitialization() {
    FollowLandings(BuyCurrencyAnimation::Instance(), Coins);
}

void FakeCoinsPanelView::Show() {
    ShowFrom(CurrentOr([](const ProfileModel& profile) { return profile.Monet().Value(); }));
}

void FakeGemsPanelView::Awake() {
    Register(_instance, this);
}

void FakeGemsPanelView::OnDestroy() {
    FakeCurrencyPanelView::OnDestroy();
    Unregister(_instance, this);
}

void FakeGemsPanelView::SpecificInitialization() {
    FollowLandings(BuyCurrencyAnimation::Instance(), Gems);
}

void FakeGemsPanelView::Show() {
    ShowFrom(CurrentOr([](const ProfileModel& profile) { return profile.Gems().Value(); }));
}

void FakeTokensPanelView::SpecificInitialization() {
    FollowLandings(BuyCurrencyAnimation::Instance(), QuestPoints);
}

void FakeTokensPanelView::OnAnimationElementFlyEnded(std::int32_t currentCount, std::int32_t id) {
    FakeCurrencyPanelView::OnAnimationElementFlyEnded(currentCount, id);
    if (IsShowing()) {
        UpdateProgress(currentCount, true);
    }
}

void FakeTokensPanelView::Show() {
    // Goes through the virtual overload, so TokensPanelView also reorders itself when shown
    // without an amount.
    Show(CurrentOr([](const ProfileModel& profile) { return profile.QuestPoints().Value(); }));
}

void FakeTokensPanelView::Show(std::int32_t amount) {
    if (!IsShowing()) {
        SetText(amount);
        UpdateProgress(amount, false);
    }
    FakeCurrencyPanelView::Show();
}

void FakeTokensPanelView::SetText(std::int32_t count) {
    // Caps only the displayed number: with a target of 40, a count of 43 reads 40.
    FakeCurrencyPanelView::SetText(std::min(count, TargetAmount));
}

void FakeTokensPanelView::UpdateProgress(std::int32_t currentAmount, bool animate) {
    Engine::Image* fill = _progressFillImage.Get();
    if (!fill) {
        return;
    }
    // Division is done in floats to keep the fraction: 30 of 40 gives 0.75, while 50 of 40 gives
    // 1.25 and is cut to 1.
    const float target = std::min(static_cast<float>(currentAmount) / static_cast<float>(TargetAmount), 1.0F);
    if (animate) {
        Engine::Ref<FakeTokensPanelView> self = this;
        // The sprite is chosen after the fill ends, since SetFillImage reads the bar's actual
        // amount; picked earlier, it would reflect the old one. The panel may be destroyed during
        // that second, hence the reference.
        Engine::Tweens::FillTo(*fill, target, 1.0F)->OnComplete([self] {
            if (FakeTokensPanelView* panel = self.Get()) {
                panel->SetFillImage();
            }
        });
    } else {
        fill->setFillAmount(target);
        SetFillImage();
    }
}

void FakeTokensPanelView::SetFillImage() {
    if (Engine::Image* fill = _progressFillImage.Get()) {
        fill->setSprite(fill->fillAmount() >= 1.0F ? _fullFillSprite : _normalFillSprite);
    }
}

void TokensPanelView::Awake() {
    Register(_instance, this);
}

void TokensPanelView::Start() {
    FakeTokensPanelView::Start();
    // The observable has to be assigned before Start; one set later is not followed.
    if (_questsWindowOpened) {
        _questsWindowOpened->OnChanged() +=
            Engine::Delegate<void(bool, bool)>(this, &TokensPanelView::QuestsWindowOpenedChanged);
        _followsQuestsWindow = true;
    }
}

void TokensPanelView::OnDestroy() {
    // Unsubscribes only if Start subscribed.
    if (_followsQuestsWindow && _questsWindowOpened) {
        _questsWindowOpened->OnChanged() -=
            Engine::Delegate<void(bool, bool)>(this, &TokensPanelView::QuestsWindowOpenedChanged);
    }
    _followsQuestsWindow = false;
    FakeTokensPanelView::OnDestroy();
    Unregister(_instance, this);
}

void TokensPanelView::QuestsWindowOpenedChanged(bool /*oldValue*/, bool opened) {
    if (!opened) {
        Hide(true);
    }
}

void TokensPanelView::Show(std::int32_t amount) {
    if (Engine::Transform* window = _questsWindow.Get()) {
        // Redone on each showing, as the window's place among its siblings may have changed.
        transform().SetSiblingIndex(window->GetSiblingIndex() + 1);
    }
    FakeTokensPanelView::Show(amount);
}

void FakeEndBattleCoinsPanelView::Awake() {
    // Unlike the other counters here, a refused duplicate destroys its whole object.
    if (!Register(_instance, this)) {
        Engine::Object::Destroy(&gameObject());
    }
}

void FakeEndBattleCoinsPanelView::OnDestroy() {
    FakeCurrencyPanelView::OnDestroy();
    Unregister(_instance, this);
}

void FakeEndBattleCoinsPanelView::SpecificInitialization() {
    FollowLandings(BuyCurrencyAnimation::BattleInstance(), Coins);
}

void FakeEndBattleCoinsPanelView::Show() {
    // Starts from the Monet field, which must be set beforehand, and not from the profile's
    // balance.
    ShowFrom(Monet);
}

} // namespace VT::MainMenu
