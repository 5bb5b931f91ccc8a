/*
 * Draws the quest chest of the daily quests: its panel, the breaking of its chains, the swap to
 * the next chest, an info box and a separate progress bar. The panel listens to the chest model,
 * takes sprites, name and threshold from the chest's registry record, and hands timed changes to
 * the unlock and swap animations on its own object. The unlock waits for flying quest points,
 * using the target that FakeProgress writes to the token counter. An interrupted unlock is brought
 * to its end state at once, and its OnUnlocked event lights the panel's glow. While a swap runs,
 * it alone writes the panel's progress text and fill.
 */
#include "menu/quests/window/QuestChestViews.h"

#include "app/audio/UISound.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/quests/QuestChestModel.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

using DataContainers::ChestState;
using MainMenu::BuyCurrencyAnimation;
using MainMenu::TokensPanelView;

namespace {

// With the format "{0}/{1}", 7 shown of 20 gives "7/20". If the values cannot be put in, the raw
// format is shown instead of an empty text.
std::string ProgressText(const std::string& format, std::int32_t shown, std::int32_t target) {
    return TryFormatValues(format, shown, target).value_or(format);
}

// Changes only the alpha and keeps the graphic's colour. Null is accepted, so callers can pass an
// unset reference straight from Get().
void PanelAlpha(Engine::Graphic* graphic, float alpha) {
    if (graphic) {
        Engine::Color color = graphic->color();
        color.a = alpha;
        graphic->setColor(color);
    }
}

void PanelShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject().SetActive(shown);
    }
}

// The record can be absent when the registry has none for this id, so callers test the result
// before reading sprites, name or threshold.
std::shared_ptr<DataContainers::ChestServerData> Definition(const Models::ChestModel& chest) {
    return RegistryData::GetDataById<DataContainers::ChestServerData>(chest.Id);
}

void PlaySound(const std::string& id) {
    if (UISound* sounds = UISound::Instance(); sounds && !id.empty()) {
        sounds->PlayOneShot(id);
    }
}

// Counts as 0 points while there is no profile holder or no current profile.
std::int32_t ProfilePoints() {
    Profile* holder = Profile::Instance();
    return holder && holder->CurrentProfile() ? holder->CurrentProfile()->QuestPoints().Value() : 0;
}

} // namespace

// ---- chain break ----

void QuestChestUnlockAnimation::Awake() {
    // The subscription is made only if the flights exist at this moment. The flag remembers that,
    // so OnDestroy does not unsubscribe from an instance that appeared later.
    if (BuyCurrencyAnimation* flights = BuyCurrencyAnimation::Instance()) {
        flights->QuestPointFlyEnded.Subscribe({this, &QuestChestUnlockAnimation::OnQuestPointLanded});
        _followsFlights = true;
    }
}

// Stopping here completes an unlock still under way, so OnUnlocked can be raised during
// destruction.
void QuestChestUnlockAnimation::OnDestroy() {
    if (BuyCurrencyAnimation* flights = BuyCurrencyAnimation::Instance(); flights && _followsFlights) {
        flights->QuestPointFlyEnded.Unsubscribe({this, &QuestChestUnlockAnimation::OnQuestPointLanded});
    }
    StopAnimations();
}

// Notes when the counter reaches the target. With a target of 20, landings at 18 and 19 are
// ignored and the one at 20 starts the landing pause; a later landing starts it anew.
void QuestChestUnlockAnimation::OnQuestPointLanded(std::int32_t counter, std::int32_t) {
    const TokensPanelView* tokens = TokensPanelView::Instance();
    if (tokens && counter >= tokens->TargetAmount) {
        _lastTokenTime = Engine::Time::timeAsDouble();
    }
}

