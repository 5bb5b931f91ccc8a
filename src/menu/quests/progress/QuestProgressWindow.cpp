/*
 * Shows quest progress in batches of panels that fill up, can be claimed by a click, and then
 * shrink away while lights fly off to a common target. Progress is pushed into the window's model
 * and waits there; once the view reports itself shown, the presenter's ShowPanels routine turns
 * the waiting data into panels and plays one batch after another until none is left, then hides
 * the window. Each panel is its own model, view and presenter, and its State tells the batch when
 * the fill has ended. Closing the window stops the batch and destroys the panels. The free
 * functions at the end build both object trees in code.
 */
#include "menu/quests/progress/QuestProgressWindow.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/quests/items/QuestRowActions.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/shell/GlobalAnimationController.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace VT::MainMenuClasses::QuestProgressWindowClasses {

namespace {

using DataContainers::ChestState;
using DataContainers::DailyQuestRewardType;
namespace Rows = MainMenuClasses::View::DailyQuestsWindowClasses;

std::string Replace(std::string text, std::string_view placeholder, const std::string& value) {
    // The search goes on behind the inserted value, so a value that itself contains the
    // placeholder is not replaced again and the loop ends.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::string Format(const std::string& format, std::int32_t value, std::int32_t total) {
    // Two passes suffice because the first inserts only a number, which can't contain the second
    // placeholder. A format of "{0}/{1}" with 3 and 5 gives "3/5".
    return Replace(Replace(format, "{0}", std::to_string(value)), "{1}", std::to_string(total));
}

std::shared_ptr<ProfileModel> CurrentProfile() {
    VT::Profile* holder = VT::Profile::Instance();
    return holder ? holder->CurrentProfile() : nullptr;
}

// The rewards whose reward record is of one of the types, in order.
RewardList RewardsOf(const RewardList& rewards, std::initializer_list<DailyQuestRewardType> types) {
    RewardList found;
    for (const auto& reward : rewards) {
        if (!reward) {
            continue;
        }
        auto record = RegistryData::GetDataById<DataContainers::DailyQuestRewardServerData>(reward->Id);
        // A reward whose record isn't in the registry has no known type, so it is left out of the
        // card list and the currency list alike.
        if (record && std::find(types.begin(), types.end(), record->Type) != types.end()) {
            found.push_back(reward);
        }
    }
    return found;
}

bool Finished(const std::shared_ptr<Engine::Tween>& tween) {
    // A tween that is missing or no longer active counts as finished too; otherwise a routine
    // waiting for one that was killed would never go on.
    return !tween || !tween->IsActive() || tween->IsComplete();
}

void SetAlpha(Engine::Image& image, float alpha) {
    Engine::Color color = image.color();
    color.a = alpha;
    image.setColor(color);
}

} // namespace

// The panel's model.

void QuestProgressPanelModel::SetData(ProgressPtr data, RewardList rewards) {
    _data = std::move(data);
    _rewards = std::move(rewards);
}

std::string QuestProgressPanelModel::GetTitle() const {
    return _data ? _data->Name : std::string();
}

std::string QuestProgressPanelModel::GetDescription() const {
    return _data ? _data->Description : std::string();
}

std::shared_ptr<Engine::Sprite> QuestProgressPanelModel::GetIcon() const {
    return _data ? _data->Icon : nullptr;
}

std::int32_t QuestProgressPanelModel::GetFromValue() const {
    return _data ? _data->From : 0;
}

std::int32_t QuestProgressPanelModel::GetToValue() const {
    return _data ? _data->To : 0;
}

std::int32_t QuestProgressPanelModel::GetTotalValue() const {
    return _data ? _data->Total : 0;
}

bool QuestProgressPanelModel::IsCompleted() const {
    // Progress that didn't move is not a completion, even at the total: from 5 to 5 of 5 gives
    // false, from 3 to 5 of 5 gives true. Panels of the first kind can therefore not be claimed.
    if (GetFromValue() == GetToValue()) {
        return false;
    }
    return GetToValue() >= GetTotalValue();
}

void QuestProgressPanelModel::ClaimRewards(std::function<void(bool)> onCompleted) {
    // The callback is copied into both handlers, so the caller learns the outcome through one
    // function: true for success, false for failure. An empty callback is allowed.
    auto claim = std::make_shared<Requests::DailyQuestClaimRewardsRequest>();
    claim->QuestGUID = GetId();
    claim->OnSuccess = [onCompleted] {
        if (onCompleted) {
            onCompleted(true);
        }
    };
    claim->OnFail = [onCompleted] {
        if (onCompleted) {
            onCompleted(false);
        }
    };
    claim->Execute();
}

std::string QuestProgressPanelModel::GetId() const {
    return _data ? _data->GUID : std::string();
}

RewardList QuestProgressPanelModel::GetCardRewards() const {
    return RewardsOf(_rewards, {DailyQuestRewardType::Card});
}

RewardList QuestProgressPanelModel::GetCurrencyRewards() const {
    // Quest points are listed with the currencies because both are played back as flights, after
    // the cards.
    return RewardsOf(_rewards, {DailyQuestRewardType::Currency, DailyQuestRewardType::QuestPoint});
}

// The panel's view.

float QuestProgressPanelView::FillAmount() const {
    const Engine::Image* fill = _fillImage.Get();
    return fill ? fill->fillAmount() : 0.0F;
}

