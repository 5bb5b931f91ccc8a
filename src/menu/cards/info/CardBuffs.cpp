/*
 * Shows a card's buffs as a row of labels and explains the pressed one in a tip panel. The
 * controller takes labels from a pool for a card and gives them back when cleared; a press travels
 * from the label through its event to the controller, which dims the other labels and opens the
 * panel at the label's position. The panel fades as a whole, while a coroutine exchanges its text.
 * The end of a touch arms the closing of the tip, which a later update carries out if the tip has
 * been up long enough.
 */
#include "menu/cards/info/CardBuffs.h"

#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VT::MainMenu {

// The name is translated right away, while the info id is only stored and handed out on a press.
// Color 0 gives the green background, any other value the red.
void CardInfoBuff::SetData(int color, const std::string& nameId, const std::string& infoId) {
    _infoId = infoId;
    if (Engine::Image* background = _backgroundImage.Get()) {
        background->setColor(color != 0 ? _red : _green);
    }
    if (Engine::Text* name = _nameText.Get()) {
        name->setText(Localization::GetText(nameId));
    }
}

void CardInfoBuff::SetSelection(bool enabled) {
    if (Engine::GameObject* dim = _unselectBack.Get()) {
        // The overlay marks the labels that are not selected, so it is active exactly when the
        // selection is off.
        dim->SetActive(!enabled);
    }
}

bool CardInfoBuff::Dimmed() const {
    const Engine::GameObject* dim = _unselectBack.Get();
    return dim && dim->activeSelf();
}

void CardInfoBuff::OnBuffPressed() {
    if (!OnBuffPressedEvent.Empty()) {
        OnBuffPressedEvent.Invoke(this, transform().position(), _infoId);
    }
}

// Any alpha above zero counts as open, so a panel still fading in or out is open too.
bool BuffInfoPanelView::PanelOpened() const {
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    return group && group->alpha() > 0;
}

bool BuffInfoPanelView::TextDisappearing() const {
    return _textDisappear && _textDisappear->IsPlaying();
}

void BuffInfoPanelView::ShowInfo(const Engine::Vector3& position, const std::string& buffInfoId) {
    if (Engine::RectTransform* rect = _panelRectTransform.Get()) {
        rect->setPosition(position);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // A fade still running from an earlier show or hide would pull the alpha the other way.
        Engine::Tweens::Kill(group);
        Engine::Tweens::FadeTo(*group, 1, _appearanceTime);
        group->setBlocksRaycasts(true);
        group->setInteractable(true);
    }
    // Ends the previous text exchange, so that two of them never write to the same text. A
    // fade-out it had begun goes on.
    StopText();
    _textTask = StartCoroutine(ShowText(buffInfoId));
}

// The key is taken by value because the coroutine can outlive the caller's string.
Engine::Task<> BuffInfoPanelView::ShowText(std::string key) {
    Engine::Text* text = _infoText.Get();
    // A closed panel needs no text fade, but a fade cut off earlier may have left the text
    // transparent, so it is made opaque here.
    if (text && !PanelOpened()) {
        Engine::Color colour = text->color();
        colour.a = 1;
        text->setColor(colour);
    }
    if (_currentBuffId == key) {
        co_return;
    }
    if (_textAppearance) {
        _textAppearance->Kill();
        _textAppearance.reset();
    }
    // A new fade-out starts only if none is running. After quick presses on A, B and C, the
    // exchange for C waits for the fade-out that B's began instead of starting over.
    if (text && PanelOpened() && !TextDisappearing()) {
        _textDisappear = Engine::Tweens::NewSequence();
        _textDisappear->Append(Engine::Tweens::FadeTo(*text, 0, TextFadeSeconds));
    }
    if (TextDisappearing()) {
        co_await _textDisappear->WaitForCompletion();
    }
    // Set only after the old text has faded, so a language change during the fade still translates
    // the text that is on screen.
    _currentBuffId = key;
    // Fetched again because the text object may have gone during the wait.
    text = _infoText.Get();
    if (text) {
        text->setText(Localization::GetText(key));
        if (PanelOpened()) {
            _textAppearance = Engine::Tweens::NewSequence();
            _textAppearance->Append(Engine::Tweens::FadeTo(*text, 1, TextFadeSeconds));
        }
    }
    _textTask.reset();
}

void BuffInfoPanelView::StopText() {
    if (_textTask) {
        StopCoroutine(*_textTask);
        _textTask.reset();
    }
}

// The current buff id is kept, so opening the same buff again after the fade finds its text in
// place. Input is cut at once, without waiting for the alpha to reach zero.
void BuffInfoPanelView::Hide() {
    StopText();
    for (auto* sequence : {&_textAppearance, &_textDisappear}) {
        if (*sequence) {
            (*sequence)->Kill();
            sequence->reset();
        }
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens::Kill(group);
        Engine::Tweens::FadeTo(*group, 0, _appearanceTime);
        group->setBlocksRaycasts(false);
        group->setInteractable(false);
    }
}

void BuffInfoPanelView::OnEnable() {
    Localization::OnLanguageChange() += Engine::Delegate<void()>(this, &BuffInfoPanelView::LanguageChanged);
}

void BuffInfoPanelView::OnDisable() {
    // Must name the same object and method as the subscription for it to be removed.
    Localization::OnLanguageChange() -= Engine::Delegate<void()>(this, &BuffInfoPanelView::LanguageChanged);
}