// Starts the chain break, which first waits for the flying points. On an inactive object nothing
// starts and OnUnlocked is not raised; QuestChestView::ResumeAnimations can set the end state
// later.
void QuestChestUnlockAnimation::PlayUnlockAnimation() {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Must come before the flag is set: a break already running is completed here, while a fresh
    // start has nothing to complete.
    StopAnimations();
    _isAnimating = true;
    // With infinity as the landing time, the elapsed time is minus infinity and the pause cannot
    // count as over until OnQuestPointLanded stores a real time.
    _lastTokenTime = std::numeric_limits<double>::infinity();
    _waiting = StartCoroutine(WaitForPoints());
}

// Two ways lead on to Break: LandingPause has passed since the target was reached, or no token
// counter is there or showing. The second keeps the chest from waiting for points that are not on
// their way.
Engine::Task<> QuestChestUnlockAnimation::WaitForPoints() {
    Engine::WaitUntil landed([this] {
        const TokensPanelView* tokens = TokensPanelView::Instance();
        return Engine::Time::timeAsDouble() - _lastTokenTime >= LandingPause || !tokens || !tokens->IsShowing();
    });
    co_await landed;
    // The wait is over, so its handle is dropped; from here on StopAnimations has only the
    // sequence to kill.
    _waiting = {};
    Break();
}

// Builds the break as one sequence. With icon and chains present, the icon shrinks and shakes for
// 0.4 s, Unlocked runs, then the chains fade and grow for 0.25 s while the button slides down and
// the icon springs back, 0.65 s in all. Missing parts are left out.
void QuestChestUnlockAnimation::Break() {
    Engine::RectTransform* icon = _icon.Get();
    Engine::RectTransform* button = _claimButton.Get();
    Engine::Image* chains = _chains.Get();
    if (button) {
        // The button starts 20 units above its place while still hidden; Unlocked shows it and the
        // sequence slides it to zero.
        button->setAnchoredPosition({0.0F, 20.0F});
    }
    _unlockAnimation = Engine::Tweens::NewSequence();
    if (icon) {
        auto shrink = Engine::Tweens::ScaleTo(*icon, 0.8F, 0.4F);
        shrink->SetEase(Engine::Ease::InQuad);
        _unlockAnimation->Append(shrink);
        _unlockAnimation->Join(Engine::Tweens::ShakeAnchorPos(*icon, 0.4F, 10.0F, 200, 90.0F, false));
    } else {
        // Keeps the moment of unlocking at 0.4 s even without an icon to animate.
        _unlockAnimation->AppendInterval(0.4F);
    }
    // The callbacks hold a checked reference, since the sequence could still fire after this
    // component is gone.
    const Engine::Ref<QuestChestUnlockAnimation> self(this);
    _unlockAnimation->AppendCallback([self] {
        if (self.Get()) {
            self->Unlocked();
        }
    });
    if (chains) {
        _unlockAnimation->Append(Engine::Tweens::FadeTo(*chains, 0.0F, 0.25F));
        _unlockAnimation->Join(Engine::Tweens::ScaleTo(chains->transform(), 2.0F, 0.25F));
    }
    if (button) {
        _unlockAnimation->Join(Engine::Tweens::AnchorPosTo(*button, {0.0F, 0.0F}, 0.25F));
    }
    if (icon) {
        auto grow = Engine::Tweens::ScaleTo(*icon, 1.0F, 0.15F);
        grow->SetEase(Engine::Ease::OutBack);
        _unlockAnimation->Join(grow);
    }
    _unlockAnimation->AppendCallback([self] {
        if (self.Get()) {
            PanelShown(self->_chains.Get(), false);
            // Cleared only at the very end. Until then StopAnimations treats the unlock as
            // unfinished and calls Complete, which raises OnUnlocked again even if Unlocked has
            // already run.
            self->_isAnimating = false;
        }
    });
}

// The shake may leave the icon off its spot, so its position is put back here, before it grows to
// full size.
void QuestChestUnlockAnimation::Unlocked() {
    OnUnlocked.Invoke();
    PanelShown(_claimButton.Get(), true);
    if (Engine::RectTransform* icon = _icon.Get()) {
        icon->setLocalPosition(_defaultPosition);
    }
    PlaySound(_unlockSound);
}