void QuestProgressPanelView::SetIcon(std::shared_ptr<Engine::Sprite> icon) {
    if (Engine::Image* image = _iconImage.Get()) {
        image->setSprite(std::move(icon));
    }
}

void QuestProgressPanelView::SetTitle(const std::string& text) {
    if (Engine::Text* label = _titleText.Get()) {
        label->setText(text);
    }
}

void QuestProgressPanelView::SetDescription(const std::string& text) {
    if (Engine::Text* label = _descriptionText.Get()) {
        label->setText(text);
    }
}

void QuestProgressPanelView::SetFillText(const std::string& text) {
    if (Engine::Text* label = _fillText.Get()) {
        label->setText(text);
    }
}

void QuestProgressPanelView::SetFillAmount(float amount) {
    if (Engine::Image* fill = _fillImage.Get()) {
        fill->setFillAmount(amount);
    }
}

void QuestProgressPanelView::SetFullFill() {
    if (Engine::Image* fill = _fillImage.Get()) {
        fill->setSprite(_fullFillSprite);
    }
}

void QuestProgressPanelView::SetNotFullFill() {
    if (Engine::Image* fill = _fillImage.Get()) {
        fill->setSprite(_notFullFillSprite);
    }
}

void QuestProgressPanelView::ResetScale() {
    // A hide that is still shrinking the container would go on working against the scale set
    // below, so it is ended first.
    if (_hideTween) {
        _hideTween->Kill();
        _hideTween.reset();
    }
    if (Engine::Transform* container = _container.Get()) {
        container->setLocalScale({1.0F, 1.0F, 1.0F});
    }
}

void QuestProgressPanelView::Show() {
    gameObject().SetActive(true);
    // PlayHide leaves the container at scale zero; without the reset a panel shown again would be
    // active but invisible.
    ResetScale();
}

void QuestProgressPanelView::Hide() {
    gameObject().SetActive(false);
    // The glow subscription lives in the shared controller and would outlast the deactivation, so
    // it has to be taken back here.
    StopGlow();
    if (_fillSequence) {
        _fillSequence->Kill();
        _fillSequence.reset();
    }
}

void QuestProgressPanelView::PlayFill(std::int32_t from, std::int32_t to, std::int32_t total,
                                      std::function<void(int)> onProgress, std::function<void()> onCompleted) {
    // A new fill replaces one that is still running, so that two of them don't drive the same bar
    // and counter.
    if (_fillSequence) {
        _fillSequence->Kill();
    }
    auto sequence = Engine::Tweens::NewSequence();
    // The full-fill event fires at the start of the sequence and only when this fill ends at the
    // total: from 2 to 5 of 5 raises it, from 2 to 4 of 5 doesn't.
    sequence->AppendCallback([this, to, total] {
        if (to == total) {
            _onPlayFullFill.Invoke();
        }
    });
    if (Engine::Image* fill = _fillImage.Get()) {
        sequence->Append(
            Engine::Tweens::FillTo(*fill, static_cast<float>(to) / static_cast<float>(total), _fillDuration));
    } else {
        // Without a fill image the step keeps its length, so the counter joined below has the same
        // time to run.
        sequence->AppendInterval(_fillDuration);
    }
    // The getter and the setter share this number, and it must outlive the call, hence the shared
    // pointer instead of a local variable.
    auto counter = std::make_shared<int>(from);
    auto count = Engine::Tweens::To([counter] { return *counter; },
                                    [this, counter, onProgress](int value) {
                                        *counter = value;
                                        if (onProgress) {
                                            onProgress(value);
                                        }
                                        _onFillProgress.Invoke();
                                    },
                                    to, _fillDuration);
    count->SetEase(Engine::Ease::Linear);
    // Joined rather than appended, so the number counts up while the bar grows. Both take the same
    // duration.
    sequence->Join(count);
    sequence->OnComplete([this, onCompleted] {
        // The finished sequence is let go before the callback, so the callback may start another
        // fill without having its new sequence reset afterwards.
        _fillSequence.reset();
        if (onCompleted) {
            onCompleted();
        }
    });
    sequence->SetLink(gameObject());
    _fillSequence = sequence;
}

void QuestProgressPanelView::PlayGlow() {
    // OnProgress may ask for the glow more than once; leaving the old subscription first keeps it
    // to a single one.
    StopGlow();
    if (Shell::GlobalAnimationController* controller = Shell::GlobalAnimationController::Instance()) {
        controller->SubscribeUnlockedTomeGlowAlpha({this, &QuestProgressPanelView::OnGlow})
            .FlushUnlockedTomeGlowAlpha({this, &QuestProgressPanelView::OnGlow});
        // Set only when a controller was there to subscribe to, which is what StopGlow relies on.
        _glowing = true;
    }
}

void QuestProgressPanelView::StopGlow() {
    if (!_glowing) {
        return;
    }
    _glowing = false;
    if (Shell::GlobalAnimationController* controller = Shell::GlobalAnimationController::Instance()) {
        controller->UnsubscribeUnlockedTomeGlowAlpha({this, &QuestProgressPanelView::OnGlow});
    }
}

void QuestProgressPanelView::OnGlow(Shell::GlobalAnimationController* /*sender*/, float /*oldValue*/, float newValue) {
    if (Engine::CanvasGroup* glow = _glowCanvasGroup.Get()) {
        glow->setAlpha(newValue);
    }
}

