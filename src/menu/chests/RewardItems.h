#pragma once

// The pages the chest opening window turns: a gem page, a gold page, one page per card entry and the result
// page with every reward together. Pages never change the profile: they measure what the chest gives
// against the profile before the harvest.

#include "data/profile/DailyOfferData.h"
#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/cards/currency/NewCardsWindow.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
class Tween;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT {
using TweenControllerClasses::TweenController;
namespace DataContainers {
class CardViewResources;
}
namespace Models {
class ChestModel;
}
namespace MainMenuClasses::View::BaseItemClasses {
class CardFillingAnimation;
class ItemDataView;
} // namespace MainMenuClasses::View::BaseItemClasses
} // namespace VT

namespace VT::MainMenu::Lootbox {

class TomeController;

// Whether the controller holds a preset for the id.
bool HoldsTween(const TweenController* controller, const std::string& id);
// Plays a named tween when the controller has it, and keeps the id in `played` either way (the scene may
// leave an id without a preset).
void PlayTween(TweenController* controller, std::vector<std::string>& played, const std::string& id);

class BaseRewardItem : public Engine::MonoBehaviour {
public:
    // Runs the page's show to its end.
    Engine::Task<> Show();
    // Jumps the page to its end state: what its show had still to do is dropped.
    virtual void Skip();
    void Hide();
    // The tween ids played, in order.
    const std::vector<std::string>& PlayedTweens() const { return _played; }
    bool IsHidden() const { return _hidden; }

protected:
    void Awake() override;
    virtual Engine::Task<> ShowRoutine() { co_return; }
    void Tween(const std::string& id);
    // Puts each tween back to its start state.
    void Reset(std::initializer_list<const char*> ids);
    // Loops the tween forever, back and forth.
    void Loop(const std::string& id);
    // The tweens of the show's sequence: a skip jumps each of them to its end state.
    void BuildSequence(std::vector<std::string> ids) { _sequence = std::move(ids); }

    TweenController* _tweenController = nullptr;

private:
    Engine::Task<> RunShow(std::shared_ptr<bool> ended);

    Engine::TaskHandle _showTask;
    std::vector<std::string> _played;
    std::vector<std::string> _sequence;
    bool _hidden = false;
};

class CurrencyRewardItem : public BaseRewardItem {
public:
    static constexpr std::int32_t MaxFlyingIcons = 24;

    Engine::Ref<Engine::Text> _rewardCountLabel;
    std::string _countLabelFormat = "x{0}";
    DataContainers::PriceType _priceType = DataContainers::PriceType::Gold;
    Engine::Ref<Engine::Transform> _fromPosition;
    Engine::Event<void()> _onItemFinished;

    void Initialize(std::int32_t amount);
    void PlayRaritySound();
    void Skip() override;
    std::int32_t AddedCount() const { return _addedCount; }

protected:
    Engine::Task<> ShowRoutine() override;

private:
    void Launch(std::int32_t startBalance);

    std::int32_t _addedCount = 0;
};

class CardsRewardItem : public BaseRewardItem, public ICardsRewardItem {
public:
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _rarityText;
    std::string _titleFormat;
    std::string _rarityFormat;
    // The card's picture and its fill bar toward the next level.
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _cardDataView;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardFillingAnimation> _cardFillingAnimation;
    std::shared_ptr<const DataContainers::CardViewResources> _rarityResources;
    Engine::Ref<Engine::ParticleSystem> _cardReveal;
    Engine::Ref<Engine::ParticleSystem> _cardSparks;
    Engine::Ref<Engine::ParticleSystem> _legendaryCardCharge;
    Engine::Ref<Engine::Image> _cardBackGlow;
    Engine::Ref<Engine::Image> _cardBackGlow_Epic;
    Engine::Ref<Engine::Image> _cardBackGlow_Legendary;
    Engine::Event<void()> OnLegendaryCardAppeared;