// Ends the wait or the sequence, whichever is running. An unfinished unlock jumps to its end state
// instead of being undone, so callers may use this at any moment; with nothing running it changes
// nothing visible.
void QuestChestUnlockAnimation::StopAnimations() {
    if (_waiting.IsRunning()) {
        StopCoroutine(_waiting);
    }
    _waiting = {};
    if (_unlockAnimation) {
        _unlockAnimation->Kill();
        _unlockAnimation.reset();
    }
    if (_isAnimating) {
        // Cleared before Complete, because Complete raises OnUnlocked, and a listener that calls
        // StopAnimations again must not complete a second time.
        _isAnimating = false;
        Complete();
    }
}

// Sets the final look of an unlocked chest without any animation. It does not look at
// _isAnimating, so the panel also calls it directly for a chest that was already unlocked. Every
// call raises OnUnlocked.
void QuestChestUnlockAnimation::Complete() {
    if (Engine::RectTransform* icon = _icon.Get()) {
        icon->setLocalScale({1.0F, 1.0F, 1.0F});
        icon->setLocalPosition(_defaultPosition);
    }
    if (Engine::Image* chains = _chains.Get()) {
        // Alpha and scale go back to normal although the chains are being hidden, so they are
        // whole when a later chest shows them again.
        PanelAlpha(chains, 1.0F);
        chains->transform().setLocalScale({1.0F, 1.0F, 1.0F});
        chains->gameObject().SetActive(false);
    }
    if (Engine::RectTransform* button = _claimButton.Get()) {
        button->gameObject().SetActive(true);
        button->setAnchoredPosition({0.0F, 0.0F});
    }
    OnUnlocked.Invoke();
}

// ---- swap ----

void QuestChestSwapAnimation::InitAnimation(std::shared_ptr<Engine::Sprite> icon, std::string title,
                                            std::int32_t newAmount, std::int32_t targetAmount,
                                            std::string amountFormat) {
    // Only stores the values for the swap; PlayAnimation must follow to show them. For 3 points of
    // 20 the fill goes to 0.15 while the text counts down from 20 to 3. A target of 0, as for a
    // chest without a record, gives an empty bar instead of a division by zero.
    _targetIcon = std::move(icon);
    _targetTitle = std::move(title);
    _newAmount = newAmount;
    _targetAmount = targetAmount;
    _amountFormat = std::move(amountFormat);
    _targetFillAmount = targetAmount > 0 ? static_cast<float>(newAmount) / static_cast<float>(targetAmount) : 0.0F;
    // The counter starts full.
    _currentAmount = targetAmount;
    // Hidden until Swap puts the new chest in place, so the chains come in together with it.
    PanelShown(_chains.Get(), false);
}

void QuestChestSwapAnimation::PlayAnimation() {
    StopAnimation();
    _isAnimating = true;
    if (TokensPanelView* tokens = TokensPanelView::Instance()) {
        tokens->Hide(true);
    }
    // The named steps of the swap are the scene's tweens; what is left here is the swap and the count.
    _sequence = Engine::Tweens::NewSequence();
    const Engine::Ref<QuestChestSwapAnimation> self(this);
    // Runs at the start of the sequence, so the new icon, title and full count are in place before
    // the bar begins to drain.
    _sequence->AppendCallback([self] {
        if (self.Get()) {
            self->Swap();
        }
    });
    if (Engine::Image* fill = _progressFill.Get()) {
        _sequence->Append(Engine::Tweens::FillTo(*fill, _targetFillAmount, _fillDuration));
    } else {
        // An interval of the same length stands in for the missing bar, so the count and the light
        // keep their timing.
        _sequence->AppendInterval(_fillDuration);
    }
    // Counts along with the fill. Each step goes through ShowAmount, which also keeps
    // _currentAmount up to date for the getter.
    _sequence->Join(Engine::Tweens::To([self] { return self.Get() ? self->_currentAmount : 0; },
                                       [self](int value) {
                                           if (self.Get()) {
                                               self->ShowAmount(value);
                                           }
                                       },
                                       _newAmount, _fillDuration));
    _sequence->AppendInterval(_waitLight);
    // The bar keeps its earlier sprite while it drains and takes the normal one only now, after
    // the light has stayed on for _waitLight more. Clearing _isAnimating lets the panel's OnPoints
    // write to the bar again.
    _sequence->AppendCallback([self] {
        if (QuestChestSwapAnimation* live = self.Get()) {
            if (Engine::Image* fill = live->_progressFill.Get()) {
                fill->setSprite(live->_normalFillSprite);
            }
            live->StopLight();
            live->_isAnimating = false;
        }
    });
}