void QuestProgressPanelView::ShowWarning(const std::string& message) {
    if (Shell::WarningWindow* warnings = Shell::WarningWindow::Instance()) {
        warnings->ShowWarning({0.0F, 0.0F, 0.0F}, message, Shell::WarningWindow::WarningType::MESSAGE,
                              "QuestProgressPanelView", nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                              Shell::WarningWindow::WatningFont::Novarese);
    }
}

void QuestProgressPanelView::PlayHide(std::function<void()> onCompleted) {
    Engine::Transform* container = _container.Get();
    if (!container) {
        if (onCompleted) {
            // With nothing to shrink the hide is over at once, and the callback still runs: the
            // presenter deactivates the panel in it.
            onCompleted();
        }
        return;
    }
    if (_hideTween) {
        _hideTween->Kill();
    }
    _hideTween = Engine::Tweens::ScaleTo(*container, 0.0F, HideDuration);
    _hideTween->OnComplete([this, onCompleted] {
        // Let go before the callback, for the same reason as with the fill: the callback may start
        // or reset a hide itself.
        _hideTween.reset();
        if (onCompleted) {
            onCompleted();
        }
    });
}

void QuestProgressPanelView::OnDestroy() {
    // The tweens and the controller hold callbacks with a plain pointer to this view, so all of
    // them are ended before it goes.
    StopGlow();
    if (_fillSequence) {
        _fillSequence->Kill();
    }
    if (_hideTween) {
        _hideTween->Kill();
    }
}

// The panel's presenter.

void QuestProgressPanelPresenter::Awake() {
    auto* model = gameObject().GetComponent<QuestProgressPanelModel>();
    auto* view = gameObject().GetComponent<QuestProgressPanelView>();
    if (model && view) {
        Initialize(*model, *view);
    }
}

void QuestProgressPanelPresenter::Initialize(IQuestProgressPanelModel& model, IQuestProgressPanelView& view) {
    // Awake wires the components of its own object, but Initialize may be called again with
    // another pair. Leaving the old view first keeps its clicks from reaching this presenter.
    if (_view) {
        _view->OnClicked().Unsubscribe({this, &QuestProgressPanelPresenter::ClaimRewards});
    }
    _model = &model;
    _view = &view;
    _view->OnClicked().Subscribe({this, &QuestProgressPanelPresenter::ClaimRewards});
}

void QuestProgressPanelPresenter::OnDestroy() {
    if (_view) {
        _view->OnClicked().Unsubscribe({this, &QuestProgressPanelPresenter::ClaimRewards});
    }
}

void QuestProgressPanelPresenter::SetData(ProgressPtr data, RewardList rewards) {
    _model->SetData(std::move(data), std::move(rewards));
}

std::string QuestProgressPanelPresenter::FillText(int value) const {
    return Format(_fillTextFormat, value, _model->GetTotalValue());
}

void QuestProgressPanelPresenter::Show() {
    _view->SetIcon(_model->GetIcon());
    _view->SetTitle(_model->GetTitle());
    _view->SetDescription(_model->GetDescription());
    // The panel opens at the old progress, in text and bar; ShowFill later moves both to the new
    // value. With 2 of 5 the bar starts at 0.4.
    _view->SetFillText(FillText(_model->GetFromValue()));
    _view->SetFillAmount(static_cast<float>(_model->GetFromValue()) / static_cast<float>(_model->GetTotalValue()));
    // Must follow SetFillAmount, since the sprite is chosen by what the bar shows at that moment.
    CheckFullFill();
    _view->Show();
    IsShown = true;
}

void QuestProgressPanelPresenter::CheckFullFill() {
    if (_view->FillAmount() >= 1.0F) {
        _view->SetFullFill();
    } else {
        _view->SetNotFullFill();
    }
}

void QuestProgressPanelPresenter::ShowFill() {
    // Set before the fill is started, so the batch, which checks the state afterwards, can't
    // mistake the panel for one that has finished.
    State = QuestProgressPanelState::Filling;
    _view->PlayFill(
        _model->GetFromValue(), _model->GetToValue(), _model->GetTotalValue(),
        [panel = Engine::Ref<QuestProgressPanelPresenter>(this)](int value) {
            if (QuestProgressPanelPresenter* live = panel.Get()) {
                live->OnProgress(value);
            }
        },
        [panel = Engine::Ref<QuestProgressPanelPresenter>(this)] {
            if (QuestProgressPanelPresenter* live = panel.Get()) {
                live->State = QuestProgressPanelState::Idle;
            }
        });
}

void QuestProgressPanelPresenter::OnProgress(int value) {
    if (value == _model->GetTotalValue()) {
        _view->SetFillText(Localization::GetText(CompletedKey));
        _view->PlayGlow();
    } else {
        _view->SetFillText(FillText(value));
    }
    // Repeated at each step because the bar and the number are separate tweens: the sprite follows
    // the bar, not the counter.
    CheckFullFill();
}

void QuestProgressPanelPresenter::Hide() {
    // A panel can be hidden by its claim and again at the end of its batch; the second call must
    // not start another shrink.
    if (!IsShown) {
        return;
    }
    IsShown = false;
    // The object stays active until the shrink is over, and only then is it switched off.
    _view->PlayHide([panel = Engine::Ref<QuestProgressPanelPresenter>(this)] {
        if (QuestProgressPanelPresenter* live = panel.Get()) {
            live->Deactivate();
        }
    });
}

