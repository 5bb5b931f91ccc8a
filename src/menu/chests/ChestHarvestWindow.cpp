#include "menu/chests/ChestHarvestWindow.h"

#include "app/Telemetry.h"
#include "app/TweenController.h"
#include "app/settings/GlobalGraphicsSettings.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/chests/RewardItems.h"
#include "menu/chests/TutorialStepAnalytics.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "profile/model/CardModels.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ChestOperations.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

bool ConnectionFine() {
    EnvironmentSingleton* environment = EnvironmentSingleton::InstanceObservation().Value();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    return telemetry && telemetry->IsConnectionFine();
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::shared_ptr<Requests::SetOpeningChestId> Record(const std::string& guid, DataContainers::ChestType type) {
    auto request = std::make_shared<Requests::SetOpeningChestId>();
    request->NewChestGUID = guid;
    request->NewChestType = type;
    return request;
}

// Tells the opening window which state the tome entered.
class TomeStateReport final : public Engine::StateMachineBehaviour {
public:
    explicit TomeStateReport(std::string state) : _state(std::move(state)) {}
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        if (auto* window = animator.GetComponentInParent<ChestHarvestWindow>(true)) {
            window->SetCurrentState(_state);
        }
    }

private:
    std::string _state;
};

// The tome's own move aside for a large result grid, and back to its place when it closes.
class TomeMoveAside final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        if (auto* tome = animator.GetComponentInParent<TomeController>(true)) {
            tome->StartCoroutine(tome->MoveTome());
        }
    }
};

// While the tome turns its page a tap does not skip the page coming up: it would skip a show not yet seen.
class TomeTurnsPage final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        Set(animator, false);
    }
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        Set(animator, true);
    }

private:
    static void Set(Engine::Animator& animator, bool canTap) {
        if (auto* window = animator.GetComponentInParent<ChestHarvestWindow>(true)) {
            window->CanTap = canTap;
        }
    }
};

class TomeBackInPlace final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        if (auto* tome = animator.GetComponentInParent<TomeController>(true)) {
            tome->ResetTome();
        }
    }
};

} // namespace

std::shared_ptr<const Engine::AnimatorController> TomeAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        using Engine::AnimatorConditionMode;
        auto made = std::make_shared<Engine::AnimatorController>("Tome");
        for (const char* trigger : {"Stop", "Open", "SkipOpen", "Skip", "ChangePage", "HideLeftCardCount", "Moving"}) {
            made->AddParameter(trigger, Engine::AnimatorControllerParameterType::Trigger);
        }
        Engine::AnimatorControllerLayer& layer = made->AddLayer("Base");
        layer.defaultState = "Closed";
        auto state = [&layer](const char* name, float length, bool loop) -> Engine::AnimatorState& {
            return layer.AddState(name, length, loop).AddBehaviour<TomeStateReport>(std::string(name));
        };
        // The tome's cover lights up as it opens, stays lit while open and is dark when closed.
        auto glowing = [&layer](const char* name, float from, float to, bool loop) -> Engine::AnimatorState& {
            auto clip = std::make_shared<Engine::AnimationClip>(name);
            clip->SetCurve<Shell::TomeAppearPropertiesController>("", "MainTexEmi",
                                                                  Engine::AnimationCurve::Linear(0, from, 1, to));
            return layer.AddState(name, clip, loop).AddBehaviour<TomeStateReport>(std::string(name));
        };
        Engine::AnimatorState& closed = glowing("Closed", 0.0F, 0.0F, true);
        closed.AddBehaviour<TomeBackInPlace>();
        closed.AddTransition("Open").AddCondition(AnimatorConditionMode::If, 0, "Open");
        Engine::AnimatorState& open = glowing("Open", 0.0F, TomeOpenGlow, false);
        open.AddTransition("OpenedIdle").ExitTime(1.0F);
        open.AddTransition("OpenedIdle").AddCondition(AnimatorConditionMode::If, 0, "SkipOpen");
        Engine::AnimatorState& idle = glowing("OpenedIdle", TomeOpenGlow, TomeOpenGlow, true);
        idle.AddTransition("ChangePage").AddCondition(AnimatorConditionMode::If, 0, "ChangePage");
        idle.AddTransition("Moving").AddCondition(AnimatorConditionMode::If, 0, "Moving");
        Engine::AnimatorState& page = state("ChangePage", 0.4F, false);
        page.AddBehaviour<TomeTurnsPage>();
        page.AddTransition("OpenedIdle").ExitTime(1.0F);
        page.AddTransition("OpenedIdle").AddCondition(AnimatorConditionMode::If, 0, "Skip");
        page.AddTransition("Moving").AddCondition(AnimatorConditionMode::If, 0, "Moving");
        state("Moving", 0.75F, false).AddBehaviour<TomeMoveAside>();
        layer.AddAnyStateTransition("Closed").AddCondition(AnimatorConditionMode::If, 0, "Stop");
        return made;
    }();
    return controller;
}