    void Initialize(std::int32_t amount, std::shared_ptr<DataContainers::CardServerData> card,
                    bool alreadyAdded) override;
    Engine::Task<> Show() override { return BaseRewardItem::Show(); }
    void Skip() override;
    void Hide() override { BaseRewardItem::Hide(); }
    DataContainers::CardRarity CardRarity() const { return _cardRarity; }
    const std::shared_ptr<DataContainers::CardServerData>& Card() const { return _cardServerData; }
    void PlayRaritySound();
    void RotateCard();
    // A preview of the reveal for tuning its tweens: puts them back to their start and plays them in turn,
    // each group once the one before has run its duration, without the show's sounds, particles and events.
    void TestPlay();

protected:
    Engine::Task<> ShowRoutine() override;
    void OnDestroy() override;

private:
    std::shared_ptr<DataContainers::CardServerData> _cardServerData;
    std::shared_ptr<Engine::Tween> _testPlay;
    DataContainers::CardRarity _cardRarity = DataContainers::CardRarity::Common;
};

class FromToIntegerText;

class ResultCurrencyItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _countLabel;
    std::string _format = "x{0}";
    DataContainers::PriceType _priceType = DataContainers::PriceType::Gold;
    // When the scene sets one, the label counts up from 0 to the value as the result appears.
    Engine::Ref<FromToIntegerText> _counter;

    void Initialize(std::int32_t value);
    std::int32_t Value() const { return _value; }

private:
    std::int32_t _value = 0;
};

class ICardEffectsView {
public:
    virtual ~ICardEffectsView() = default;
    virtual void SetBackGlowColor(const Engine::Color& color) = 0;
    virtual void EnableCardsSparks(const Engine::Color& color) = 0;
    virtual void EnableEpicLegendary(const Engine::Color& epic, const Engine::Color& legendary) = 0;
    // Loops the tween forever, back and forth.
    virtual void Play(const std::string& tweenId) = 0;
};

// The rarity glow behind a result card.
class CardEffectsView : public Engine::MonoBehaviour, public ICardEffectsView {
public:
    Engine::Ref<Engine::ParticleSystem> _cardSparks;
    Engine::Ref<Engine::Image> _cardBackGlow;
    Engine::Ref<Engine::Image> _cardBackGlow_Epic;
    Engine::Ref<Engine::Image> _cardBackGlow_Legendary;

    void SetBackGlowColor(const Engine::Color& color) override;
    void EnableCardsSparks(const Engine::Color& color) override;
    void EnableEpicLegendary(const Engine::Color& epic, const Engine::Color& legendary) override;
    void Play(const std::string& tweenId) override;
    const std::vector<std::string>& PlayedTweens() const { return _played; }

protected:
    void Awake() override;

private:
    TweenController* _tweenController = nullptr;
    std::vector<std::string> _played;
};

class CardEffectsPresenter : public Engine::MonoBehaviour {
public:
    void Initialize(ICardEffectsView* view, std::shared_ptr<const DataContainers::CardViewResources> resources);
    // Lights the glow of the card's rarity; answers the rarity the set-up stopped at.
    DataContainers::CardRarity Show(const DataContainers::CardServerData& card);

private:
    DataContainers::CardRarity SetUp(DataContainers::CardRarity rarity);

    ICardEffectsView* _view = nullptr;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;
};

class IUpgradeReadyView {
public:
    virtual ~IUpgradeReadyView() = default;
    virtual bool Show() = 0;
    virtual bool Hide() = 0;
};

// The arrow over a card whose reward reaches its next level: it bobs between its resting height and that
// height plus its travel.
class UpgradeReadyView : public Engine::MonoBehaviour, public IUpgradeReadyView {
public:
    Engine::Ref<Engine::GameObject> _holder;
    Engine::Ref<Engine::RectTransform> _upgradeArrow;
    float _upgradeArrowStartY = 0.0F;
    float _upgradeArrowOffset = 0.0F;
    float _speed = 2.0F;