void QuestProgressPanelPresenter::Deactivate() {
    _view->Hide();
}

void QuestProgressPanelPresenter::ClaimRewards() {
    // Claims count only during the time the batch allows them, and only for a quest that this
    // progress completed.
    if (!CanClaimRewards || !_model || !_model->IsCompleted()) {
        return;
    }
    std::shared_ptr<ProfileModel> profile = CurrentProfile();
    const std::shared_ptr<Models::ChestModel> chest = profile ? profile->QuestChest().Value() : nullptr;
    if (!chest) {
        return;
    }
    // An unlocked chest blocks the claim and brings a warning with the chest's name. The
    // permission isn't used up by this, so a later click can still succeed.
    if (chest->State().Value() == ChestState::Unlocked) {
        auto record = RegistryData::GetDataById<DataContainers::ChestServerData>(chest->Id);
        const std::string name = record ? Localization::GetText(record->FriendlyName) : std::string();
        _view->ShowWarning(Replace(Localization::GetText(ChestLockedKey), "{0}", name));
        return;
    }
    // Cleared before the claim is sent, so a second click can't send it again while the first is
    // under way.
    CanClaimRewards = false;
    // If the daily quests window is open, the claim is handed to it and this panel plays no
    // rewards of its own.
    if (MainMenu::DailyQuestsWindow* window = MainMenu::DailyQuestsWindow::Instance(); window && window->Opened()) {
        window->ClaimReward(_model->GetId());
        return;
    }
    _model->ClaimRewards([panel = Engine::Ref<QuestProgressPanelPresenter>(this)](bool success) {
        QuestProgressPanelPresenter* live = panel.Get();
        // The answer may come when the panel is destroyed or put away; then the playback is left
        // out, as it runs on the panel itself.
        if (!success || !live || !live->gameObject().activeInHierarchy()) {
            return;
        }
        live->StartCoroutine(live->PlayRewards(live->_model->GetCardRewards(), live->_model->GetCurrencyRewards()));
    });
}

Engine::Task<> QuestProgressPanelPresenter::PlayRewards(RewardList cards, RewardList currencies) {
    // The cards come first, and the panel stays in view until this wait ends. Its batch may move
    // on in the meantime, which is why the state is checked again below.
    co_await Rows::PlayQuestCards(std::move(cards));
    // The playback belongs to the panel: once the batch has put it away, no flight is played.
    if (!gameObject().activeInHierarchy()) {
        co_return;
    }
    // Taken before the hide: the panel's point in the world stays where it was shown.
    const Engine::Vector3 position = transform().position();
    Hide();
    PlayCurrencies(currencies, position);
}

void QuestProgressPanelPresenter::PlayCurrencies(const RewardList& currencies, const Engine::Vector3& position) {
    // The panel's quest points go to the home screen's quest button.
    std::optional<Engine::Vector3> questButton;
    if (Shell::HomeScreenAccess* home = Shell::HomeScreenAccess::Instance()) {
        // Without a home screen the destination stays empty and the flight goes to the quest-point
        // counter instead.
        questButton = home->GetQuestButtonPosition();
    }
    const Engine::Vector2 from{position.x, position.y};
    // The rewards share one starting point, the panel, so the function ignores which reward it is
    // asked about.
    Rows::PlayCurrencyFlights(
        currencies, [from](const Models::DailyQuestRewardModel&) { return from; }, {true, questButton});
}

// The window's model.

void QuestProgressWindowModel::PushData(ProgressPtr data, RewardList rewards) {
    // Copied, not moved, because the same pointer is the key of the rewards on the next line. The
    // vector keeps the order in which the panels appear.
    _data.push_back(data);
    _rewards[data] = std::move(rewards);
}

RewardList QuestProgressWindowModel::GetRewards(const ProgressPtr& data) const {
    const auto found = _rewards.find(data);
    // Data without an entry gives an empty list, which leaves the panel with no rewards to play.
    return found == _rewards.end() ? RewardList{} : found->second;
}

// The fly.

void QuestProgressFlyAnimation::PrepareAnimation(const std::vector<Engine::Vector3>& positions) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // There may be more positions than lights or circles; the index checks skip what has no
        // picture.
        if (Engine::Image* light = i < _lights.size() ? _lights[i].Get() : nullptr) {
            // The previous fly left the light shrunk and faded, so scale and alpha are restored
            // before it is shown at its panel.
            light->transform().setLocalScale({1.0F, 1.0F, 1.0F});
            SetAlpha(*light, 1.0F);
            light->gameObject().SetActive(true);
            light->transform().setPosition(positions[i]);
        }
        if (Engine::Image* circle = i < _circles.size() ? _circles[i].Get() : nullptr) {
            // The circles wait at the panels' places, hidden, until the lights are gone.
            circle->gameObject().SetActive(false);
            circle->transform().setPosition(positions[i]);
        }
    }
    if (Engine::Image* big = _bigCircle.Get()) {
        big->gameObject().SetActive(false);
        big->transform().setLocalScale({1.0F, 1.0F, 1.0F});
        SetAlpha(*big, 1.0F);
        if (Engine::Transform* target = _circleTarget.Get()) {
            big->transform().setPosition(target->position());
        }
    }
    _onFlyStarted.Invoke();
}