void TomeController::TomesData::SetVisible(bool visible) {
    for (const auto& object : Object) {
        if (Engine::GameObject* shown = object.Get()) {
            shown->SetActive(visible);
        }
    }
}

void TomeController::Awake() {
    _tweenController = gameObject().GetComponent<TweenController>();
}

void TomeController::SetTome(const DataContainers::ChestServerData* record) {
    if (Engine::GameObject* mesh = _tomeMesh.Get()) {
        mesh->SetActive(true);
    }
    for (TomesData& look : _tomesDataArray) {
        look.SetVisible(false);
    }
    _shownLook.clear();
    if (_tomesDataArray.empty()) {
        return;
    }
    auto found = std::find_if(_tomesDataArray.begin(), _tomesDataArray.end(),
                              [record](const TomesData& look) { return record && look.Id == record->GUID; });
    if (found == _tomesDataArray.end()) {
        TomesData& first = _tomesDataArray.front();
        first.SetVisible(true);
        _shownLook = first.Id;
        KLogger::LogError("GAME_LOG: Cannot find tome object. Temporally using " + first.Id);
        // Untinted, not in the colour of the chest before.
        ApplyTint({1.0F, 1.0F, 1.0F, 1.0F});
        return;
    }
    found->SetVisible(true);
    _shownLook = found->Id;
    ApplyTint(found->TomeColor);
}

void TomeController::ApplyTint(const Engine::Color& tint) {
    _tint = tint;
    for (const auto& particles : _particles) {
        if (Engine::ParticleSystem* shown = particles.Get()) {
            shown->main().startColor = tint;
        }
    }
    for (const auto& sprite : _sprites) {
        if (Engine::Image* shown = sprite.Get()) {
            shown->setColor(tint);
        }
    }
    if (_pagesMaterial) {
        _pagesMaterial->setColor(tint);
    }
}

void TomeController::Play(const std::string& id) {
    _triggers.push_back(id);
    Engine::Animator* animator = _animator.Get();
    if (animator && animator->isInitialized()) {
        animator->SetTrigger(id);
    }
}

void TomeController::Hide() {
    if (Engine::GameObject* mesh = _tomeMesh.Get()) {
        mesh->SetActive(false);
    }
}

void TomeController::ResetTome() {
    for (const char* id : {"MoveTome", "ScaleTome"}) {
        _played.push_back(std::string("Reset ") + id);
        if (!_tweenController) {
            continue;
        }
        if (HoldsTween(_tweenController, id)) {
            _tweenController->Init(id);
        }
    }
}

Engine::Task<> TomeController::MoveTome() {
    std::vector<std::shared_ptr<Engine::Tween>> moves;
    for (const char* id : {"MoveTome", "ScaleTome"}) {
        _played.push_back(id);
        if (HoldsTween(_tweenController, id)) {
            moves.push_back(_tweenController->Play(id));
        }
    }
    for (const auto& move : moves) {
        if (move) {
            co_await move->WaitForCompletion();
        }
    }
}

void ContentWindowAnimator::SetShown(bool shown) {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(shown);
    }
}

void ChestHarvestWindowAnimations::Awake() {
    _tweenController = gameObject().GetComponent<TweenController>();
}

std::shared_ptr<Engine::Tween> ChestHarvestWindowAnimations::Tween(const std::string& id) {
    _played.push_back(id);
    return HoldsTween(_tweenController, id) ? _tweenController->Play(id) : nullptr;
}

void ChestHarvestWindowAnimations::Invoke(const std::string& id) {
    _played.push_back(id);
    if (HoldsTween(_tweenController, id)) {
        _tweenController->Invoke(id);
    }
}

void ChestHarvestWindowAnimations::Reset(const std::string& id) {
    if (HoldsTween(_tweenController, id)) {
        _tweenController->Kill(id);
    }
}

