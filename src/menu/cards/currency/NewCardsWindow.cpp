/*
 * Creates a reward item for each received card and shows them one by one. SetData fills the queue,
 * StartCardsAnimation runs Play for the first item, and Skip either cuts the running show short or
 * runs Play again; _isPlaying decides which. Play on an empty queue closes the window, so SetData
 * has to come before StartCardsAnimation.
 */
#include "menu/cards/currency/NewCardsWindow.h"

#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "menu/shell/IWindowAnimator.h"

#include <utility>

namespace VT::MainMenu {

void NewCardsWindow::Awake() {
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of NewCardsWindow singleton!");
    } else {
        *_instance = this;
    }
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

void NewCardsWindow::OnDestroy() {
    // A duplicate that goes away must not clear the first window's registration.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void NewCardsWindow::SetData(const std::vector<CardItemData>& cards) {
    for (const CardItemData& card : cards) {
        Engine::GameObject* object = Engine::Object::Instantiate(_cardsItemTemplate, _cardsHolder.Get(), false);
        if (!object) {
            continue;
        }
        // Listed before the view is checked, so Clear also destroys an object that has no view.
        _cardItemsList.emplace_back(object);
        auto* view = object->GetComponent<ICardsRewardItem>();
        if (!view) {
            continue;
        }
        view->Initialize(card.Amount, card.CardServerData, true);
        _cardItemsQueue.push_back({object, view});
    }
}

void NewCardsWindow::ShowWindow() {
    if (_animator) {
        _animator->ShowWindow();
    }
    IsOpen = true;
    _onWindowOpened.Invoke();
}

void NewCardsWindow::StartCardsAnimation() {
    // Kept, so that a tap's skip can stop the first card's show too.
    _playRoutine = StartCoroutine(Play());
}

Engine::Task<> NewCardsWindow::Play() {
    if (_cardItemsQueue.empty()) {
        HideWindow();
        co_return;
    }
    // View is a raw pointer into Object, so it is used only while Object still exists.
    if (_currentCardItem && _currentCardItem->Object.Get()) {
        _currentCardItem->View->Hide();
    }
    _currentCardItem = _cardItemsQueue.front();
    _cardItemsQueue.pop_front();
    _isPlaying = true;
    if (_currentCardItem->Object.Get()) {
        co_await _currentCardItem->View->Show();
    }
    _isPlaying = false;
}

void NewCardsWindow::Skip() {
    if (_isPlaying) {
        // Reset by hand, because a stopped Play never reaches its own last line.
        _isPlaying = false;
        if (_currentCardItem && _currentCardItem->Object.Get()) {
            _currentCardItem->View->Skip();
        }
        if (_playRoutine.IsRunning()) {
            StopCoroutine(_playRoutine);
        }
        return;
    }
    _playRoutine = StartCoroutine(Play());
}

void NewCardsWindow::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    // Listeners run while the items still exist and IsOpen is still true.
    OnClosed.Invoke();
    Clear();
    IsOpen = false;
}

void NewCardsWindow::Clear() {
    for (const Engine::Ref<Engine::GameObject>& object : _cardItemsList) {
        Engine::Object::Destroy(object.Get());
    }
    _cardItemsList.clear();
    _cardItemsQueue.clear();
    _currentCardItem.reset();
}

} // namespace VT::MainMenu