std::shared_ptr<Engine::Sequence>
QuestProgressFlyAnimation::PlayAnimation(const std::vector<Engine::Vector3>& positions) {
    // The shortest of the four lists decides how many lights fly: two positions with three of each
    // picture give two. With no position the steps still take their time and the big circle still
    // plays.
    const std::size_t n = std::min({positions.size(), _lights.size(), _circles.size(), _circleTargets.size()});
    auto sequence = Engine::Tweens::NewSequence();
    // The preparation is the first step of the sequence rather than a direct call, so the pictures
    // change when playback begins.
    sequence->AppendCallback([this, positions] { PrepareAnimation(positions); });

    const auto together = [&sequence](const std::vector<std::shared_ptr<Engine::Tween>>& tweens, float duration) {
        auto step = Engine::Tweens::NewSequence();
        // The interval gives the step its full length even when no tween is inserted, so missing
        // pictures don't shift the steps after it. The tweens all start at the step's beginning.
        step->AppendInterval(duration);
        for (const auto& tween : tweens) {
            step->Insert(0.0F, tween);
        }
        sequence->Append(step);
    };
    std::vector<std::shared_ptr<Engine::Tween>> shrink;
    std::vector<std::shared_ptr<Engine::Tween>> fade;
    for (std::size_t i = 0; i < n; ++i) {
        if (Engine::Image* light = _lights[i].Get()) {
            shrink.push_back(Engine::Tweens::ScaleTo(light->transform(), _lightScaleYTo, _lightScaleYDuration));
            fade.push_back(Engine::Tweens::FadeTo(*light, _lightFadeTo, _lightFadeToDuration));
        }
    }
    // Two steps in a row: the lights shrink first and fade afterwards.
    together(shrink, _lightScaleYDuration);
    together(fade, _lightFadeToDuration);
    sequence->AppendCallback([this, n] {
        for (std::size_t i = 0; i < n; ++i) {
            if (Engine::Image* circle = _circles[i].Get()) {
                circle->gameObject().SetActive(true);
            }
        }
    });
    // Each leg moves x and y apart, with their own eases, which bends the path.
    const auto leg = [&](const std::function<Engine::Transform*(std::size_t)>& targetOf, float xDuration,
                         Engine::Ease xEase, float yDuration, Engine::Ease yEase) {
        std::vector<std::shared_ptr<Engine::Tween>> moves;
        for (std::size_t i = 0; i < n; ++i) {
            Engine::Image* circle = _circles[i].Get();
            if (!circle) {
                continue;
            }
            // References are kept instead of pointers, since the tweens outlive this function and
            // a circle may be gone when they run.
            const Engine::Ref<Engine::Transform> moved = &circle->transform();
            const Engine::Ref<Engine::Transform> target = targetOf(i);
            const auto axis = [moved, target](bool x, float duration, Engine::Ease ease) {
                auto from = std::make_shared<float>(0.0F);
                auto tween = Engine::Tweens::To(
                    [moved, x] {
                        const Engine::Transform* live = moved.Get();
                        return live ? (x ? live->position().x : live->position().y) : 0.0F;
                    },
                    [moved, x](float value) {
                        if (Engine::Transform* live = moved.Get()) {
                            // The position is read afresh and one coordinate replaced, so the x
                            // and y tweens of a circle don't undo each other's movement.
                            Engine::Vector3 at = live->position();
                            (x ? at.x : at.y) = value;
                            live->setPosition(at);
                        }
                    },
                    target.Get() ? (x ? target->position().x : target->position().y) : 0.0F, duration);
                tween->SetEase(ease);
                return std::static_pointer_cast<Engine::Tween>(tween);
            };
            moves.push_back(axis(true, xDuration, xEase));
            moves.push_back(axis(false, yDuration, yEase));
        }
        // The slower axis sets the length of the leg: 0.3 for x and 0.5 for y make 0.5, so the
        // next leg doesn't begin while one axis is still moving.
        together(moves, std::max(xDuration, yDuration));
    };
    // In the first leg each circle goes to its own intermediate target, in the second they all
    // meet at the common one.
    leg([this](std::size_t i) { return _circleTargets[i].Get(); }, _circleMove1XDuration, _circleMove1XEase,
        _circleMove1YDuration, _circleMove1YEase);
    leg([this](std::size_t) { return _circleTarget.Get(); }, _circleMove2XDuration, _circleMove2XEase,
        _circleMove2YDuration, _circleMove2YEase);
    sequence->AppendCallback([this, n] {
        // On arrival the small circles give way to the big one, which then grows and fades out at
        // the same place.
        for (std::size_t i = 0; i < n; ++i) {
            if (Engine::Image* circle = _circles[i].Get()) {
                circle->gameObject().SetActive(false);
            }
        }
        if (Engine::Image* big = _bigCircle.Get()) {
            big->gameObject().SetActive(true);
        }
    });
    if (Engine::Image* big = _bigCircle.Get()) {
        together({Engine::Tweens::ScaleTo(big->transform(), _bigCircleScaleTo, _bigCircleScaleDuration),
                  Engine::Tweens::FadeTo(*big, 0.0F, _bigCircleScaleDuration)},
                 _bigCircleScaleDuration);
    } else {
        sequence->AppendInterval(_bigCircleScaleDuration);
    }
    sequence->SetLink(gameObject());
    return sequence;
}

// The window's view.

void QuestProgressWindowView::Awake() {
    _flyAnimation = gameObject().GetComponent<QuestProgressFlyAnimation>();
}