Engine::Task<> ChestHarvestWindowAnimations::ShowWindow() {
    _legendaryCardPlayed = false;
    // A fresh picture of the menu behind, blurred.
    if (Shell::TakeBlur* take = _takeBlur.Get()) {
        take->GetBlurredTexture(0);
    }
    if (Engine::GameObject* blur = _blurBackground.Get()) {
        blur->SetActive(true);
    }
    Invoke("WindowInit");
    Invoke("Deactive");
    auto appear = Tween("WindowAppear");
    co_await Engine::WaitForSeconds(_showTime);
    if (appear) {
        co_await appear->WaitForCompletion();
    }
    Invoke("Active");
    StartBeams();
}

void ChestHarvestWindowAnimations::StartBeams() {
    StopBeams();
    _beams = true;
    _beamSequence = Engine::Tweens::NewSequence();
    if (_boxBeamMaterial) {
        _beamSequence->Join(
            Engine::Tweens::MaterialFloatTo(_boxBeamMaterial, "_Transparency", _boxBeamTo, _beamDuration));
    }
    if (_planeBeamMaterial) {
        _beamSequence->Join(
            Engine::Tweens::MaterialFloatTo(_planeBeamMaterial, "_Transparency", _planeBeamTo, _beamDuration));
    }
    _beamSequence->SetLoops(-1, Engine::LoopType::Yoyo);
}

void ChestHarvestWindowAnimations::StopBeams() {
    if (_beamSequence && _beamSequence->IsActive()) {
        _beamSequence->Kill();
    }
    _beamSequence.reset();
    if (_boxBeamMaterial) {
        _boxBeamMaterial->SetFloat("_Transparency", _boxBeamFrom);
    }
    if (_planeBeamMaterial) {
        _planeBeamMaterial->SetFloat("_Transparency", _planeBeamFrom);
    }
    _beams = false;
}

Engine::Task<> ChestHarvestWindowAnimations::CloseWindow() {
    Invoke("Deactive");
    auto hide = Tween("WindowHide");
    co_await Engine::WaitForSeconds(_closeTime);
    if (hide) {
        co_await hide->WaitForCompletion();
    }
    KillVignette();
    Invoke("WindowDeactive");
    Invoke("HideLegendaryCardVignette");
    if (Engine::GameObject* blur = _blurBackground.Get()) {
        blur->SetActive(false);
    }
    StopBeams();
}

void ChestHarvestWindowAnimations::KillVignette() {
    _vignette = false;
    if (_vignetteSequence && _vignetteSequence->IsActive()) {
        _vignetteSequence->Kill();
    }
    _vignetteSequence.reset();
    if (_vignetteLoop && _vignetteLoop->IsActive()) {
        _vignetteLoop->Kill();
    }
    _vignetteLoop.reset();
}

void ChestHarvestWindowAnimations::PlayLegendaryCardVignette() {
    _legendaryCardPlayed = true;
    KillVignette();
    _vignette = true;
    Invoke("ShowLegendaryCardVignette");
    Reset("AppearLegendaryCardVignette");
    _vignetteSequence = Engine::Tweens::NewSequence();
    if (auto appear = Tween("AppearLegendaryCardVignette")) {
        _vignetteSequence->Append(appear);
    }
    // Then the vignette breathes until the result comes up or the window closes.
    _vignetteSequence->AppendCallback([this] {
        _vignetteLoop = Tween("LegendaryCardVignette");
        if (_vignetteLoop) {
            _vignetteLoop->SetLoops(-1, Engine::LoopType::Yoyo);
        }
    });
}

void ChestHarvestWindowAnimations::StopLegendaryCardVignette() {
    if (!_legendaryCardPlayed) {
        return;
    }
    KillVignette();
    Reset("DisappearLegendaryCardVignette");
    Tween("DisappearLegendaryCardVignette");
}

void ChestHarvestWindow::Awake() {
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("ChestHarvestWindow singleton duplication in " + gameObject().name());
    } else {
        *_instance = this;
    }
    _tomeController = gameObject().GetComponent<TomeController>();
    _animations = gameObject().GetComponent<ChestHarvestWindowAnimations>();
}

void ChestHarvestWindow::Start() {
    _chestObservation.SubscribeOnChanged({this, &ChestHarvestWindow::ChestChanged});
    const auto chest = _chestObservation.Value();
    ChestChanged(chest, chest);
    StartCoroutine(FollowPushSocket());
}