void QuestChestSwapAnimation::Swap() {
    PlaySound(AppearSound);
    PanelShown(_chains.Get(), true);
    if (Engine::Image* chest = _chestImage.Get()) {
        chest->setSprite(_targetIcon);
    }
    if (Engine::Text* title = _titleText.Get()) {
        title->setText(_targetTitle);
    }
    ShowAmount(_currentAmount);
    // The light turns in endless loops outside the sequence, so killing the sequence does not end
    // it; StopLight has to.
    if (Engine::Image* light = _lightImage.Get(); light && _rotateDuration > 0.0F) {
        auto turn = Engine::Tweens::LocalRotateTo(light->transform(), {0.0F, 0.0F, -360.0F}, _rotateDuration,
                                                  Engine::RotateMode::FastBeyond360);
        turn->SetEase(Engine::Ease::Linear);
        turn->SetLoops(-1, Engine::LoopType::Incremental);
        _light = std::move(turn);
    }
}

void QuestChestSwapAnimation::ShowAmount(std::int32_t amount) {
    _currentAmount = amount;
    if (Engine::Text* text = _progressText.Get()) {
        text->setText(ProgressText(_amountFormat, _currentAmount, _targetAmount));
    }
}

void QuestChestSwapAnimation::StopLight() {
    if (_light) {
        _light->Kill();
        _light.reset();
    }
}

// A swap cut off before its Swap step would leave the chains hidden by InitAnimation, so they are
// shown again here.
void QuestChestSwapAnimation::StopAnimation() {
    if (_isAnimating) {
        PanelShown(_chains.Get(), true);
    }
    _isAnimating = false;
    if (_sequence) {
        _sequence->Kill();
        _sequence.reset();
    }
    StopLight();
}

// ---- panel ----

void QuestChestView::Awake() {
    // Tells OnDestroy that the subscriptions below were made; a panel destroyed without ever
    // waking has none to undo.
    _woken = true;
    _swapAnimation = gameObject().GetComponent<QuestChestSwapAnimation>();
    _unlockAnimationController = gameObject().GetComponent<QuestChestUnlockAnimation>();
    _currentDescriptionKey = _descriptionNormalKey;
    if (auto* model = _questChestModel.Get()) {
        model->ChestChanged.Subscribe({this, &QuestChestView::OnChestChanged});
        model->ChestStateChanged.Subscribe({this, &QuestChestView::OnChestState});
        model->QuestPointCountChanged.Subscribe({this, &QuestChestView::OnPoints});
        model->Clicked.Subscribe({this, &QuestChestView::OnClicked});
    }
    Localization::OnLanguageChange() += {this, &QuestChestView::OnLanguageChange};
    if (QuestChestUnlockAnimation* unlock = _unlockAnimationController.Get()) {
        unlock->OnUnlocked.Subscribe({this, &QuestChestView::OnUnlocked});
    }
}