void QuestProgressWindowView::OnDestroy() {
    if (_showSequence) {
        _showSequence->Kill();
    }
}

void QuestProgressWindowView::TryShow() {
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        // The window isn't opened here but queued among the waiting windows; ShowWindow does the
        // opening.
        queue->AddWindow(*this);
    }
}

void QuestProgressWindowView::ShowWindow() {
    _opened = true;
    gameObject().SetActive(true);
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance()) {
        registry->WindowOpened(this, true);
    }
    if (_showSequence) {
        _showSequence->Kill();
    }
    Engine::CanvasGroup* window = _window.Get();
    if (!window) {
        // Without a canvas group there is no fade to wait for, so the shown event comes at once.
        // The presenter starts its batch on it.
        _onShown.Invoke();
        return;
    }
    window->setAlpha(0.0F);
    // Input is blocked from the start of the fade, not from its end, so clicks don't go through
    // the half-visible window.
    window->setBlocksRaycasts(true);
    _showSequence = Engine::Tweens::NewSequence();
    _showSequence->Append(Engine::Tweens::FadeTo(*window, 1.0F, FadeDuration));
    _showSequence->OnComplete([this] { _onShown.Invoke(); });
    _showSequence->SetLink(gameObject());
}

void QuestProgressWindowView::Hide() {
    if (_showSequence) {
        // A fade-in still running would work against the fade-out and could report the window as
        // shown while it closes.
        _showSequence->Kill();
    }
    Engine::CanvasGroup* window = _window.Get();
    if (!window) {
        // Both ways of hiding, and this one without a fade, end in Closed, which does the
        // deregistration and raises the event.
        Closed();
        return;
    }
    _showSequence = Engine::Tweens::NewSequence();
    _showSequence->Append(Engine::Tweens::FadeTo(*window, 0.0F, FadeDuration));
    _showSequence->OnComplete([this] { Closed(); });
    _showSequence->SetLink(gameObject());
}

void QuestProgressWindowView::HideImmediately() {
    if (_showSequence) {
        // The running fade is ended first; a fade-out left alive would call Closed a second time
        // when it completes.
        _showSequence->Kill();
        _showSequence.reset();
    }
    if (Engine::CanvasGroup* window = _window.Get()) {
        window->setAlpha(0.0F);
    }
    Closed();
}

void QuestProgressWindowView::Closed() {
    if (Engine::CanvasGroup* window = _window.Get()) {
        // The group keeps its object active at zero alpha, so it has to stop taking clicks or it
        // would cover the menu unseen.
        window->setBlocksRaycasts(false);
    }
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
        registry && _opened) {
        registry->WindowClosed(this, true);
    }
    _opened = false;
    _onHided.Invoke();
}

QuestProgressPanelPresenter* QuestProgressWindowView::AddPanel() {
    Engine::Transform* holder = _panelsHolder.Get();
    return holder && _panelTemplate ? _panelTemplate(*holder) : nullptr;
}

Engine::Task<> QuestProgressWindowView::ShowContainer() {
    // Raised even when there is no container to fade in.
    OnPanelsAppeared.Invoke();
    Engine::CanvasGroup* container = _container.Get();
    if (!container) {
        co_return;
    }
    container->setAlpha(0.0F);
    std::shared_ptr<Engine::Tween> fade = Engine::Tweens::FadeTo(*container, 1.0F, FadeDuration);
    // The wait holds its own share of the tween, so the check stays valid however long the routine
    // sleeps.
    Engine::WaitUntil done([fade] { return Finished(fade); });
    co_await done;
}

Engine::Task<> QuestProgressWindowView::PlayFly(std::vector<Engine::Vector3> positions) {
    if (!_flyAnimation) {
        co_return;
    }
    std::shared_ptr<Engine::Tween> fly = _flyAnimation->PlayAnimation(positions);
    Engine::WaitUntil done([fly] { return Finished(fly); });
    co_await done;
}

// The window's presenter.

void QuestProgressWindowPresenter::Awake() {
    // A second instance is reported and left without a model and view from here; the first one
    // stays registered.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of QuestProgressWindowPresenter singleton!");
        return;
    }
    _instance = this;
    auto* model = gameObject().GetComponent<QuestProgressWindowModel>();
    auto* view = gameObject().GetComponent<QuestProgressWindowView>();
    if (model && view) {
        Initialize(*model, *view);
    }
}

void QuestProgressWindowPresenter::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    // The view's events are left before the batch is stopped, so none of them can start another
    // one on a presenter that is going away.
    Subscribe(false);
    StopCoroutine(_batch);
}

void QuestProgressWindowPresenter::Subscribe(bool subscribe) {
    // Asking for the state already in force does nothing, so Initialize and OnDestroy may call
    // this without checking, and a handler is never added twice.
    if (!_view || subscribe == _subscribed) {
        return;
    }
    _subscribed = subscribe;
    if (subscribe) {
        _view->OnShown().Subscribe({this, &QuestProgressWindowPresenter::OnShown});
        _view->OnHided().Subscribe({this, &QuestProgressWindowPresenter::OnHided});
        _view->OnCloseButtonClicked().Subscribe({this, &QuestProgressWindowPresenter::OnCloseButtonClicked});
    } else {
        _view->OnShown().Unsubscribe({this, &QuestProgressWindowPresenter::OnShown});
        _view->OnHided().Unsubscribe({this, &QuestProgressWindowPresenter::OnHided});
        _view->OnCloseButtonClicked().Unsubscribe({this, &QuestProgressWindowPresenter::OnCloseButtonClicked});
    }
}