void ChestHarvestWindow::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (_pushClient && _pushOwner.Get()) {
        _pushClient->OnConnectionOpened -= {this, &ChestHarvestWindow::PushConnectionOpened};
    }
    _chestObservation.UnsubscribeOnChanged({this, &ChestHarvestWindow::ChestChanged});
    // A shown opening closes with the window, so what it set for its pages is put back.
    ChestChanged(_chestObservation.Value(), nullptr);
}

Engine::Task<> ChestHarvestWindow::FollowPushSocket() {
    Engine::WaitUntil profile([] { return Profile::Current() != nullptr; });
    co_await profile;
    WebSocketHandler* handler = WebSocketHandler::Instance();
    if (handler && handler->Client()) {
        _pushClient = handler->Client();
        _pushOwner = handler;
        _pushClient->OnConnectionOpened += {this, &ChestHarvestWindow::PushConnectionOpened};
    }
}

void ChestHarvestWindow::PushConnectionOpened() {
    // The opening starts over from its first page.
    if (const auto& chest = _chestObservation.Value()) {
        ChestChanged(chest, chest);
    }
}

void ChestHarvestWindow::Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type) {
    if (!chest) {
        return;
    }
    if (ConnectionFine()) {
        Harvest(std::move(chest), type, true);
        return;
    }
    // Offline the chest is only recorded; the recovery opens it once the connection returns.
    Record(chest->GUID, type)->Execute();
}

void ChestHarvestWindow::Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type,
                                 bool setOpeningChest) {
    auto profile = Profile::Current();
    if (!profile || !chest) {
        return;
    }
    // The chest on screen is recorded in the same frame it came up, but its record reaches the profile a
    // frame later: it counts as the recorded one, or a second opening in that frame would replace it.
    const auto& shown = _chestObservation.Value();
    std::string recorded = shown ? shown->GUID : profile->OpeningChest().GUID;
    // The chest whose rewards were just taken stays recorded until its harvest is applied; a chest opened
    // meanwhile comes on screen after it rather than waiting in the queue for an offer already past.
    if (!shown && !_takenChestGuid.empty()) {
        if (chest->GUID == _takenChestGuid) {
            return;
        }
        if (recorded == _takenChestGuid) {
            recorded.clear();
        }
    }
    if (!recorded.empty() && recorded != chest->GUID) {
        if (setOpeningChest && !profile->IsOpeningChest(chest->GUID)) {
            // Opened after the one recorded.
            Record(chest->GUID, type)->Execute();
        }
        return;
    }
    _setOpeningChest = setOpeningChest;
    _chestType = type;
    _isOpen = true;
    _chestObservation.Value(std::move(chest));
}

void ChestHarvestWindow::HarvestOpening() {
    auto profile = Profile::Current();
    if (!profile || !ConnectionFine()) {
        return;
    }
    const Models::OpeningChestModel& opening = profile->OpeningChest();
    if (auto chest = profile->GetChest(opening.GUID)) {
        Harvest(std::move(chest), opening.Type, false);
    }
}

void ChestHarvestWindow::ChestChanged(std::shared_ptr<Models::ChestModel> oldChest,
                                      std::shared_ptr<Models::ChestModel> newChest) {
    // A play of the pages being replaced would go on waiting on a page that goes, and could then clear the
    // state of the next opening's play.
    if (_playTask.IsRunning()) {
        StopCoroutine(_playTask);
    }
    _playTask = {};
    if (oldChest) {
        // Its first part at once: a window going with its opening still puts back what the pages set.
        BeginClose();
        StartCoroutine(CloseSequence());
    }
    if (!newChest) {
        return;
    }
    _rewardQueue.clear();
    _takenChestGuid.clear();
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    _chestServerData = RegistryData::GetDataById<DataContainers::ChestServerData>(newChest->Id);
    BuildPages(*newChest);
    if (_setOpeningChest) {
        auto record = Record(newChest->GUID, _chestType);
        auto profile = Profile::Current();
        if (profile && profile->HardTutorialIsActive() && _tutorialSystemAccess) {
            _tutorialSystemAccess->AddRequest(record);
        } else {
            record->Execute();
        }
    }
    _isPlaying = false;
    _currentState.clear();
    StartCoroutine(OpenSequence());
    SetLeftCardCount(static_cast<std::int32_t>(_rewardQueue.size()) - 1);
}

