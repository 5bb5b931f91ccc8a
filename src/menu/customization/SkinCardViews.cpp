/*
 * Fills in the pieces of a single item card when its item or state changes, and drives the use
 * button of the information window. An item reaches the parts through SetData, which takes either
 * a value from the item itself, such as rarity, or looks up its meta by id, then hands over to a
 * narrower setter. Scene references are tested before use, so a card may lack a piece and still
 * show the rest. Listeners and tweens set up in Awake are taken down again in OnDestroy.
 */
#include "menu/customization/SkinCardViews.h"

#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace VT::MainMenuClasses::Customization::View {
namespace {

using DataContainers::Customization::SkinRarity;

// Gives null for an empty item, so callers need one test to cover both a missing item and a
// missing meta.
std::shared_ptr<DataContainers::Customization::SkinMeta> MetaOf(const SkinItem& item) {
    return item ? MetaRegistryData::GetSkinCardMetaById(item->GetId()) : nullptr;
}

// An index past the end of the list clears the image, so a card that is reused does not keep a
// sprite of its former rarity.
void ShowSprite(const Engine::Ref<Engine::Image>& image, const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                std::size_t index) {
    if (Engine::Image* live = image.Get()) {
        live->setSprite(index < sprites.size() ? sprites[index] : nullptr);
    }
}

} // namespace

void SkinCardButtonView::Awake() {
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &SkinCardButtonView::Clicked});
    }
}

// Removal names the same object and method pair that Awake added; the two must change together.
void SkinCardButtonView::OnDestroy() {
    if (Engine::Button* button = _button.Get()) {
        button->onClick().RemoveListener({this, &SkinCardButtonView::Clicked});
    }
}

void SkinCardSelectAnimationView::Awake() {
    Engine::RectTransform* holder = _animFramesHolder.Get();
    Engine::CanvasGroup* group = _animFramesCanvasGroup.Get();
    if (!holder || !group) {
        return;
    }
    // Append starts a step after the ones before it, and Join runs a step beside the last appended
    // one. The two steps of zero length put the frames back to scale 1 and full alpha, so every
    // round begins alike; then the scale goes from 1 to 1.1 while the alpha falls from 1 to 0 in
    // the same second.
    _selectAnimation = Engine::Tweens::NewSequence();
    _selectAnimation->Append(Engine::Tweens::ScaleTo(*holder, 1.0F, 0.0F));
    _selectAnimation->Join(Engine::Tweens::FadeTo(*group, 1.0F, 0.0F));
    _selectAnimation->Append(Engine::Tweens::ScaleTo(*holder, PulseScale, PulseSeconds));
    _selectAnimation->Join(Engine::Tweens::FadeTo(*group, 0.0F, PulseSeconds));
    _selectAnimation->SetLoops(-1, Engine::LoopType::Restart);
    // Kept alive and paused, as the one sequence built here serves every later play and stop.
    _selectAnimation->SetAutoKill(false);
    _selectAnimation->Pause();
}

// Restart, not resume, begins the pulse at full alpha even if the last stop caught it half faded.
void SkinCardSelectAnimationView::PlaySelectAnimation() {
    if (Engine::RectTransform* holder = _animFramesHolder.Get()) {
        holder->gameObject().SetActive(true);
    }
    if (_selectAnimation) {
        _selectAnimation->Restart();
    }
}

void SkinCardSelectAnimationView::StopSelectAnimation() {
    if (Engine::RectTransform* holder = _animFramesHolder.Get()) {
        holder->gameObject().SetActive(false);
    }
    if (_selectAnimation) {
        _selectAnimation->Pause();
    }
}

// The sequence acts on the holder and canvas group, so it must not run on once this card is gone.
void SkinCardSelectAnimationView::OnDestroy() {
    if (_selectAnimation) {
        _selectAnimation->Kill();
        _selectAnimation = nullptr;
    }
}

void SkinCardLockView::SetObjectsActive(bool active) {
    for (const Engine::Ref<Engine::GameObject>& object : _activableObjects) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(active);
        }
    }
}

void SkinCardNameView::Awake() {
    Localization::OnLanguageChange().Subscribe({this, &SkinCardNameView::Refresh});
}

void SkinCardNameView::OnDestroy() {
    Localization::OnLanguageChange().Unsubscribe({this, &SkinCardNameView::Refresh});
}