void QuestChestView::OnDestroy() {
    if (!_woken) {
        return;
    }
    if (auto* model = _questChestModel.Get()) {
        model->ChestChanged.Unsubscribe({this, &QuestChestView::OnChestChanged});
        model->ChestStateChanged.Unsubscribe({this, &QuestChestView::OnChestState});
        model->QuestPointCountChanged.Unsubscribe({this, &QuestChestView::OnPoints});
        model->Clicked.Unsubscribe({this, &QuestChestView::OnClicked});
    }
    Localization::OnLanguageChange() -= {this, &QuestChestView::OnLanguageChange};
    if (QuestChestUnlockAnimation* unlock = _unlockAnimationController.Get()) {
        unlock->OnUnlocked.Unsubscribe({this, &QuestChestView::OnUnlocked});
    }
}

std::int32_t QuestChestView::Threshold(const Models::ChestModel& chest) const {
    const auto record = Definition(chest);
    return record ? record->QuestPointNeedCount : 0;
}

// The points to show, held at the threshold: 25 points of 20 show as 20. An unlocked chest counts
// as full even if the profile now holds fewer points.
std::int32_t QuestChestView::ClampedPoints(const Models::ChestModel& chest, std::int32_t points) const {
    const std::int32_t threshold = Threshold(chest);
    return chest.State().Value() == ChestState::Unlocked ? threshold : std::min(points, threshold);
}

// The first chest is put on the panel directly, with its progress left to OnPoints. Each later one
// goes through the swap animation, which takes over icon, title and progress, while the glow
// sprite changes at once.
void QuestChestView::OnChestChanged(Models::ChestModel* chest) {
    if (!chest) {
        return;
    }
    const auto record = Definition(*chest);
    const std::string name = record ? Localization::GetText(record->FriendlyName) : std::string();
    if (!_initialized) {
        _initialized = true;
        if (Engine::Image* icon = _icon.Get()) {
            icon->gameObject().SetActive(true);
            icon->setSprite(record ? record->Sprite : nullptr);
        }
        if (Engine::Image* glow = _glowImage.Get()) {
            glow->setSprite(record ? record->BacklightSprite : nullptr);
        }
        if (Engine::Text* title = _title.Get()) {
            title->setText(name);
        }
        return;
    }
    if (QuestChestUnlockAnimation* unlock = _unlockAnimationController.Get()) {
        // A chain break still running is finished first, because its tweens work on the icon and
        // chains that the swap is about to use.
        unlock->StopAnimations();
    }
    if (QuestChestSwapAnimation* swap = _swapAnimation.Get()) {
        swap->InitAnimation(record ? record->Sprite : nullptr, name, ClampedPoints(*chest, ProfilePoints()),
                            Threshold(*chest), _progressTextFormat);
        swap->PlayAnimation();
    }
    if (Engine::Image* glow = _glowImage.Get()) {
        glow->setSprite(record ? record->BacklightSprite : nullptr);
    }
}

// Chooses the panel's look from the new state and the one seen before. Acquired then Unlocked
// breaks the chains; Unlocked as the first state, or repeated, goes straight to the end state.
// Acquired restores the chains and hides the claim button and glow.
void QuestChestView::OnChestState(Models::ChestModel* chest) {
    if (!chest) {
        return;
    }
    const ChestState state = chest->State().Value();
    _currentDescriptionKey = _descriptionNormalKey;
    QuestChestUnlockAnimation* unlock = _unlockAnimationController.Get();
    if (state == ChestState::Unlocked) {
        _currentDescriptionKey = _descriptionReadyKey;
        // Only a chest seen locked a moment ago breaks its chains; one found unlocked is shown so at once.
        if (_oldChestState == ChestState::Acquired) {
            if (unlock) {
                unlock->PlayUnlockAnimation();
            }
        } else if (unlock) {
            unlock->StopAnimations();
            unlock->Complete();
        }
    } else if (state == ChestState::Acquired) {
        if (Engine::Image* chains = _chains.Get()) {
            chains->transform().setLocalScale({1.0F, 1.0F, 1.0F});
            PanelAlpha(chains, 1.0F);
            // After a swap the swap shows them.
            if (!_oldChestState) {
                chains->gameObject().SetActive(true);
            }
        }
        PanelShown(_claimButton.Get(), false);
        _onStopGlow.Invoke(this);
        PanelShown(_glowImage.Get(), false);
    }
    // Stored last, since the branches above compare with the previous state. It holds no value
    // until the first state arrives.
    _oldChestState = state;
    if (Engine::Text* description = _descriptionText.Get()) {
        description->setText(Localization::GetText(_currentDescriptionKey));
    }
}