void ChestHarvestWindow::BuildPages(const Models::ChestModel& chest) {
    Engine::Transform* holder = _rewardHolder.Get() ? _rewardHolder.Get() : &transform();
    auto make = [holder](const std::string& path) { return Engine::Object::Instantiate(path, holder, false); };
    auto currency = [&](const std::string& path, std::int32_t amount) {
        Engine::GameObject* page = make(path);
        if (auto* item = page ? page->GetComponent<CurrencyRewardItem>() : nullptr) {
            item->Initialize(amount);
            _rewardQueue.emplace_back(item);
        }
    };
    if (chest.HardCurrencyAmount >= 1) {
        currency(_gemPageTemplate, chest.HardCurrencyAmount);
    }
    if (chest.SoftCurrencyAmount >= 1) {
        currency(_goldPageTemplate, chest.SoftCurrencyAmount);
    }
    for (const auto& card : chest.Cards()) {
        if (!card) {
            continue;
        }
        auto record = RegistryData::GetDataById<DataContainers::CardServerData>(card->Id);
        if (!record) {
            // Its page stays empty, as its result entry does, and the opening goes on.
            KLogger::LogWarning("GAME_LOG: Chest card without a record: " + card->Id);
        }
        Engine::GameObject* page = make(_cardPageTemplate);
        if (auto* item = page ? page->GetComponent<CardsRewardItem>() : nullptr) {
            item->Initialize(card->Count, record, false);
            if (_animations) {
                item->OnLegendaryCardAppeared +=
                    {_animations, &ChestHarvestWindowAnimations::PlayLegendaryCardVignette};
            }
            _rewardQueue.emplace_back(item);
        }
    }
    Engine::GameObject* result = make(_resultPageTemplate);
    if (auto* item = result ? result->GetComponent<ResultRewardItem>() : nullptr) {
        item->Initialize(chest, _tomeController);
        if (_animations) {
            item->OnResultsWindowAppeared += {_animations, &ChestHarvestWindowAnimations::StopLegendaryCardVignette};
        }
        _rewardQueue.emplace_back(item);
    }
}

Engine::Task<> ChestHarvestWindow::OpenSequence() {
    if (_tomeController) {
        _tomeController->Play("Stop");
    }
    Engine::WaitUntil closed([this] { return !_isWindowClosing; });
    co_await closed;
    if (_tomeController) {
        _tomeController->SetTome(_chestServerData.get());
    }
    _onTomeSpawnEvent.Invoke();
    _onTomeIdlePlayEvent.Invoke();
    if (_animations) {
        co_await _animations->ShowWindow();
    }
    if (_tomeController) {
        _tomeController->Play("Open");
    }
    Block();
    _isWindowShowingFinished = true;
}

void ChestHarvestWindow::BeginClose() {
    _isWindowClosing = true;
    _chestServerData.reset();
    if (Engine::Transform* holder = _rewardHolder.Get()) {
        for (int i = holder->childCount() - 1; i >= 0; --i) {
            Engine::Object::Destroy(&holder->GetChild(i)->gameObject());
        }
    }
    _currentRewardItem = nullptr;
    if (BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance()) {
        flight->Skip = false;
    }
    _onTomeIdleStopEvent.Invoke();
}

Engine::Task<> ChestHarvestWindow::CloseSequence() {
    if (_animations) {
        co_await _animations->CloseWindow();
    }
    _isWindowClosing = false;
    _isWindowShowingFinished = false;
    if (_tomeController) {
        _tomeController->Hide();
    }
    OnWindowClosed.Invoke();
    _onWindowClosed.Invoke();
    // A chest put on screen while this one closed keeps the window open.
    _isOpen = _chestObservation.Value() != nullptr;
    Engine::GameObject* content = _content.Get();
    if (content && !_chestObservation.Value()) {
        content->SetActive(false);
    }
}

void ChestHarvestWindow::OnClick() {
    if (_isWindowClosing || !_isWindowShowingFinished || Blocked || TapsHeld) {
        return;
    }
    if (!_isPlaying) {
        if (_currentState == "Open" && _tomeController) {
            _tomeController->Play("SkipOpen");
        }
        _playTask = StartCoroutine(Play());
    } else if (CanTap) {
        SkipCurrent();
    }
}

void ChestHarvestWindow::SkipCurrent() {
    _isPlaying = false;
    if (BaseRewardItem* page = _currentRewardItem.Get()) {
        page->Skip();
    }
    if (_currentState != "OpenedIdle" && _tomeController) {
        _tomeController->Play("Skip");
    }
    if (_playTask.IsRunning()) {
        StopCoroutine(_playTask);
    }
}