void QuestProgressWindowPresenter::Initialize(IQuestProgressWindowModel& model, IQuestProgressWindowView& view) {
    // Must come before the view is replaced, as the unsubscription goes to the view currently
    // stored.
    Subscribe(false);
    _model = &model;
    _view = &view;
    Subscribe(true);
}

void QuestProgressWindowPresenter::PushData(const MainMenu::QuestProgressData& data) {
    PushData(std::make_shared<const MainMenu::QuestProgressData>(data), data.Rewards);
}

void QuestProgressWindowPresenter::PushData(ProgressPtr data, RewardList rewards) {
    if (_model) {
        _model->PushData(std::move(data), std::move(rewards));
    }
}

void QuestProgressWindowPresenter::ShowView() {
    if (_view) {
        _view->Show();
    }
}

void QuestProgressWindowPresenter::OnShown() {
    // The shown event may arrive while a batch is still playing; that one goes on by itself and
    // takes in the newly pushed data at its next round.
    if (!_batch.IsRunning()) {
        StartBatch(_maxCount);
    }
}

void QuestProgressWindowPresenter::OnCloseButtonClicked() {
    if (_view) {
        _view->HideImmediately();
    }
}

void QuestProgressWindowPresenter::StartBatch(int batchSize) {
    _batch = StartCoroutine(ShowPanels(batchSize));
}

Engine::Task<> QuestProgressWindowPresenter::ShowPanels(int batchSize) {
    // The data is read a frame later, so whatever is pushed in the rest of the starting frame
    // still gets into this batch.
    co_await Engine::WaitForNextFrame();
    std::vector<ProgressPtr>& pending = _model->GetData();
    for (const auto& data : pending) {
        QuestProgressPanelPresenter* panel = _view->AddPanel();
        if (!panel) {
            continue;
        }
        panel->SetData(data, _model->GetRewards(data));
        // Panels are made for all the waiting data at once but kept switched off until their own
        // batch shows them.
        panel->Deactivate();
        _panels.emplace_back(panel);
    }
    // The data now lives in the panels; left in the list, it would get a second set of panels in
    // the next round.
    pending.clear();
    _currentPanels.clear();

    if (_step >= _panels.size()) {
        _step = 0;
        // The handle is emptied before hiding. Without a canvas group Hide reaches OnHided at
        // once, which stops the batch in the handle, and that would be this very routine.
        _batch = {};
        _view->Hide();
        co_return;
    }
    // With 7 panels and a batch size of 3 the rounds take 3, 3 and 1. At least one panel is taken
    // even for a size of zero or less, otherwise the step would never reach the end. The
    // subtraction can't wrap, as the step was checked above.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(batchSize, 1)), _panels.size() - _step);
    _currentPanels.assign(_panels.begin() + static_cast<std::ptrdiff_t>(_step),
                          _panels.begin() + static_cast<std::ptrdiff_t>(_step + count));
    _step += count;
    for (const auto& panel : _currentPanels) {
        if (QuestProgressPanelPresenter* live = panel.Get()) {
            live->Show();
        }
    }
    co_await _view->ShowContainer();

    for (const auto& panel : _currentPanels) {
        if (QuestProgressPanelPresenter* live = panel.Get()) {
            // Claims open with the start of the fill and close again when the batch is hidden.
            live->CanClaimRewards = true;
            live->ShowFill();
        }
    }
    Engine::WaitUntil filled([this] {
        return std::all_of(_currentPanels.begin(), _currentPanels.end(), [](const auto& panel) {
            // A panel destroyed meanwhile counts as finished, so the batch doesn't wait for it
            // forever.
            return !panel.Get() || panel->State == QuestProgressPanelState::Idle;
        });
    });
    co_await filled;
    // The reading time grows with the batch: three panels stay three times as long as one.
    co_await Engine::WaitForSeconds(_showTime * static_cast<float>(_currentPanels.size()));

    std::vector<Engine::Vector3> positions;
    for (const auto& panel : _currentPanels) {
        // Collected before the panels are hidden, because Hide clears IsShown. A panel already put
        // away by its claim sends no light.
        if (QuestProgressPanelPresenter* live = panel.Get(); live && live->IsShown) {
            positions.push_back(live->transform().position());
        }
    }
    for (const auto& panel : _currentPanels) {
        if (QuestProgressPanelPresenter* live = panel.Get()) {
            live->CanClaimRewards = false;
            live->Hide();
        }
    }
    // The panels are still shrinking when the fly begins; the batch waits for the fly, not for
    // them.
    co_await _view->PlayFly(std::move(positions));
    // The next round is a new routine, and its handle replaces that of this one, which ends here.
    // With no panels left, that round closes the window.
    StartBatch(batchSize);
}

void QuestProgressWindowPresenter::OnHided() {
    // Stopped before the lists are cleared, since the batch reads the current panels each time it
    // resumes.
    StopCoroutine(_batch);
    _batch = {};
    HidePanels();
}