// Takes the points from the profile and only the target from the event. During a swap it does
// nothing, as the swap is counting the same text and bar. A target of zero or less is skipped,
// which also keeps the division below valid.
void QuestChestView::OnPoints(std::int32_t, std::int32_t target) {
    if (QuestChestSwapAnimation* swap = _swapAnimation.Get(); swap && swap->IsAnimating()) {
        return;
    }
    const auto* model = _questChestModel.Get();
    const Models::ChestModel* chest = model ? model->Chest() : nullptr;
    if (!chest || target <= 0) {
        return;
    }
    const std::int32_t shown = ClampedPoints(*chest, ProfilePoints());
    if (Engine::Text* text = _progressText.Get()) {
        text->setText(ProgressText(_progressTextFormat, shown, target));
    }
    if (Engine::Image* fill = _progressFillImage.Get()) {
        const float fraction = static_cast<float>(shown) / static_cast<float>(target);
        fill->setFillAmount(fraction);
        // The full sprite appears exactly at the threshold: 19 of 20 gives 0.95 and the normal
        // one, 20 of 20 gives 1.0 and the full one.
        fill->setSprite(fraction >= 1.0F ? _fullFillSprite : _normalFillSprite);
    }
}

// A chest not yet unlocked opens the info box at its icon; an unlocked one goes to the harvest
// window. The state is read from the model's chest, but box and harvest receive the profile's
// shared pointer, and nothing opens without it.
void QuestChestView::OnClicked() {
    const auto* model = _questChestModel.Get();
    Models::ChestModel* chest = model ? model->Chest() : nullptr;
    if (!chest) {
        return;
    }
    Profile* holder = Profile::Instance();
    // The conditional makes its own shared pointer, which the reference keeps alive to the end of
    // the method, so the chest stays valid even if the profile's chest is replaced meanwhile.
    const auto& current = holder && holder->CurrentProfile() ? holder->CurrentProfile()->QuestChest().Value() : nullptr;
    if (chest->State().Value() != ChestState::Unlocked) {
        QuestChestInfoBox* box = _infoBox.Get();
        Engine::Image* icon = _icon.Get();
        if (box && icon && current) {
            box->Show(icon->transform().position(), current);
        }
        return;
    }
    if (QuestChestUnlockAnimation* unlock = _unlockAnimationController.Get()) {
        unlock->StopAnimations();
    }
    if (Shell::IChestHarvestWindow* harvest = Shell::IChestHarvestWindow::Instance(); harvest && current) {
        harvest->Harvest(current, DataContainers::ChestType::Quest);
    }
}

// The description key is kept from the last state change, so the text can be translated anew
// without working out the state again.
void QuestChestView::OnLanguageChange() {
    if (Engine::Text* description = _descriptionText.Get()) {
        description->setText(Localization::GetText(_currentDescriptionKey));
    }
    const auto* model = _questChestModel.Get();
    if (Engine::Text* title = _title.Get(); title && model && model->Chest()) {
        title->setText(model->GetLocalizedName());
    }
}

void QuestChestView::OnUnlocked() {
    _onPlayGlow.Invoke(this);
}

