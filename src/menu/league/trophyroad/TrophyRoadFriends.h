/*
 * Declares the avatar's view and presenter, the factory that makes avatars, and the view and
 * presenter that manage the avatars of one cell. A press goes to TrophyRoadFriendPresenter, which
 * raises an event with itself as the argument. TrophyRoadItemFriendsPresenter raises it again on
 * its own event, so listeners of the cell stay attached while avatars come and go.
 */
#pragma once

// Friends standing on the road: one avatar per friend on the item whose band holds the friend's rating.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Factory.h"
#include "engine/di/Inject.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
class Tweener;
} // namespace Engine

namespace VT::MainMenu {

class ITrophyRoadFriendView {
public:
    virtual ~ITrophyRoadFriendView() = default;
    virtual void SetActiveView(bool value) = 0;
    virtual void SetRating(std::int32_t rating, std::int32_t x1, std::int32_t x2) = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual void SetAvatar(std::int32_t avatarId) = 0;
    virtual void SetActiveInfoPanel(bool value) = 0;
};

class TrophyRoadFriendView : public Engine::MonoBehaviour, public ITrophyRoadFriendView {
public:
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Ref<Engine::Text> _ratingText;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::RectTransform> _contentHolder;
    Engine::Ref<Engine::CanvasGroup> _contentHolderCanvasGroup;
    Engine::Ref<Engine::Transform> _avatarHolder;
    Engine::Ref<Engine::CanvasGroup> _infoPanelHolder;

    // Where along the cell the avatar stands: (rating - x1) / (x2 - x1) inside the band, else 0 below X2
    // and 1 from it.
    static float RelativePlace(std::int32_t rating, std::int32_t x1, std::int32_t x2);

    void SetActiveView(bool value) override;
    void SetRating(std::int32_t rating, std::int32_t x1, std::int32_t x2) override;
    void SetNickname(const std::string& nickname) override;
    void SetAvatar(std::int32_t avatarId) override;
    void SetActiveInfoPanel(bool value) override;

    // From 0 at the lower end of the band to 1 at the upper end. It is updated by SetRating even
    // when no holder is set.
    float Place() const { return _place; }

protected:
    // Tweens act on objects of this avatar and last up to 0.3 seconds, so they have to stop when
    // it goes away.
    void OnDestroy() override { StopTweens(); }

private:
    void StopTweens();

    float _place = 0.0F;
    // Kept so that a tween can be killed before it ends. SetActiveInfoPanel empties the list at
    // each call.
    std::vector<std::shared_ptr<Engine::Tweener>> _tweens;
};

// Ties one friend's record to its avatar. Both events pass the presenter, from which a listener
// gets the record through Data.
class TrophyRoadFriendPresenter : public Engine::MonoBehaviour,
                                  public ITrophyRoadFriendPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadFriendPresenter);

public:
    // The record is a shared pointer, so the avatar and the friends list refer to the same data.
    // The view is filled once here; later changes to the record do not reach it by themselves.
    void Construct(FriendRecord data, ITrophyRoadFriendView& view);
    Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnClick() override { return _onClick; }
    Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnClickInfo() override { return _onClickInfo; }
    const FriendRecord& Data() const override { return _data; }
    // Lets the item view reach the object to place and destroy it through the interface, without
    // knowing the component class.
    Engine::GameObject& Object() override { return gameObject(); }
    ITrophyRoadFriendView* View() const { return _view; }
    // Bound to the avatar's two buttons.
    void Click() { _onClick.Invoke(*this); }
    void ClickInfo() { _onClickInfo.Invoke(*this); }

private:
    FriendRecord _data;
    ITrophyRoadFriendView* _view = nullptr;
    Engine::Event<void(ITrophyRoadFriendPresenter&)> _onClick;
    Engine::Event<void(ITrophyRoadFriendPresenter&)> _onClickInfo;
};

class ITrophyRoadFriendFactory {
public:
    virtual ~ITrophyRoadFriendFactory() = default;
    // Null is an accepted result: TrophyRoadItemFriendsPresenter::SetData skips that friend.
    virtual ITrophyRoadFriendPresenter* Create(FriendRecord data) = 0;
};

class TrophyRoadFriendFactory : public Engine::Factory<TrophyRoadFriendPresenter, FriendRecord>,
                                public ITrophyRoadFriendFactory {
public:
    static constexpr const char* Template = "Prefabs/TrophyRoad/TrophyRoadFriend";
    ITrophyRoadFriendPresenter* Create(FriendRecord data) override {
        // The base class has to be named, because a plain Create would call this override again
        // without end.
        return Engine::Factory<TrophyRoadFriendPresenter, FriendRecord>::Create(std::move(data));
    }
};

class ITrophyRoadItemFriendsView {
public:
    virtual ~ITrophyRoadItemFriendsView() = default;
    virtual void DisplayItems(const std::vector<ITrophyRoadFriendPresenter*>& items) = 0;
    virtual void Clear() = 0;
    virtual void SetClearOnDisable(bool value) = 0;
};

// Takes charge of the objects it displays: Clear destroys them, and DisplayItems calls Clear
// before showing a new set.
class TrophyRoadItemFriendsView : public Engine::MonoBehaviour, public ITrophyRoadItemFriendsView {
public:
    Engine::Ref<Engine::RectTransform> _container;

    void DisplayItems(const std::vector<ITrophyRoadFriendPresenter*>& items) override;
    void Clear() override;
    void SetClearOnDisable(bool value) override { _clearOnDisable = value; }
    // The avatars shown, in drawing order.
    std::vector<Engine::GameObject*> Shown() const;

protected:
    void OnDisable() override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> _items;
    // By default the avatars are destroyed as soon as the view is disabled. With false they
    // survive until the next Clear or DisplayItems.
    bool _clearOnDisable = true;
};

class TrophyRoadItemFriendsPresenter : public Engine::MonoBehaviour,
                                       public ITrophyRoadItemFriendsPresenter,
                                       public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadItemFriendsPresenter);

public:
    void Construct(ITrophyRoadFriendFactory& factory, ITrophyRoadItemFriendsView& view);
    Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnFriendButtonClicked() override {
        return _onFriendButtonClicked;
    }
    Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnFriendInfoButtonClicked() override {
        return _onFriendInfoButtonClicked;
    }
    void SetData(const OptionalFriends& friends, std::int32_t x1, std::int32_t x2) override;
    // Goes straight to the view, so Construct has to come first.
    void SetClearOnDisable(bool value) override { _view->SetClearOnDisable(value); }

protected:
    // Detaches handlers only. Destroying the avatars remains with the view.
    void OnDestroy() override { Unsubscribe(); }

private:
    void Unsubscribe();
    void OnClicked(ITrophyRoadFriendPresenter& presenter) { _onFriendButtonClicked.Invoke(presenter); }
    void OnClickedInfo(ITrophyRoadFriendPresenter& presenter) { _onFriendInfoButtonClicked.Invoke(presenter); }

    ITrophyRoadFriendFactory* _factory = nullptr;
    ITrophyRoadItemFriendsView* _view = nullptr;
    // References to components, not plain interface pointers: the view may destroy an avatar
    // first, and a Ref can then report that it is gone.
    std::vector<Engine::Ref<Engine::Component>> _items;
    Engine::Event<void(ITrophyRoadFriendPresenter&)> _onFriendButtonClicked;
    Engine::Event<void(ITrophyRoadFriendPresenter&)> _onFriendInfoButtonClicked;
};

} // namespace VT::MainMenu