// Stops the tweens, which would otherwise go on working on a panel that is being destroyed.
void BuffInfoPanelView::OnDestroy() {
    for (auto* sequence : {&_textAppearance, &_textDisappear}) {
        if (*sequence) {
            (*sequence)->Kill();
        }
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens::Kill(group);
    }
}

void BuffInfoPanelView::LanguageChanged() {
    // Until a first buff has been shown there is no id and nothing to translate.
    if (Engine::Text* text = _infoText.Get(); text && _currentBuffId) {
        text->setText(Localization::GetText(*_currentBuffId));
    }
}

void CardBuffsViewController::Start() {
    // Counts only the labels waiting in the pool, not those already handed out.
    while (_buffsPool.size() < PoolSize) {
        Engine::GameObject* label = Engine::Object::Instantiate(LabelTemplate, _statsContainer.Get());
        // Without the label template (logged) the labels are skipped.
        if (!label) {
            return;
        }
        label->SetActive(false);
        _buffsPool.push_back(label->GetComponent<CardInfoBuff>());
    }
}

void CardBuffsViewController::OnDestroy() {
    for (CardInfoBuff* label : _buffsPool) {
        Engine::Object::Destroy(&label->gameObject());
    }
    _buffsPool.clear();
    _buffsList.clear();
}

// Takes the label that has waited longest, or creates one when the pool is empty, so a card may
// have more buffs than the pool holds. Null means the template could not be instantiated.
CardInfoBuff* CardBuffsViewController::Take() {
    CardInfoBuff* label = nullptr;
    if (_buffsPool.empty()) {
        Engine::GameObject* made = Engine::Object::Instantiate(LabelTemplate, _statsContainer.Get());
        if (!made) {
            return nullptr;
        }
        label = made->GetComponent<CardInfoBuff>();
    } else {
        label = _buffsPool.front();
        _buffsPool.erase(_buffsPool.begin());
    }
    label->gameObject().SetActive(true);
    // A reused label still has its old place among its siblings; moving it to the end makes the
    // row follow the order of the buffs.
    label->transform().SetAsLastSibling();
    return label;
}

void CardBuffsViewController::Return(CardInfoBuff* label) {
    label->gameObject().SetActive(false);
    // The pool keeps at most PoolSize spare labels; a label beyond that is destroyed.
    if (_buffsPool.size() >= PoolSize) {
        Engine::Object::Destroy(&label->gameObject());
    } else {
        _buffsPool.push_back(label);
    }
}

// Adds labels to those already shown, so Clear has to come before the next card. Without a card or
// its meta data no label is added.
void CardBuffsViewController::Init(const std::shared_ptr<DataContainers::WeaponCardServerData>& card) {
    _cardServerData = card;
    std::shared_ptr<DataContainers::CardMetaData> meta =
        card ? RecordsRegistryData::GetCardMetaDataById(card->Id) : nullptr;
    if (!meta) {
        return;
    }
    for (const DataContainers::BuffView& buff : meta->ShowBuffs) {
        CardInfoBuff* label = Take();
        if (!label) {
            return;
        }
        label->OnBuffPressedEvent += {this, &CardBuffsViewController::OnBuffPressed};
        label->SetData(static_cast<int>(buff.Color), buff.Id, buff.InfoId);
        _buffsList.push_back(label);
    }
}

void CardBuffsViewController::Clear() {
    for (CardInfoBuff* label : _buffsList) {
        // Labels are reused, and a handler left on one would answer a press twice after the next
        // Init.
        label->OnBuffPressedEvent.Clear();
        Return(label);
    }
    _buffsList.clear();
}

void CardBuffsViewController::SelectAll() {
    for (CardInfoBuff* label : _buffsList) {
        label->SetSelection(true);
    }
    if (BuffInfoPanelView* panel = _infoPanel.Get()) {
        panel->Hide();
    }
}

void CardBuffsViewController::OnBuffPressed(CardInfoBuff* label, Engine::Vector3 position, const std::string& key) {
    _lastTimeTipAppear = Engine::Time::realtimeSinceStartup();
    // Drops a close armed by an earlier touch, which would otherwise act on the tip just opened.
    _triggerCloseBuffInfo = false;
    for (CardInfoBuff* each : _buffsList) {
        each->SetSelection(each == label);
    }
    if (BuffInfoPanelView* panel = _infoPanel.Get()) {
        panel->ShowInfo(position, key);
    }
}

void CardBuffsViewController::Update() {
    if (Engine::Input::touchCount() > 0) {
        const Engine::TouchPhase phase = Engine::Input::GetTouch(0).phase;
        if (phase == Engine::TouchPhase::Ended || phase == Engine::TouchPhase::Canceled) {
            // Only arms the close and leaves the decision to a later update, so a press raised by
            // this same touch can still renew the time or withdraw the close.
            _triggerCloseBuffInfo = true;
            return;
        }
    }
    if (_triggerCloseBuffInfo) {
        if (Engine::Time::realtimeSinceStartup() - _lastTimeTipAppear > TipCloseDelay) {
            SelectAll();
        }
        // Cleared even if the tip was too fresh to close: that touch is used up, and the tip stays
        // until another one ends.
        _triggerCloseBuffInfo = false;
    }
}

} // namespace VT::MainMenu
