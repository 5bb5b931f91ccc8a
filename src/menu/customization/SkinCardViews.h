#pragma once

// How one item card looks: its tap, its selected, used and new states, its pulsing selection frames, its lock,
// name, rarity, border, icon and feature mark, and the use buttons of the item information window.

#include "menu/customization/SkinCardParts.h"

#include "data/meta/CurrencyServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT::MainMenuClasses::Customization::View {

class SkinCardButtonView : public Engine::MonoBehaviour, public ISkinCardButtonView {
public:
    Engine::Ref<Engine::Button> _button;

    Engine::Event<void()>& OnCardSelectedEvent() override { return _onCardSelectedEvent; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() { _onCardSelectedEvent.Invoke(); }

    Engine::Event<void()> _onCardSelectedEvent;
};

// The scene's listeners of the three bool events decide how a selected, used or new card looks.
class SkinCardContentSelectorView : public Engine::MonoBehaviour, public ISkinCardContentSelectorView {
public:
    Engine::Ref<Engine::GameObject> _contentHolder;
    Engine::Event<void(bool)> _selectedEvent;
    Engine::Event<void(bool)> _usedEvent;
    Engine::Event<void(bool)> _newSkinEvent;

    void Select() override { _selectedEvent.Invoke(true); }
    void Deselect() override { _selectedEvent.Invoke(false); }
    void Use() override { _usedEvent.Invoke(true); }
    void Unuse() override { _usedEvent.Invoke(false); }
    void ShowNewSkinContent() override { _newSkinEvent.Invoke(true); }
    void HideNewSkinContent() override { _newSkinEvent.Invoke(false); }
    Engine::GameObject* GetContentHolder() override { return _contentHolder.Get(); }
};

// Frames that pulse outward and fade once a second around the selected card; the other cards dim.
class SkinCardSelectAnimationView : public Engine::MonoBehaviour, public ISkinCardSelectAnimationView {
public:
    static constexpr float PulseSeconds = 1.0F;
    static constexpr float PulseScale = 1.1F;

    Engine::Event<void(bool)> _onDeselectEvent;
    Engine::Ref<Engine::RectTransform> _animFramesHolder;
    Engine::Ref<Engine::CanvasGroup> _animFramesCanvasGroup;

    void SetAlphaToDefault() override { _onDeselectEvent.Invoke(false); }
    void SetAlphaToDeselect() override { _onDeselectEvent.Invoke(true); }
    void PlaySelectAnimation() override;
    void StopSelectAnimation() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> _selectAnimation;
};

class SkinCardButtonsHolderView : public Engine::MonoBehaviour, public ISkinCardButtonsHolderView {
public:
    Engine::Ref<Engine::RectTransform> _buttonsHolder;

    Engine::RectTransform* GetButtonsHolder() override { return _buttonsHolder.Get(); }
};

class SkinCardLockView : public Engine::MonoBehaviour, public ISkinCardLockView {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _activableObjects;

    void SetLock() override { SetObjectsActive(true); }
    void UnsetLock() override { SetObjectsActive(false); }

private:
    void SetObjectsActive(bool active);
};

// The item's localized name, rewritten when the language changes.
class SkinCardNameView : public Engine::MonoBehaviour, public ISkinItemHandler {
public:
    Engine::Ref<Engine::Text> _nameText;

    void SetData(const SkinItem& item) override;
    void SetName(const std::string& nameId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    std::optional<std::string> _nameId;
};

class SkinCardRarityView : public Engine::MonoBehaviour, public ISkinItemHandler {
public:
    Engine::Ref<Engine::Text> _rarityText;

    void SetData(const SkinItem& item) override;
    void SetRarityText(DataContainers::Customization::SkinRarity rarity);
};

// The card's border, background, name strip and gem after the item's rarity.
class SkinCardBorderView : public Engine::MonoBehaviour, public ISkinItemHandler {
public:
    std::shared_ptr<DataContainers::SkinCardViewResources> _viewResources;
    Engine::Ref<Engine::Image> _backgroundImage;
    Engine::Ref<Engine::Image> _lineImage_0;
    Engine::Ref<Engine::Image> _lineImage_1;
    Engine::Ref<Engine::Image> _frameImage_0;
    Engine::Ref<Engine::Image> _frameImage_1;
    Engine::Ref<Engine::Image> _nameBackground;
    Engine::Ref<Engine::Image> _gemImage;
    // A tint on such a card keeps its base skin's border.
    bool _onlyBasic = false;
    // Declared for a Mythic look of the scene's own; nothing raises them.
    Engine::Event<void(bool)> _acivateMythicBorder;
    Engine::Event<void(bool)> _acivateStandartBorder;

    void SetData(const SkinItem& item) override;

private:
    void SetBorder(DataContainers::Customization::SkinRarity rarity);
};

class SkinCardIconView : public Engine::MonoBehaviour, public ISkinItemHandler {
public:
    Engine::Ref<Engine::Image> _icomImage;

    void SetData(const SkinItem& item) override;
    void SetIcon(const std::shared_ptr<Engine::Sprite>& icon);
};

// Marks an item that adds something beyond its look.
class SkinCardFeatureView : public Engine::MonoBehaviour, public ISkinItemHandler {
public:
    Engine::Ref<Engine::Image> _featureIcon;

    void SetData(const SkinItem& item) override;
    void ShowIcon(bool show);
};

class ISkinButtonsView {
public:
    virtual ~ISkinButtonsView() = default;
    virtual Engine::Event<void()>& OnUseButtonClicked() = 0;
    virtual void ShowUseButton() = 0;
    virtual void HideUseButton() = 0;
    virtual void BlockUseButton() = 0;
    virtual void UnblockUseButton() = 0;
    virtual void ShowInUseButton() = 0;
    virtual void HideInUseButton() = 0;
};

// The use button and in-use mark of the item information window.
class SkinButtonsView : public Engine::MonoBehaviour, public ISkinButtonsView {
public:
    Engine::Ref<Engine::Button> _useButton;
    Engine::Ref<Engine::GameObject> _inUseButton;

    Engine::Event<void()>& OnUseButtonClicked() override { return _onUseButtonClicked; }
    void ShowUseButton() override { SetUseButtonActive(true); }
    void HideUseButton() override { SetUseButtonActive(false); }
    void BlockUseButton() override { SetUseButtonInteractable(false); }
    void UnblockUseButton() override { SetUseButtonInteractable(true); }
    void ShowInUseButton() override { SetInUseActive(true); }
    void HideInUseButton() override { SetInUseActive(false); }
    void HandleUseButtonClick() { _onUseButtonClicked.Invoke(); }

private:
    void SetUseButtonActive(bool active);
    void SetUseButtonInteractable(bool interactable);
    void SetInUseActive(bool active);

    Engine::Event<void()> _onUseButtonClicked;
};

} // namespace VT::MainMenuClasses::Customization::View
