/*
 * Drives one button that sends quick gifts to friends who have none yet and then claims the gifts
 * held in _gifts. Start loads that list, claim and expiry events take entries out, and the model
 * and friend events work out again whether the button may be pressed. A click sets _processing,
 * which keeps the button blocked through SendGifts and AcceptGifts until Collect finds nothing to
 * claim or the claim's second callback runs. The callbacks share the _alive flag, because they can
 * arrive after the presenter is destroyed.
 */
#include "menu/friends/CollectAllButton.h"

#include "core/util/StringExtensions.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "menu/cards/currency/CurrencyPanels.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Friend {

void CollectAllButtonView::BlockButton(bool block) {
    if (Engine::Button* button = _button.Get()) {
        button->setInteractable(!block);
    }
    if (Engine::Image* image = _disabledImage.Get()) {
        image->setEnabled(block);
    }
}

void CollectAllButtonView::InitAcceptAnimation(std::int32_t goldAmount) {
    // There may be no coin panel at the moment, in which case nothing is shown.
    if (FakeCoinsPanelView* coins = FakeCoinsPanelView::Instance()) {
        coins->Show(goldAmount);
    }
}

void CollectAllButtonView::PlayAcceptAnimation(std::int32_t initialAmount, std::int32_t amount) {
    const Engine::Button* button = _button.Get();
    // The coins start from the button, or from this object when no button is set.
    FlyGiftCoins(button ? button->transform() : transform(), initialAmount, amount);
}

void CollectAllButtonPresenter::Construct(IQuickGiftManagerModel& quickGiftManagerModel,
                                          ICollectAllButtonView& collectAllButtonView,
                                          IPlayerClientDataAdapter& playerClientDataAdapter,
                                          IRegistryDataAdapter& registryDataAdapter,
                                          IFriendOnlineService& friendOnlineService) {
    _quickGiftManagerModel = &quickGiftManagerModel;
    _collectAllButtonView = &collectAllButtonView;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
    _friendOnlineService = &friendOnlineService;
    // The cast gives null for a model that is no engine object. _modelPlain records that now,
    // because a null _modelObject later on could also mean an engine object that has since been
    // destroyed.
    _modelObject = dynamic_cast<Engine::Object*>(&quickGiftManagerModel);
    _modelPlain = !_modelObject;
    _friendOnlineObject = dynamic_cast<Engine::Object*>(&friendOnlineService);
    _friendOnlinePlain = !_friendOnlineObject;
    _quickGiftManagerModel->OnGiftClaimStarted() += {this, &CollectAllButtonPresenter::GiftClaimStarted};
    _quickGiftManagerModel->OnGiftExpired() += {this, &CollectAllButtonPresenter::GiftExpired};
    _quickGiftManagerModel->OnGiftSendingStarted() += {this, &CollectAllButtonPresenter::SendingStarted};
    _quickGiftManagerModel->OnGiftSendingCompleted() += {this, &CollectAllButtonPresenter::SendingCompleted};
    _quickGiftManagerModel->OnGiftSendCooldownReset() += {this, &CollectAllButtonPresenter::CooldownReset};
    _collectAllButtonView->OnButtonClicked() += {this, &CollectAllButtonPresenter::ButtonClicked};
    _friendOnlineService->OnFriendsAdded() += {this, &CollectAllButtonPresenter::FriendsChanged};
    _friendOnlineService->OnFriendsRemoved() += {this, &CollectAllButtonPresenter::FriendsChanged};
}

// The flag is cleared before anything else, so a request callback that comes later finds it false
// and leaves the presenter alone.
void CollectAllButtonPresenter::OnDestroy() {
    *_alive = false;
    if (!_quickGiftManagerModel) {
        return;
    }
    // True for a plain model or an engine object that still exists. Otherwise the raw pointer is
    // dangling and must not be used, not even to unsubscribe.
    if (_modelPlain || _modelObject) {
        _quickGiftManagerModel->OnGiftClaimStarted() -= {this, &CollectAllButtonPresenter::GiftClaimStarted};
        _quickGiftManagerModel->OnGiftExpired() -= {this, &CollectAllButtonPresenter::GiftExpired};
        _quickGiftManagerModel->OnGiftSendingStarted() -= {this, &CollectAllButtonPresenter::SendingStarted};
        _quickGiftManagerModel->OnGiftSendingCompleted() -= {this, &CollectAllButtonPresenter::SendingCompleted};
        _quickGiftManagerModel->OnGiftSendCooldownReset() -= {this, &CollectAllButtonPresenter::CooldownReset};
    }
    _collectAllButtonView->OnButtonClicked() -= {this, &CollectAllButtonPresenter::ButtonClicked};
    if (_friendOnlinePlain || _friendOnlineObject) {
        _friendOnlineService->OnFriendsAdded() -= {this, &CollectAllButtonPresenter::FriendsChanged};
        _friendOnlineService->OnFriendsRemoved() -= {this, &CollectAllButtonPresenter::FriendsChanged};
    }
}

