#pragma once

// The compact card forms of the menu: the small deck card, the minimal card view with its self-filling
// parts, the upgrade title and panel effects, the selection highlight, the new-card label and the deck strip
// of a match result.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Material;
class RawImage;
class RectTransform;
class Sprite;
class Text;
class Tween;
} // namespace Engine

namespace VT {
class Identified;
namespace DataContainers {
class CardServerData;
class CardViewResources;
class CardViewSettings;
} // namespace DataContainers
namespace Models {
class CardModel;
}
namespace MainMenuClasses::View::BaseItemClasses {
class CardBinder;
class ItemDataView;
} // namespace MainMenuClasses::View::BaseItemClasses
} // namespace VT

// A small card of a deck strip: border, icon, mana, optional name and level. A locked one answers a tap with
// the league where it unlocks.
class ProfileCardView : public Engine::MonoBehaviour {
public:
    using Card = std::shared_ptr<VT::DataContainers::CardServerData>;

    Engine::Event<void(ProfileCardView* view, const Card& card)> OnCardClick;
    std::shared_ptr<const VT::DataContainers::CardViewResources> _resources;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _border;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Text> _manaText;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _levelText;
    bool _showName = true;
    std::shared_ptr<Engine::Material> _highLevelMaterial;
    bool _useFrameColors = false;
    bool IsLocked = false;

    // Any item: only a card is drawn.
    void SetData(const std::shared_ptr<VT::Identified>& item);
    void SetData(const std::shared_ptr<VT::Identified>& item, bool blocked);
    void SetData(const std::shared_ptr<VT::Identified>& item, std::int32_t level);
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void Click();
    const Card& ShownCard() const { return _card; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);

    Card _card;
    bool _listening = false;
};

namespace VT::MainMenuClasses::View::CardViewClasses {

class ICardView {
public:
    using Card = std::shared_ptr<DataContainers::CardServerData>;
    using CardHandler = Engine::Delegate<void(Card)>;

    virtual ~ICardView() = default;
    virtual void AddOnCardDataInitialized(CardHandler handler) = 0;
    virtual void RemoveOnCardDataInitialized(const CardHandler& handler) = 0;
    virtual void Init(Card card) = 0;
    virtual void FlushData(const CardHandler& handler) = 0;
};

// Hands a card to the setters beside it; its own stored card is the one set in the editor.
class CardView : public Engine::MonoBehaviour, public ICardView {
public:
    Card _card;

    void AddOnCardDataInitialized(CardHandler handler) override { _onCardDataInitialized += std::move(handler); }
    void RemoveOnCardDataInitialized(const CardHandler& handler) override { _onCardDataInitialized -= handler; }
    void Init(Card card) override { _onCardDataInitialized.Invoke(std::move(card)); }
    void FlushData(const CardHandler& handler) override {
        if (handler) {
            handler(_card);
        }
    }
    virtual void Show() {}
    virtual void Hide() {}

private:
    Engine::Event<void(Card)> _onCardDataInitialized;
};

// The shared frame of the setters: draw the stored card at once and every card given to Init later.
class CardSetter : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void Set(ICardView::Card card) = 0;

private:
    void Draw(ICardView::Card card) {
        if (card) {
            Set(std::move(card));
        }
    }

    ICardView* _view = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _viewObject;
};

class CardIconSetter : public CardSetter {
public:
    Engine::Ref<Engine::Image> _icon;

protected:
    void Set(ICardView::Card card) override;
};

class CardManaSetter : public CardSetter {
public:
    Engine::Ref<Engine::Text> _manaText;

protected:
    void Set(ICardView::Card card) override;
};

class CardBorderSetter : public CardSetter {
public:
    Engine::Ref<Engine::Image> _border;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;

protected:
    void Set(ICardView::Card card) override;
};

} // namespace VT::MainMenuClasses::View::CardViewClasses

