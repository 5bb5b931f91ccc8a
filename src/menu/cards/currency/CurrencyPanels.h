#pragma once

// The menu's currency counters: the permanent mirror of the player's gold and gems, and the temporary
// counters shown over a window while flying currency lands on them.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {
namespace DataContainers {
enum class PriceType : std::int32_t;
} // namespace DataContainers
class ProfileModel;
template <class T> class ReadOnlyObservable;
} // namespace VT

namespace VT::MainMenu {

class BuyCurrencyAnimation;

// Mirrors the current profile's gold and gems; both events fire on every set, changed or not.
class CoinsPanel : public Engine::MonoBehaviour {
public:
    static CoinsPanel* Instance() { return _instance->Get(); }

    Engine::Event<void(std::int32_t)> OnMonetCountChanged;
    Engine::Event<void(std::int32_t)> OnGemsCountChanged;

    std::int32_t Monet() const { return _monet; }
    std::int32_t Gems() const { return _gems; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> FollowProfile();
    void SetMonet(std::int32_t count);
    void SetGems(std::int32_t count);

    static inline Engine::PerWorld<Engine::Ref<CoinsPanel>> _instance;
    std::shared_ptr<ProfileModel> _profile;
    Engine::Delegate<void(std::int32_t, std::int32_t)> _monetChanged;
    Engine::Delegate<void(std::int32_t, std::int32_t)> _gemsChanged;
    std::int32_t _monet = 0;
    std::int32_t _gems = 0;
};

// Writes the mirrored counts into its labels; either label may be absent.
class CoinsPanelView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _monetText;
    Engine::Ref<Engine::Text> _gemsText;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void MonetChanged(std::int32_t count);
    void GemsChanged(std::int32_t count);

    Engine::Ref<CoinsPanel> _panel;
};

// A counter shown at a given value that ticks up with each landing of flying currency, punching its icon,
// and vanishes once landings have stopped coming for a while.
class FakeCurrencyPanelView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::RectTransform> _iconTransform;
    float _hideAfterXSecondsOfNoMessages = 1.0F;
    float _duration = 0.2F;
    Engine::Vector3 _punch{1, 1, 1};
    Engine::Vector3 _originalIconScale{1, 1, 1};
    std::int32_t _vibrato = 10;
    float _elasticity = 1.0F;
    // The count is its argument.
    std::string TextFormat = "{0}";

    virtual void OnAnimationElementFlyEnded(std::int32_t currentCount, std::int32_t id);
    virtual void Show();
    virtual void ForceWait() { _forceWait = true; }
    virtual void ForceWaitOff();
    virtual void SetText(std::int32_t count);

    // The registered gold or gem counter for that currency; none for any other currency or while unregistered.
    static FakeCurrencyPanelView* For(DataContainers::PriceType currency);

    // Writes the amount unless already showing, then shows.
    void ShowFrom(std::int32_t amount);
    void Hide(bool immediately);
    bool IsShowing() const;
    void StartTimer();
    bool IsElementsStopedComing() const;
    // Where flying currency lands.
    Engine::Vector3 GetIconPosition() const;
    Engine::Text* Text() const { return _text.Get(); }
    Engine::CanvasGroup* Group() const { return _canvasGroup.Get(); }

protected:
    void Start() override;
    void Update() override;
    // Leaves the landing event: the flight may outlive the counter.
    void OnDestroy() override;
    virtual void SpecificInitialization() = 0;
    // Follows the landing event of the flight's currency on that instance, when it is registered.
    void FollowLandings(BuyCurrencyAnimation* animation, int currency);

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<BuyCurrencyAnimation> _landingsSource;
    int _landingsCurrency = 0;
    float _lastMessageTime = 0.0F;
    std::int32_t _lastTickCount = 0;
    bool _forceWait = false;
};

class FakeCoinsPanelView : public FakeCurrencyPanelView {
public:
    static FakeCoinsPanelView* Instance() { return _instance->Get(); }
    void Show() override;
    void Show(std::int32_t monet) { ShowFrom(monet); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void SpecificInitialization() override;

private:
    static inline Engine::PerWorld<Engine::Ref<FakeCoinsPanelView>> _instance;
};

class FakeGemsPanelView : public FakeCurrencyPanelView {
public:
    static FakeGemsPanelView* Instance() { return _instance->Get(); }
    void Show() override;
    void Show(std::int32_t gems) { ShowFrom(gems); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void SpecificInitialization() override;

private:
    static inline Engine::PerWorld<Engine::Ref<FakeGemsPanelView>> _instance;
};

// Counts quest points up to TargetAmount, with a bar that fills towards it.
class FakeTokensPanelView : public FakeCurrencyPanelView {
public:
    Engine::Ref<Engine::Image> _progressFillImage;
    std::shared_ptr<Engine::Sprite> _normalFillSprite;
    std::shared_ptr<Engine::Sprite> _fullFillSprite;
    std::int32_t TargetAmount = 0;

    void OnAnimationElementFlyEnded(std::int32_t currentCount, std::int32_t id) override;
    void Show() override;
    void SetText(std::int32_t count) override;
    virtual void Show(std::int32_t amount);
    void UpdateProgress(std::int32_t currentAmount, bool animate);

protected:
    void SpecificInitialization() override;

private:
    void SetFillImage();
};

// The daily quests window's quest-point counter: drawn just after that window, hidden when it closes.
class TokensPanelView : public FakeTokensPanelView {
public:
    static TokensPanelView* Instance() { return _instance->Get(); }
    // The daily quests window and its opened state, when the menu has them.
    Engine::Ref<Engine::Transform> _questsWindow;
    ReadOnlyObservable<bool>* _questsWindowOpened = nullptr;

    using FakeTokensPanelView::Show;
    void Show(std::int32_t amount) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void QuestsWindowOpenedChanged(bool oldValue, bool opened);

    static inline Engine::PerWorld<Engine::Ref<TokensPanelView>> _instance;
    bool _followsQuestsWindow = false;
};

// The battle scene's gold counter, fed by the battle's flying currency from its own Monet.
class FakeEndBattleCoinsPanelView : public FakeCurrencyPanelView {
public:
    static FakeEndBattleCoinsPanelView* Instance() { return _instance->Get(); }
    std::int32_t Monet = 0;
    void Show() override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void SpecificInitialization() override;

private:
    static inline Engine::PerWorld<Engine::Ref<FakeEndBattleCoinsPanelView>> _instance;
};

} // namespace VT::MainMenu