// An item without meta keeps the former name id, and Refresh then writes that name again.
void SkinCardNameView::SetData(const SkinItem& item) {
    if (const auto meta = MetaOf(item)) {
        _nameId = meta->NameId;
    }
    Refresh();
}

void SkinCardNameView::SetName(const std::string& nameId) {
    _nameId = nameId;
    Refresh();
}

// Until a name id is set, a language change leaves the text as the scene has it.
void SkinCardNameView::Refresh() {
    Engine::Text* text = _nameText.Get();
    if (_nameId && text) {
        text->setText(Localization::GetText(*_nameId));
    }
}

void SkinCardRarityView::SetData(const SkinItem& item) {
    if (item) {
        SetRarityText(item->GetRarity());
    }
}

// Shows the enumerator's own name, not a localized text, and an empty text if the type has no enum
// info.
void SkinCardRarityView::SetRarityText(SkinRarity rarity) {
    if (Engine::Text* text = _rarityText.Get()) {
        const Engine::EnumInfo* info = Engine::TypeOf<SkinRarity>().Enum();
        text->setText(info ? std::string(info->NameOf(static_cast<std::int64_t>(rarity))) : std::string());
    }
}

// With _onlyBasic set, a tint returns here without drawing, so the border seen is the one last
// drawn for a base skin.
void SkinCardBorderView::SetData(const SkinItem& item) {
    if (item && (!_onlyBasic || item->IsBaseSkin())) {
        SetBorder(item->GetRarity());
    }
}

void SkinCardBorderView::SetBorder(SkinRarity rarity) {
    if (!_viewResources) {
        return;
    }
    if (Engine::Image* gem = _gemImage.Get()) {
        std::shared_ptr<Engine::Sprite> sprite = _viewResources->GetGemSpriteForRarity(rarity);
        // The test for null has to come before the move below, which leaves the local pointer
        // empty.
        gem->gameObject().SetActive(sprite != nullptr);
        gem->setSprite(std::move(sprite));
    }
    if (Engine::Image* background = _backgroundImage.Get()) {
        background->setColor(_viewResources->GetSkinBackgroundColorForRarity(rarity));
    }
    if (Engine::Image* nameBackground = _nameBackground.Get()) {
        nameBackground->setColor(_viewResources->GetTextBackgroundColorForRarity(rarity));
    }
    // Entry 0 of the list serves both lines and entry 1 both frames; a list with one entry
    // therefore clears the frames.
    const auto& sprites = _viewResources->GetBorderSpirtes(rarity);
    ShowSprite(_lineImage_0, sprites, 0);
    ShowSprite(_lineImage_1, sprites, 0);
    ShowSprite(_frameImage_0, sprites, 1);
    ShowSprite(_frameImage_1, sprites, 1);
}

void SkinCardIconView::SetData(const SkinItem& item) {
    if (const auto meta = MetaOf(item)) {
        SetIcon(meta->Icon);
    }
}

void SkinCardIconView::SetIcon(const std::shared_ptr<Engine::Sprite>& icon) {
    if (Engine::Image* image = _icomImage.Get()) {
        image->setSprite(icon);
    }
}

void SkinCardFeatureView::SetData(const SkinItem& item) {
    if (const auto meta = MetaOf(item)) {
        ShowIcon(meta->Feature != DataContainers::Meta::Customization::SkinFeature::None);
    }
}

// Switches only the image component and leaves its object active, unlike the gem of the border.
void SkinCardFeatureView::ShowIcon(bool show) {
    if (Engine::Image* icon = _featureIcon.Get()) {
        icon->setEnabled(show);
    }
}

void SkinButtonsView::SetUseButtonActive(bool active) {
    if (Engine::Button* button = _useButton.Get()) {
        button->gameObject().SetActive(active);
    }
}

// A blocked button stays visible but takes no press, whereas SetUseButtonActive removes it from
// view.
void SkinButtonsView::SetUseButtonInteractable(bool interactable) {
    if (Engine::Button* button = _useButton.Get()) {
        button->setInteractable(interactable);
    }
}

void SkinButtonsView::SetInUseActive(bool active) {
    if (Engine::GameObject* mark = _inUseButton.Get()) {
        mark->SetActive(active);
    }
}

} // namespace VT::MainMenuClasses::Customization::View