Engine::Task<> ChestHarvestWindow::Play() {
    if (!_rewardQueue.empty()) {
        Block();
        if (BaseRewardItem* current = _currentRewardItem.Get()) {
            current->Hide();
        }
        _currentRewardItem = _rewardQueue.front();
        _rewardQueue.pop_front();
        if (LeftCardCount() >= 2) {
            SetLeftCardCount(LeftCardCount() - 1);
        } else {
            HideLeftCardCount();
        }
        if (_tomeController) {
            _tomeController->Play("ChangePage");
        }
        if (!_rewardQueue.empty()) {
            _onTomeOpenEvent.Invoke();
        } else {
            _onTomeOpenReviewEvent.Invoke();
        }
        _isPlaying = true;
        BaseRewardItem* page = _currentRewardItem.Get();
        if (page) {
            const auto& chest = _chestObservation.Value();
            OnRewardItemShowed.Invoke(chest ? chest->Id : std::string(), *page);
            co_await page->Show();
        }
        _isPlaying = false;
    } else {
        TakeRewards();
    }
    if (GlobalGraphicsSettings::IsWeakDevice()) {
        FullSkip();
    }
}

void ChestHarvestWindow::TakeRewards() {
    std::shared_ptr<Models::ChestModel> chest = _chestObservation.Value();
    if (!chest) {
        return;
    }
    if (OnChestHarvestAnimationComplete) {
        OnChestHarvestAnimationComplete(chest);
    }
    if (_lootboxManagerModel) {
        _lootboxManagerModel->LootboxHarvest(chest, _chestType);
    }
    const TimeSpan boost = chest->FullChestUnlockDuration() - (chest->UnlockedAt - chest->AcquiredAt);
    bool slotChest = false;
    auto profile = Profile::Current();
    if (profile) {
        for (const auto& slot : profile->Chests().Value()) {
            slotChest = slotChest || (slot && SameIgnoringCase(slot->GUID, chest->GUID));
        }
    }
    const bool boosted = boost > TimeSpan::Zero();
    if (boosted && slotChest) {
        _onBoostedTome.Invoke();
    }
    if (profile && profile->HardTutorialIsActive()) {
        DataContainers::TutorialStepAnalyticsData step;
        step.Branch = boosted ? "early_open" : "open";
        step.StepKey = "6";
        step.TutorialType = "interface";
        ITutorialStepAnalytics::Instance().UITutorialSendAnalytics(step);
    }
    const bool amulet = SameIgnoringCase(chest->Id, "400002");
    _takenChestGuid = chest->GUID;
    _chestObservation.Value(nullptr);
    if (amulet) {
        _onHarvestAmuletTome.Invoke();
    }
    _onHarvested.Invoke();
}

void ChestHarvestWindow::FullSkip() {
    if (_isWindowClosing || !_isWindowShowingFinished || Blocked || TapsHeld || _rewardQueue.empty()) {
        return;
    }
    if (_isPlaying) {
        SkipCurrent();
    } else if (_currentState == "Open" && _tomeController) {
        _tomeController->Play("SkipOpen");
    }
    if (BaseRewardItem* current = _currentRewardItem.Get()) {
        current->Hide();
    }
    while (_rewardQueue.size() > 1) {
        _currentRewardItem = _rewardQueue.front();
        _rewardQueue.pop_front();
        if (BaseRewardItem* page = _currentRewardItem.Get()) {
            page->Skip();
        }
    }
    _playTask = StartCoroutine(Play());
}

void ChestHarvestWindow::Block() {
    Blocked = true;
    if (_blockTask.IsRunning()) {
        StopCoroutine(_blockTask);
    }
    _blockTask = StartCoroutine(BlockTaps());
}

Engine::Task<> ChestHarvestWindow::BlockTaps() {
    co_await Engine::WaitForSeconds(_blockSkipTime);
    Blocked = false;
}

std::int32_t ChestHarvestWindow::LeftCardCount() const {
    return _leftCardCountValue;
}

void ChestHarvestWindow::SetLeftCardCount(std::int32_t count) {
    _leftCardCountValue = count;
    if (Engine::Text* label = _leftCardCount.Get()) {
        label->setText(std::to_string(count));
        label->gameObject().SetActive(true);
    }
}

void ChestHarvestWindow::HideLeftCardCount() {
    if (_tomeController) {
        _tomeController->Play("HideLeftCardCount");
    }
    if (Engine::Text* label = _leftCardCount.Get()) {
        label->gameObject().SetActive(false);
    }
}

} // namespace VT::MainMenu::Lootbox