void QuestProgressWindowPresenter::HidePanels() {
    _step = 0;
    for (const auto& panel : _currentPanels) {
        if (QuestProgressPanelPresenter* live = panel.Get()) {
            live->CanClaimRewards = false;
            // Hiding also ends the permission to claim and the shown state, so nothing still
            // holding the panel treats it as open before it is destroyed.
            live->Hide();
        }
    }
    _currentPanels.clear();
    for (const auto& panel : _panels) {
        if (QuestProgressPanelPresenter* live = panel.Get()) {
            // This covers the panels of all rounds, including those not shown yet; what hadn't
            // been played when the window closed is dropped.
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _panels.clear();
}

} // namespace VT::MainMenuClasses::QuestProgressWindowClasses

namespace VT::MainMenu {

namespace {

using namespace MainMenuClasses::QuestProgressWindowClasses;

Engine::Text* ProgressLabel(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

Engine::Image* ProgressPicture(Engine::GameObject& parent, const std::string& name, bool active = true) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    auto* image = object.AddComponent<Engine::Image>();
    // Pictures don't take clicks, so they can't get in the way of the button they lie on.
    image->setRaycastTarget(false);
    object.SetActive(active);
    return image;
}

QuestProgressPanelPresenter* Panel(Engine::Transform& holder) {
    Engine::GameObject& object = Engine::CreateUIObject("QuestProgressPanel", &holder);
    // Kept inactive while it is put together: the presenter's Awake looks up the model and the
    // view, which must both be there by then.
    object.SetActive(false);
    object.AddComponent<QuestProgressPanelModel>();
    auto* view = object.AddComponent<QuestProgressPanelView>();
    Engine::GameObject& container = Engine::CreateUIChild(object, "Container");
    view->_container = &container.transform();
    view->_iconImage = ProgressPicture(container, "Icon");
    view->_titleText = ProgressLabel(container, "Title");
    view->_descriptionText = ProgressLabel(container, "Description");
    view->_fillImage = ProgressPicture(container, "Fill");
    view->_fillText = ProgressLabel(container, "FillText");
    auto* glow = Engine::CreateUIChild(container, "Glow").AddComponent<Engine::CanvasGroup>();
    glow->setAlpha(0.0F);
    view->_glowCanvasGroup = glow;
    // Unlike the pictures above, this image keeps its raycast setting and gives the button a
    // surface to be clicked on.
    object.AddComponent<Engine::Image>();
    object.AddComponent<Engine::Button>()->onClick().AddListener([view = Engine::Ref<QuestProgressPanelView>(view)] {
        if (QuestProgressPanelView* live = view.Get()) {
            live->HandleClick();
        }
    });
    auto* presenter = object.AddComponent<QuestProgressPanelPresenter>();
    // Activated before it is handed out, so that the presenter is wired when the batch calls
    // SetData. The batch switches the panel off again right after.
    object.SetActive(true);
    return presenter;
}

} // namespace

QuestProgressWindowPresenter& AddQuestProgressWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& object = Engine::CreateUIObject("QuestProgressWindow", &menuCanvas.transform());
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // The object itself becomes active at the end, so the window is kept out of sight and out of
    // the way of clicks by its group until ShowWindow.
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    Engine::GameObject& content = Engine::CreateUIChild(object, "Container");
    auto* container = content.AddComponent<Engine::CanvasGroup>();
    container->setAlpha(0.0F);
    Engine::GameObject& holder = Engine::CreateUIChild(content, "Panels");

    auto* fly = object.AddComponent<QuestProgressFlyAnimation>();
    Engine::GameObject& target = Engine::CreateUIChild(object, "CircleTarget");
    Engine::RectOf(target).setAnchoredPosition({0.0F, 400.0F});
    fly->_circleTarget = &target.transform();
    fly->_bigCircle = ProgressPicture(object, "BigCircle", false);
    for (int i = 0; i < 3; ++i) {
        const std::string index = std::to_string(i);
        fly->_lights.emplace_back(ProgressPicture(object, "Light" + index, false));
        fly->_circles.emplace_back(ProgressPicture(object, "Circle" + index, false));
        Engine::GameObject& between = Engine::CreateUIChild(object, "CircleTarget" + index);
        // The intermediate targets lie side by side below the common one at height 400: x is -300,
        // 0 and 300 for the three indices, each at height 200.
        Engine::RectOf(between).setAnchoredPosition({-300.0F + 300.0F * static_cast<float>(i), 200.0F});
        fly->_circleTargets.emplace_back(&between.transform());
    }
    object.AddComponent<QuestProgressWindowModel>();
    auto* view = object.AddComponent<QuestProgressWindowView>();
    view->_window = group;
    view->_container = container;
    view->_panelsHolder = &holder.transform();
    // The view makes panels through this function, so AddPanel needs to know nothing about how one
    // is built.
    view->_panelTemplate = Panel;
    Engine::GameObject& close = Engine::CreateUIChild(object, "CloseButton");
    close.AddComponent<Engine::Image>();
    close.AddComponent<Engine::Button>()->onClick().AddListener([view = Engine::Ref<QuestProgressWindowView>(view)] {
        if (QuestProgressWindowView* live = view.Get()) {
            live->HandleCloseButton();
        }
    });
    auto* presenter = object.AddComponent<QuestProgressWindowPresenter>();
    // Registered while the object is still inactive, so the presenter can already be found when
    // its Awake runs.
    QuestWindowInstances::ProgressPresenter.Set(presenter);
    object.SetActive(true);
    return *presenter;
}

} // namespace VT::MainMenu