    bool Show() override;
    bool Hide() override;
    bool IsPlaying() const { return _playing; }

protected:
    void Update() override;

private:
    void SetShown(bool shown);

    bool _playing = false;
};

class UpgradeReadyPresenter : public Engine::MonoBehaviour {
public:
    void Initialize(IUpgradeReadyView& view) { _view = &view; }
    bool Show();
    bool Hide();

private:
    IUpgradeReadyView* View();

    IUpgradeReadyView* _view = nullptr;
};

class ResultCardItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _itemView;
    Engine::Ref<Engine::Text> _countLabel;
    std::string _format = "x{0}";
    Engine::Ref<Engine::GameObject> _isNewContent;
    Engine::Ref<UpgradeReadyPresenter> _upgradeReadyPresenter;
    Engine::Ref<CardEffectsPresenter> _cardEffectsPresenter;

    void Initialize(std::int32_t count, std::shared_ptr<DataContainers::CardServerData> card);
    const std::shared_ptr<DataContainers::CardServerData>& Card() const { return _card; }
    bool IsNew() const;
    bool IsUpgradeReady() const;

private:
    std::shared_ptr<DataContainers::CardServerData> _card;
};

// One layout of the result page: its slots in order.
class ResultRewardPositions : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::Transform>> _transforms;
    // Where entries past the slots go: entry i takes slot i mod n's place, moved (i div n) steps.
    Engine::Vector3 _overflowStep{0.0F, 0.0F, 0.0F};

    std::size_t TransformCount() const { return _transforms.size(); }
    // Entry i takes slot i's place.
    void SetTransforms(const std::vector<Engine::Transform*>& entries);
    // Null when the layout has no "Appear" preset.
    std::shared_ptr<Engine::Tween> Appear();
    // Every entry fully visible at once.
    void ShowAtOnce();
    const std::vector<std::string>& PlayedTweens() const { return _played; }

protected:
    void Awake() override;

private:
    TweenController* _tweenController = nullptr;
    std::vector<std::string> _played;
};

class ResultRewardItem : public BaseRewardItem {
public:
    static constexpr std::size_t MovingLayoutSlots = 6;
    static constexpr float MovingPause = 0.75F;

    std::string _goldItemTemplate;
    std::string _gemItemTemplate;
    std::string _cardItemTemplate;
    std::vector<Engine::Ref<ResultRewardPositions>> _resultRewardPositions;
    Engine::Event<void()> OnResultsWindowAppeared;

    void Initialize(const Models::ChestModel& chest, TomeController* tomeController);
    void Skip() override;
    // Rarest first.
    static bool CardRaritySort(const std::shared_ptr<DataContainers::CardServerData>& a,
                               const std::shared_ptr<DataContainers::CardServerData>& b);
    ResultRewardPositions* CurrentRewardPositions() const { return _currentRewardPositions.Get(); }
    std::size_t CurrentLayoutIndex() const { return _layoutIndex; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Entries() const { return _entries; }

protected:
    Engine::Task<> ShowRoutine() override;
    void OnDestroy() override;

private:
    TomeController* _tomeController = nullptr;
    Engine::Ref<ResultRewardPositions> _currentRewardPositions;
    std::size_t _layoutIndex = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _entries;
    std::vector<std::shared_ptr<Engine::Tween>> _counting;
};

// The number shown counts from From to To as Progress runs from 0 to 1.
class FromToIntegerText : public Engine::MonoBehaviour {
public:
    std::int32_t From = 0;
    std::int32_t To = 999;
    float Progress = 0.0F;
    std::string _format = "{0}";
    std::string SecondParam;
    Engine::Ref<Engine::Text> _text;
    Engine::Event<void(std::int32_t)> ValueChanged;

    void Refresh();
    // Runs Progress from 0 to 1 over the duration; the tween is given back.
    std::shared_ptr<Engine::Tween> CountUp(float duration);

protected:
    void Update() override { Refresh(); }

private:
    std::optional<std::int32_t> _lastValue;
};

} // namespace VT::MainMenu::Lootbox