// Shows the token counter with points that may not be in the profile yet. For a threshold of 20,
// "{0}/{1}" becomes "{0}/20", and 25 points show as 20.
void QuestChestView::FakeProgress(std::int32_t fakePoints) {
    const auto* model = _questChestModel.Get();
    const Models::ChestModel* chest = model ? model->Chest() : nullptr;
    TokensPanelView* tokens = TokensPanelView::Instance();
    if (!chest || !tokens) {
        return;
    }
    const std::int32_t threshold = Threshold(*chest);
    // {0} stays for the counter; {1} is the threshold.
    std::string format = _progressTextFormat;
    if (const std::size_t at = format.find("{1}"); at != std::string::npos) {
        format.replace(at, 3, std::to_string(threshold));
    }
    tokens->TextFormat = format;
    // The unlock animation compares landing points with this amount, so it decides when the chain
    // break may begin.
    tokens->TargetAmount = threshold;
    tokens->ForceWait();
    tokens->Show(std::min(fakePoints, threshold));
}

// Brings an unlocked chest back to its finished look, glow included, without replaying the break.
// The glow is stopped first so that it starts afresh.
void QuestChestView::ResumeAnimations() {
    const auto* model = _questChestModel.Get();
    const Models::ChestModel* chest = model ? model->Chest() : nullptr;
    if (!chest || chest->State().Value() != ChestState::Unlocked) {
        return;
    }
    _onStopGlow.Invoke(this);
    _onPlayGlow.Invoke(this);
    if (QuestChestUnlockAnimation* unlock = _unlockAnimationController.Get()) {
        unlock->Complete();
    }
}

// An unfinished chain break is completed by this call, and its OnUnlocked asks for the glow again
// after the stop above.
void QuestChestView::StopAllAnimations() {
    _onStopGlow.Invoke(this);
    if (QuestChestUnlockAnimation* unlock = _unlockAnimationController.Get()) {
        unlock->StopAnimations();
    }
}

void QuestChestView::HideInfoBox() {
    if (QuestChestInfoBox* box = _infoBox.Get()) {
        box->Hide();
    }
}

// Places the box at the given point, then fades it in while it moves by _offset. A chest without a
// registry record shows nothing.
void QuestChestInfoBox::Show(const Engine::Vector3& position, const std::shared_ptr<Models::ChestModel>& chest) {
    if (!chest || !RegistryData::GetDataById<DataContainers::ChestServerData>(chest->Id)) {
        return;
    }
    transform().setPosition(position);
    if (_exactLootboxRewardsPresenter) {
        _exactLootboxRewardsPresenter->SetData(chest);
    }
    if (_sequence) {
        _sequence->Kill();
    }
    Engine::CanvasGroup* group = _canvasGroup.Get();
    _sequence = Engine::Tweens::NewSequence();
    if (group) {
        _sequence->Append(Engine::Tweens::FadeTo(*group, 1.0F, ShowDuration));
    }
    _sequence->Join(Engine::Tweens::MoveTo(transform(), position + _offset, ShowDuration));
    // The box starts to block input only once fully shown. Hide kills the sequence first, so this
    // callback cannot turn blocking on for a hidden box.
    _sequence->OnComplete([box = Engine::Ref<QuestChestInfoBox>(this)] {
        if (QuestChestInfoBox* live = box.Get(); live && live->_canvasGroup.Get()) {
            live->_canvasGroup->setBlocksRaycasts(true);
        }
    });
    // Ties the sequence to the object, so it ends when the object is destroyed.
    _sequence->SetLink(gameObject());
}

void QuestChestInfoBox::Hide() {
    if (_sequence) {
        _sequence->Kill();
        _sequence.reset();
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(0.0F);
        group->setBlocksRaycasts(false);
    }
}

void QuestChestInfoBox::OnDestroy() {
    if (_sequence) {
        _sequence->Kill();
    }
}

void QuestChestView::ShowInfo() {
    QuestTipTextBox* box = _textBox.Get();
    Engine::RectTransform* info = _infoBtn.Get();
    if (box && info) {
        box->Show(info->position(), std::string_view(TipKey));
    }
}

