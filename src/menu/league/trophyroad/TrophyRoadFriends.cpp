/*
 * Places friends' avatars on a cell and rebuilds them whenever the cell gets new friends data.
 * TrophyRoadItemFriendsPresenter clears its view, writes the cell's band into the records,
 * detaches from the previous avatars, has the factory make new ones and hands them to the view in
 * drawing order. An avatar reads its record once, in Construct, so the band must be in the record
 * before the factory runs. The view destroys avatar objects, while the presenter looks after event
 * handlers.
 */
#include "menu/league/trophyroad/TrophyRoadFriends.h"

#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace VT::MainMenu {

float TrophyRoadFriendView::RelativePlace(std::int32_t rating, std::int32_t x1, std::int32_t x2) {
    // Both bounds are excluded, so the divisor is at least 2 here. Rating 150 in the band 100..300
    // gives 50 / 200 = 0.25.
    if (x1 < rating && rating < x2) {
        return static_cast<float>(rating - x1) / static_cast<float>(x2 - x1);
    }
    // Also catches an empty band: with x1 and x2 both 100, rating 99 gives 0 and rating 100 gives
    // 1, without a division by zero.
    return rating < x2 ? 0.0F : 1.0F;
}

void TrophyRoadFriendView::SetActiveView(bool value) {
    if (Engine::CanvasGroup* group = _contentHolderCanvasGroup.Get()) {
        group->setAlpha(value ? 1.0F : 0.0F);
        group->setInteractable(value);
        // Alpha alone would leave an invisible avatar that still catches touches meant for what
        // lies beneath it.
        group->setBlocksRaycasts(value);
    }
}

void TrophyRoadFriendView::SetRating(std::int32_t rating, std::int32_t x1, std::int32_t x2) {
    _place = Engine::Mathf::Clamp01(RelativePlace(rating, x1, x2));
    if (Engine::Text* text = _ratingText.Get()) {
        text->setText(std::to_string(rating));
    }
    if (Engine::RectTransform* holder = _contentHolder.Get()) {
        // Equal minimum and maximum anchors pin the holder to one point, so it keeps its relative
        // place when the cell changes size.
        holder->setAnchorMin({_place, 0.5F});
        holder->setAnchorMax({_place, 0.5F});
    }
}

void TrophyRoadFriendView::SetNickname(const std::string& nickname) {
    if (Engine::Text* text = _nicknameText.Get()) {
        text->setText(nickname);
    }
}

void TrophyRoadFriendView::SetAvatar(std::int32_t avatarId) {
    auto avatars = RecordsRegistryData::AvatarList();
    if (Engine::Image* image = _avatarImage.Get(); image && avatars) {
        image->setSprite(avatars->GetAvatar(avatarId));
    }
}

void TrophyRoadFriendView::StopTweens() {
    for (const auto& tween : _tweens) {
        if (tween) {
            tween->Kill();
        }
    }
    _tweens.clear();
}

void TrophyRoadFriendView::SetActiveInfoPanel(bool value) {
    // Running tweens go first. An opening fade still in progress would otherwise overwrite the
    // values set when the panel closes.
    StopTweens();
    Engine::CanvasGroup* panel = _infoPanelHolder.Get();
    Engine::Transform* avatar = _avatarHolder.Get();
    if (value) {
        if (panel) {
            panel->setInteractable(true);
            panel->setBlocksRaycasts(true);
            _tweens.push_back(Engine::Tweens::FadeTo(*panel, 1.0F, 0.3F));
        }
        if (avatar) {
            _tweens.push_back(Engine::Tweens::ScaleTo(*avatar, 1.2F, 0.3F));
            // Only the height is animated; x and z keep their present values.
            const Engine::Vector3 at = avatar->localPosition();
            _tweens.push_back(Engine::Tweens::LocalMoveTo(*avatar, {at.x, 100.0F, at.z}, 0.3F));
        }
        return;
    }
    // Closing sets the end values at once, with no tween, so a reused or hidden avatar is not
    // caught halfway.
    if (panel) {
        panel->setInteractable(false);
        panel->setBlocksRaycasts(false);
        panel->setAlpha(0.0F);
    }
    if (avatar) {
        avatar->setLocalScale({1.0F, 1.0F, 1.0F});
        // The rest position that opening starts from: the avatar rises from 90 to 100 and grows
        // from 1 to 1.2.
        avatar->setLocalPosition({0.0F, 90.0F, 0.0F});
    }
}