void CollectAllButtonPresenter::Start() {
    if (!_quickGiftManagerModel) {
        return;
    }
    // The gifts have not been asked for yet, so this first state normally rests on the friends
    // alone; the callback below checks again.
    CheckButtonState();
    // The lambda holds its own share of the flag, which therefore outlives the presenter and can
    // be read before any member is touched.
    _quickGiftManagerModel->GetGifts([this, alive = _alive](const GiftMessages& gifts) {
        if (!*alive) {
            return;
        }
        _gifts.insert(_gifts.end(), gifts.begin(), gifts.end());
        CheckButtonState();
    });
}

// A running exchange beats everything, even force. After that a held gift or force is enough;
// otherwise one friend must be left to gift. With no gifts, ungifted friends A and B and sendingTo
// holding A, the result is true because of B; with both in sendingTo it is false.
bool CollectAllButtonPresenter::CanCollect(const std::vector<std::string>* sendingTo, bool force) const {
    if (_processing) {
        return false;
    }
    if (!_gifts.empty() || force) {
        return true;
    }
    for (const auto& record : _friendOnlineService->Data()) {
        // A friend without a profile has no id to send to. ButtonClicked picks its receivers by
        // the same test, so the two must change together.
        if (record->GiftSent() || !record->Profile()) {
            continue;
        }
        const std::string& id = record->Profile()->UserId;
        const bool sending = sendingTo && std::any_of(sendingTo->begin(), sendingTo->end(), [&](const std::string& to) {
                                 return StringExtensions::strcmpic(to, id);
                             });
        if (!sending) {
            return true;
        }
    }
    return false;
}

void CollectAllButtonPresenter::CheckButtonState(const std::vector<std::string>* sendingTo, bool force) {
    _collectAllButtonView->BlockButton(!CanCollect(sendingTo, force));
}

void CollectAllButtonPresenter::Forget(const GiftMessage& gift) {
    // Gifts are matched by id, not by pointer, so another copy of the message removes the held
    // one. Null entries match nothing and stay.
    std::erase_if(_gifts, [&](const GiftMessage& held) {
        return held && gift && StringExtensions::strcmpic(held->Id, gift->Id);
    });
}

void CollectAllButtonPresenter::GiftClaimStarted(const GiftMessage& gift) {
    Forget(gift);
    CheckButtonState();
}

void CollectAllButtonPresenter::GiftExpired(const GiftMessage& gift) {
    Forget(gift);
    CheckButtonState();
}

void CollectAllButtonPresenter::SendingStarted(const std::string&, std::int32_t) {
    // Passing the current receivers stops a friend in that list from keeping the button open while
    // GiftSent() is still false.
    CheckButtonState(&_quickGiftManagerModel->GetCurrentGiftReceivers());
}

void CollectAllButtonPresenter::SendingCompleted(bool, const std::string&, std::int32_t) {
    CheckButtonState(&_quickGiftManagerModel->GetCurrentGiftReceivers());
}

void CollectAllButtonPresenter::ButtonClicked() {
    if (!(_modelPlain || _modelObject) || !(_friendOnlinePlain || _friendOnlineObject)) {
        return; // the scene is being torn down
    }
    // Set before sending, because SendingStarted and SendingCompleted call CheckButtonState, which
    // could open the button again in the middle of the exchange.
    _processing = true;
    _collectAllButtonView->BlockButton(true);
    std::vector<std::string> receivers;
    for (const auto& record : _friendOnlineService->Data()) {
        if (!record->GiftSent() && record->Profile()) {
            receivers.push_back(record->Profile()->UserId);
        }
    }
    if (receivers.empty()) {
        Collect();
        return;
    }
    // The result passed in is ignored: the claim follows whether or not the sending succeeded.
    _quickGiftManagerModel->SendGifts(receivers, [this, alive = _alive](bool) {
        if (*alive) {
            Collect();
        }
    });
}

void CollectAllButtonPresenter::Collect() {
    const auto count = static_cast<std::int32_t>(_gifts.size());
    if (count == 0) {
        // No claim will run, so no callback would clear the flag; it has to be released here
        // before the state is checked.
        _processing = false;
        CheckButtonState();
        return;
    }
    const auto balance = _registryDataAdapter->FriendGiftData();
    // The first balance entry's Count applies to every gift: 3 gifts at a Count of 20 give 60.
    // Without balance data the total is 0.
    const std::int32_t total =
        (balance && balance->Gifts && !balance->Gifts->empty() ? balance->Gifts->front().Count : 0) * count;
    // The claim's start empties the list.
    const GiftMessages gifts = _gifts;
    _quickGiftManagerModel->AcceptGifts(
        gifts,
        [this, alive = _alive] {
            if (*alive) {
                _collectAllButtonView->InitAcceptAnimation(_playerClientDataAdapter->Gold().Value());
            }
        },
        [this, alive = _alive, total] {
            if (!*alive) {
                return;
            }
            // Cleared before the check, since CanCollect refuses while it is set.
            _processing = false;
            CheckButtonState();
            // The gold is read as already holding the claimed total, so the start is worked back:
            // 500 now with a total of 60 animates 60 coins from 440.
            _collectAllButtonView->PlayAcceptAnimation(_playerClientDataAdapter->Gold().Value() - total, total);
        });
}

} // namespace VT::MainMenu::Friend