// Alpha is set to zero before the images are switched on, so the glow rises from nothing instead
// of flashing at its old strength. The argument is not used.
void QuestChestView::InitGlow(float) {
    _currentGlowAlpha = 0.0F;
    for (Engine::Image* glow : {_borderGlowLeft.Get(), _borderGlowRight.Get(), _glowImage.Get()}) {
        if (glow) {
            PanelAlpha(glow, 0.0F);
            glow->gameObject().SetActive(true);
        }
    }
    // Only the first of the button glows is switched on and off; the others are changed through
    // alpha alone.
    if (!_claimBtnGlows.empty()) {
        PanelShown(_claimBtnGlows.front().Get(), true);
    }
    ApplyGlow();
}

// Moves towards the wanted alpha by at most GlowSpeed per second, so it has to be called every
// frame. With a step of 0.02, going from 0.5 to 1 gives 0.52 after one call; a nearer value is
// reached exactly, without overshoot.
void QuestChestView::SetGlowAlpha(float value) {
    const float step = GlowSpeed * Engine::Time::deltaTime();
    _currentGlowAlpha += std::clamp(value - _currentGlowAlpha, -step, step);
    ApplyGlow();
}

void QuestChestView::ApplyGlow() {
    for (Engine::Image* glow : {_borderGlowLeft.Get(), _borderGlowRight.Get(), _glowImage.Get()}) {
        PanelAlpha(glow, _currentGlowAlpha);
    }
    for (const auto& glow : _claimBtnGlows) {
        PanelAlpha(glow.Get(), _currentGlowAlpha);
    }
}

// _currentGlowAlpha keeps its value here; InitGlow has to run before the next glow, both to reset
// it and to switch the images on.
void QuestChestView::StopGlow() {
    for (Engine::Image* glow : {_borderGlowLeft.Get(), _borderGlowRight.Get(), _glowImage.Get()}) {
        PanelShown(glow, false);
    }
    if (!_claimBtnGlows.empty()) {
        PanelShown(_claimBtnGlows.front().Get(), false);
    }
    for (const auto& glow : _claimBtnGlows) {
        PanelAlpha(glow.Get(), 0.0F);
    }
}

// ---- stand-alone bar ----

void QuestChestProgressView::Awake() {
    _woken = true;
    if (auto* model = _questChestModel.Get()) {
        model->QuestPointCountChanged.Subscribe({this, &QuestChestProgressView::OnPoints});
    }
    Localization::OnLanguageChange() += {this, &QuestChestProgressView::OnLanguageChange};
}

void QuestChestProgressView::OnDestroy() {
    if (!_woken) {
        return;
    }
    if (auto* model = _questChestModel.Get()) {
        model->QuestPointCountChanged.Unsubscribe({this, &QuestChestProgressView::OnPoints});
    }
    Localization::OnLanguageChange() -= {this, &QuestChestProgressView::OnLanguageChange};
}

// Unlike the panel, this bar uses the count that comes with the event. 7 of 10 fills 0.7 and shows
// the numbers; 10 or more, or an unlocked chest, fills the bar and shows the localized full text.
void QuestChestProgressView::OnPoints(std::int32_t current, std::int32_t target) {
    if (target <= 0) {
        return;
    }
    const auto* model = _questChestModel.Get();
    const Models::ChestModel* chest = model ? model->Chest() : nullptr;
    const bool unlocked = chest && chest->State().Value() == ChestState::Unlocked;
    const std::int32_t shown = unlocked ? target : std::min(current, target);
    _isFull = shown == target;
    if (Engine::Text* text = _progressText.Get()) {
        text->setText(_isFull ? Localization::GetText(_progressFullText)
                              : ProgressText(_progressTextFormat, shown, target));
    }
    if (Engine::Image* fill = _progressFillImage.Get()) {
        fill->setFillAmount(static_cast<float>(shown) / static_cast<float>(target));
        fill->setSprite(_isFull ? _fullFillSprite : _normalFillSprite);
    }
}

// Only the full text comes from the localization; the numbers come from a fixed format and need no
// refresh.
void QuestChestProgressView::OnLanguageChange() {
    if (Engine::Text* text = _progressText.Get(); text && _isFull) {
        text->setText(Localization::GetText(_progressFullText));
    }
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