// The bobbing upgrade arrow and title that replace a collection tile's copy counter while the card can be
// upgraded.
class CardUpgradableTitleView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::GameObject> _fill;
    Engine::Ref<Engine::RectTransform> _upgradeArrow;
    float _upgradeArrowStartY = 0.0F;
    float _upgradeArrowOffset = 0.0F;
    float _speed = 2.0F;
    Engine::Ref<Engine::Text> _upgradeTitle;
    Engine::Ref<Engine::Text> _countText;

    void SetBlocked(bool blocked);
    bool IsPlaying() const { return _playing; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartArrow();
    void StopArrow();
    void Selected();
    void Unselected();
    void ShowArrow(bool shown);
    Engine::Task<> Bobbing();

    bool _playing = false;
    bool _blocked = false;
    bool _selected = false;
    Engine::Ref<Engine::MonoBehaviour> _countView;
    Engine::Ref<Engine::MonoBehaviour> _selectedView;
};

namespace VT::View::UI::Card {

// Switches the upgrade panel's arrow, upgrade shine and legendary shine.
class CardUIViewAnimationHelper : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _arrow;
    Engine::Ref<Engine::RawImage> _upgradeShine;
    Engine::Ref<Engine::GameObject> _legendaryShineMask;

    void UpgradeCardAnimationStart();
    void UpgradeCardAnimationStop();
    void PlayLegendaryCardShineAnimation();

protected:
    void OnDestroy() override;

private:
    void PlayArrowAnimation();
    void StopArrowAnimation();
    void PlayShineAnimation();
    void StopShineAnimation();
    void StopLegendaryCardShineAnimation();
};

} // namespace VT::View::UI::Card

namespace VT::MainMenuClasses::View::BaseItemClasses {

// The selection highlight of a collection tile: glow border, dimming and sounds.
class CardSelectedView : public Engine::MonoBehaviour {
public:
    std::shared_ptr<const DataContainers::CardViewResources> _resources;
    std::shared_ptr<const DataContainers::CardViewSettings> _settings;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Image> _glow;
    std::vector<Engine::Ref<Engine::GameObject>> _selectedObjects;
    Engine::UIEvent<> _onUnlockedSelected;
    Engine::UIEvent<> _onLockedSelected;
    Engine::UIEvent<> _onCardPutBack;
    Engine::UIEvent<> _onCardSelected;
    Engine::Event<void()> OnSelected;
    Engine::Event<void()> OnUnselected;

    bool InHands() const;
    void Select();
    void Unselected();
    void PlaySelectSound();
    void PlayPutSound();
    void DoFadeAlpha(bool selected);
    void SetAlpha(float alpha);
    bool IsFading() const { return _fade != nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ItemChanged(ItemDataView* view, std::shared_ptr<Identified> oldItem, std::shared_ptr<Identified> newItem);
    void KillFade();

    std::shared_ptr<Engine::Tween> _fade;
    Engine::Vector2 _glowStartAnchorMin;
    std::shared_ptr<DataContainers::CardServerData> _card;
    Engine::Ref<ItemDataView> _view;
};

// The new-card label, tied to the collection's badge while the followed card is new.
class CardNewLabelView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _labelBackground;
    Engine::Ref<Engine::GameObject> _labelText;
    Engine::Ref<Engine::Image> _labelCover;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CardChanged(std::shared_ptr<Models::CardModel> oldCard, std::shared_ptr<Models::CardModel> newCard);
    void IsNewChanged(bool oldValue, bool newValue);
    void ShowLabel(bool shown);

    Engine::Ref<CardBinder> _binder;
    std::shared_ptr<Models::CardModel> _card;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses

namespace VT::View {

// One player's deck cards with a copy button and a win or lose background.
class CardsField : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _cardsGroup;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Button> _copyButton;
    std::shared_ptr<Engine::Sprite> _win;
    std::shared_ptr<Engine::Sprite> _winSelf;
    std::shared_ptr<Engine::Sprite> _lose;
    std::shared_ptr<Engine::Sprite> _loseSelf;

    void Init(std::vector<std::string> cardsIds, std::string ownerNickname, std::int32_t place, bool isSelf,
              std::function<void()> copy);
    Engine::Vector3 CopyPanelAnchor() const;
    const std::vector<std::string>& CardsIds() const { return _cardsIds; }
    const std::string& OwnerNickname() const { return _ownerNickname; }

private:
    void CopyClicked();

    std::vector<std::string> _cardsIds;
    std::string _ownerNickname;
    std::function<void()> _copy;
    bool _listening = false;
};

} // namespace VT::View
