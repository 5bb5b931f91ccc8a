/*
 * Paints a quest row by its quest type, dims it while a tip is open, and places, fills and fades
 * the tip bubble. UpdateView picks one set of looks and hands it to those images that are still
 * alive. The two ways to open the bubble with a text place it first, then set the text, then start
 * the common fade. That fade is the state the bubble keeps between calls, and Hide and OnDestroy
 * both stop it.
 */
#include "menu/quests/items/QuestLooks.h"

#include "core/lifetime/ScreenUtility.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/BaseTweenAnimations.h"

namespace VT::DataContainers {

// Returns a reference into this object, so the result must not be kept longer than the resources.
const QuestViewResourcesData& QuestViewResources::GetData(DailyQuestType type) const {
    switch (type) {
    case DailyQuestType::Beginner:
        return BeginnerQuestResources;
    case DailyQuestType::Special:
        return SpecialQuestResources;
    default:
        return StandartQuestResources;
    }
}

} // namespace VT::DataContainers

// Without resources the images keep what they show. The background and the bottom right progress
// part are told apart by colour, the other parts by sprite.
void QuestBackgroundView::UpdateView(VT::DataContainers::DailyQuestType questType) {
    if (!_resources) {
        return;
    }
    const auto& data = _resources->GetData(questType);
    if (Engine::Image* image = _background.Get()) {
        image->setColor(data.QuestBgColor);
    }
    if (Engine::Image* image = _titleBgTop.Get()) {
        image->setSprite(data.TitleBgTop);
    }
    if (Engine::Image* image = _titleBgTopLeft.Get()) {
        image->setSprite(data.TitleBgTopLeft);
    }
    if (Engine::Image* image = _progressBgBottom.Get()) {
        image->setSprite(data.ProgressBgBottom);
    }
    if (Engine::Image* image = _progressBgBotRight.Get()) {
        image->setColor(data.ProgressBgBottomRight);
    }
    for (const auto& frame : _frameImages) {
        if (Engine::Image* image = frame.Get()) {
            image->setSprite(data.FrameBg);
        }
    }
}

void QuestTipOverlayView::PlayFade() {
    FadeTo(_fadeAlpha, _fadeDuration);
}

void QuestTipOverlayView::PlayAppear() {
    FadeTo(0.0F, _appearDuration);
}

void QuestTipOverlayView::FadeTo(float alpha, float duration) {
    Engine::Image* image = _overlayImage.Get();
    if (!image) {
        return;
    }
    // Stops the previous fade first, or two tweens would drive the same alpha. If PlayAppear comes
    // halfway through the 0.2 second fade, the dimming stops there and heads back to 0.
    Engine::Tweens::Kill(image);
    Engine::Tweens::FadeTo(*image, alpha, duration);
}

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

void QuestTipTextBox::Show(const Engine::Vector3& position, const DataContainers::DailyQuestServerData& data) {
    SetPosition(position);
    // The tip's text is a localization key, not the text to show; SetText translates it.
    SetText(data.BegginersTips.Text);
    Show(position);
}

void QuestTipTextBox::Show(const Engine::Vector3& position, std::string_view tipsKey) {
    SetPosition(position);
    SetText(tipsKey);
    Show(position);
}

void QuestTipTextBox::Show(const Engine::Vector3&) {
    if (auto* bouncing = gameObject().GetComponent<Shell::StoreItemBouncingAnimation>()) {
        bouncing->PlayAnimation();
    }
    // Showing the bubble again while it still fades in replaces the old sequence, so its callback
    // cannot run alongside the new one.
    if (_fadeIn) {
        _fadeIn->Kill();
    }
    _fadeIn = Engine::Tweens::NewSequence();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        _fadeIn->Append(Engine::Tweens::FadeTo(*group, 1.0F, FadeInDuration));
    }
    // The callback looks the box up through a Ref, because the box may be destroyed before the
    // fade ends. Touches are blocked only from that moment on, not during the fade.
    Engine::Ref<QuestTipTextBox> self(this);
    _fadeIn->AppendCallback([self] {
        if (QuestTipTextBox* box = self.Get(); box && box->_canvasGroup.Get()) {
            box->_canvasGroup.Get()->setBlocksRaycasts(true);
        }
    });
    _fadeIn->SetLink(gameObject());
}

void QuestTipTextBox::SetPosition(const Engine::Vector3& position) {
    // For a point in the top right area the right arrow is shown and the pivot becomes (1, 0.5):
    // the middle of the bubble's right edge sits on the point and the bubble extends to the left.
    // Any area not on the right gives the mirrored layout.
    const ScreenArea area = ScreenUtility::GetAreaOnScreen(gameObject(), position);
    const bool toTheLeft = area == ScreenArea::TopRight || area == ScreenArea::BottomRight;
    Engine::GameObject* shown = toTheLeft ? _rightArrow.Get() : _leftArrow.Get();
    Engine::GameObject* hidden = toTheLeft ? _leftArrow.Get() : _rightArrow.Get();
    if (shown) {
        shown->SetActive(true);
        if (auto* rect = shown->GetComponent<Engine::RectTransform>()) {
            rect->setAnchoredPosition({0.0F, 0.0F});
        }
    }
    if (hidden) {
        hidden->SetActive(false);
    }
    if (auto* rect = gameObject().GetComponent<Engine::RectTransform>()) {
        rect->setPivot(toTheLeft ? Engine::Vector2(1.0F, 0.5F) : Engine::Vector2(0.0F, 0.5F));
        rect->setOffsetMin({0.0F, 0.0F});
        rect->setOffsetMax({0.0F, 0.0F});
    }
    // Comes last because changing the offsets moves the rect as well; the world position has the
    // final say.
    transform().setPosition(position);
}

void QuestTipTextBox::SetText(std::string_view textKey) {
    if (Engine::Text* text = _text.Get()) {
        text->setText(Localization::GetText(textKey));
    }
}

// Hides at once, without a fade. The running fade is killed first, or it would raise the alpha
// again and its callback would turn touch blocking back on. Listeners are told on each call, even
// if the bubble was already hidden.
void QuestTipTextBox::Hide() {
    if (_fadeIn) {
        _fadeIn->Kill();
        _fadeIn.reset();
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(0.0F);
        group->setBlocksRaycasts(false);
    }
    if (!OnTipClosed.Empty()) {
        OnTipClosed.Invoke();
    }
}

// Stops the fade only; OnTipClosed is not raised when the bubble is destroyed.
void QuestTipTextBox::OnDestroy() {
    if (_fadeIn) {
        _fadeIn->Kill();
        _fadeIn.reset();
    }
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