void TrophyRoadFriendPresenter::Construct(FriendRecord data, ITrophyRoadFriendView& view) {
    _view = &view;
    _data = std::move(data);
    // Without a record the view keeps its prefab look, but View already returns it.
    if (!_data) {
        return;
    }
    view.SetRating(_data->Rating, _data->X1, _data->X2);
    view.SetNickname(_data->Nickname);
    view.SetAvatar(_data->AvatarId);
    // The panel state comes from the record, so an open panel opens again when its avatar is
    // rebuilt.
    view.SetActiveInfoPanel(_data->InfoPanelState);
    view.SetActiveView(_data->Active);
}

void TrophyRoadItemFriendsView::DisplayItems(const std::vector<ITrophyRoadFriendPresenter*>& items) {
    Clear();
    Engine::RectTransform* container = _container.Get();
    for (ITrophyRoadFriendPresenter* item : items) {
        Engine::GameObject& object = item->Object();
        _items.emplace_back(&object);
        if (container) {
            object.transform().SetParent(container, false);
            // Set after the change of parent, so the avatar ends at scale 1 whatever that step
            // left behind.
            object.transform().setLocalScale({1.0F, 1.0F, 1.0F});
        }
    }
}

void TrophyRoadItemFriendsView::Clear() {
    for (const auto& item : _items) {
        // The object may have been destroyed elsewhere; its reference then yields null and is
        // skipped.
        if (Engine::GameObject* object = item.Get()) {
            Engine::Object::Destroy(object);
        }
    }
    _items.clear();
}

std::vector<Engine::GameObject*> TrophyRoadItemFriendsView::Shown() const {
    std::vector<Engine::GameObject*> shown;
    for (const auto& item : _items) {
        if (Engine::GameObject* object = item.Get()) {
            shown.push_back(object);
        }
    }
    return shown;
}

void TrophyRoadItemFriendsView::OnDisable() {
    if (_clearOnDisable) {
        Clear();
    }
}

void TrophyRoadItemFriendsPresenter::Construct(ITrophyRoadFriendFactory& factory, ITrophyRoadItemFriendsView& view) {
    _factory = &factory;
    _view = &view;
}

void TrophyRoadItemFriendsPresenter::Unsubscribe() {
    for (const auto& item : _items) {
        // A component that is gone gives null here, and its handlers went with it.
        if (auto* presenter = dynamic_cast<TrophyRoadFriendPresenter*>(item.Get())) {
            presenter->OnClick() -= {this, &TrophyRoadItemFriendsPresenter::OnClicked};
            presenter->OnClickInfo() -= {this, &TrophyRoadItemFriendsPresenter::OnClickedInfo};
        }
    }
    _items.clear();
}

void TrophyRoadItemFriendsPresenter::SetData(const OptionalFriends& friends, std::int32_t x1, std::int32_t x2) {
    if (!_view) {
        return;
    }
    _view->Clear();
    if (!friends) {
        Unsubscribe();
        return;
    }
    // The records are shared, so this changes the caller's friends too. It has to precede Create,
    // which already reads X1 and X2.
    for (const FriendRecord& record : *friends) {
        record->X1 = x1;
        record->X2 = x2;
    }
    Unsubscribe();
    std::vector<ITrophyRoadFriendPresenter*> made;
    for (const FriendRecord& record : *friends) {
        // Without a factory, or when it returns null, the friend is left out and the others still
        // appear.
        ITrophyRoadFriendPresenter* presenter = _factory ? _factory->Create(record) : nullptr;
        if (!presenter) {
            continue;
        }
        presenter->OnClick() += {this, &TrophyRoadItemFriendsPresenter::OnClicked};
        presenter->OnClickInfo() += {this, &TrophyRoadItemFriendsPresenter::OnClickedInfo};
        if (auto* component = dynamic_cast<Engine::Component*>(presenter)) {
            _items.emplace_back(component);
        }
        made.push_back(presenter);
    }
    // Ascending rating, equal ratings in list order: the highest is drawn last.
    std::stable_sort(made.begin(), made.end(), [](ITrophyRoadFriendPresenter* a, ITrophyRoadFriendPresenter* b) {
        return a->Data()->Rating < b->Data()->Rating;
    });
    _view->DisplayItems(made);
}

} // namespace VT::MainMenu
