#pragma once

// The feed's list on screen: a recycled scroll view whose rows are bound to list positions as it scrolls, each
// row showing the one block that fits its item (an activity, a quick gift, a friend request) or the loading
// block, and the activity block, which turns a friend's achievement into a localized message.

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/RecycledListView.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/FriendWindowParts.h"
#include "menu/shell/home/ItemPresenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class PointerEventData;
class Text;
} // namespace Engine

namespace VT {
class ScrollRectEx;
class TimeSpanTextView;
namespace DataContainers {
class CardServerData;
namespace TrophyRoad {
class NewLeagueServerData;
}
} // namespace DataContainers
namespace MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}
namespace Shell {
class LoadingAnimation;
}
} // namespace VT

namespace VT::MainMenu::Friend {

using ShortProfilePresenter = Shell::IItemPresenter<ShortProfileModel>;
// A feed row's card, one for each of the row's blocks, each asked for by its block's name.
using ActivityProfilePresenter = Engine::Named<ShortProfilePresenter, "ActivityProfile">;
using QuickGiftProfilePresenter = Engine::Named<ShortProfilePresenter, "QuickGiftProfile">;
using RequestProfilePresenter = Engine::Named<ShortProfilePresenter, "InviteProfile">;

enum class ActivityItemViewMode : std::int32_t { ActivityItem = 0, LoadingItem = 1 };

class IActivityItemPresenter {
public:
    virtual ~IActivityItemPresenter() = default;
    virtual void SetData(const ActivityItem& item) = 0;
};

class IActivityScrollView {
public:
    virtual ~IActivityScrollView() = default;
    virtual Engine::Event<void(IActivityItemPresenter& row, int index)>& OnItemReloaded() = 0;
    virtual Engine::Event<void(float position)>& OnDragEnd() = 0;
    virtual void Init() = 0;
    virtual void Setup(int count) = 0;
    virtual void Reload() = 0;
};

// The recycled list: rows made by the container from the row template, so their parts get what they need.
class ActivityScrollView : public TemplateRowsView<IActivityItemPresenter>, public IActivityScrollView {
public:
    Engine::Event<void(IActivityItemPresenter&, int)>& OnItemReloaded() override { return RowReloaded(); }
    Engine::Event<void(float)>& OnDragEnd() override { return DragEnded(); }
    void Init() override { PrepareRows(); }
    void Setup(int count) override { SetRowCount(count); }
    void Reload() override { RefreshRows(); }
};

class ActivityScrollPresenter : public Engine::MonoBehaviour,
                                public IActivityScrollPresenter,
                                public Engine::IInjectable {
    VT_INJECTABLE(ActivityScrollPresenter);

public:
    void Construct(IActivityScrollView& activityScrollView);

    Engine::Event<void()>& OnScrolledToEnd() override { return _onScrolledToEnd; }
    void Init() override { _activityScrollView->Init(); }
    void SetData(std::shared_ptr<const ActivityItems> items) override;

protected:
    void OnDestroy() override;

private:
    void ItemReloaded(IActivityItemPresenter& row, int index);
    void DragEnd(float position);

    IActivityScrollView* _activityScrollView = nullptr;
    std::shared_ptr<const ActivityItems> _data;
    Engine::Event<void()> _onScrolledToEnd;
};

class IActivityItemView {
public:
    virtual ~IActivityItemView() = default;
    virtual void SetMode(ActivityItemViewMode mode) = 0;
    virtual void PlayLoadingAnimation() = 0;
    virtual void StopLoadingAnimation() = 0;
};

class ActivityItemView : public Engine::MonoBehaviour, public IActivityItemView {
public:
    Engine::Ref<Engine::CanvasGroup> _activityCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _loadingCanvasGroup;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;

    void SetMode(ActivityItemViewMode mode) override;
    void PlayLoadingAnimation() override;
    void StopLoadingAnimation() override;
};

// One row: the blocks of the row's kinds of content, one shown at a time.
class ActivityItemPresenter : public Engine::MonoBehaviour, public IActivityItemPresenter, public Engine::IInjectable {
    VT_INJECTABLE(ActivityItemPresenter);

public:
    void Construct(IActivityItemView& activityItemView);
    void SetData(const ActivityItem& item) override;
    const std::vector<IActivityHandler*>& Handlers() const { return _activityHandlers; }

protected:
    void Awake() override;

private:
    IActivityItemView* _activityItemView = nullptr;
    std::vector<IActivityHandler*> _activityHandlers;
};

class IActivityView {
public:
    using ActivityType = Models::FriendActivityType;
    virtual ~IActivityView() = default;
    virtual void ShowContent() = 0;
    virtual void HideContent() = 0;
    virtual void SetMessage(ActivityType type) = 0;
    virtual void SetMessage(ActivityType type, const DataContainers::CardServerData& card) = 0;
    virtual void SetMessage(ActivityType type, const DataContainers::TrophyRoad::NewLeagueServerData* league,
                            std::int32_t stage) = 0;
    virtual void SetCard(const std::shared_ptr<DataContainers::CardServerData>& card) = 0;
    virtual void SetCardVisibility(bool visible) = 0;
    virtual void SetAvatar(std::int32_t avatarId) = 0;
    virtual void SetNickname(const std::string& text) = 0;
    virtual void SetTime(const DateTime& time) = 0;
};

class ActivityView : public Engine::MonoBehaviour, public IActivityView, public Engine::IInjectable {
    VT_INJECTABLE(ActivityView);

public:
    Engine::Ref<Engine::Text> _messageText;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _cardIcon;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Ref<TimeSpanTextView> _timeSpanTextView;
    Engine::Event<void()> _onShowContent;
    Engine::Event<void()> _onHideContent;

    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }

    void ShowContent() override { _onShowContent.Invoke(); }
    void HideContent() override { _onHideContent.Invoke(); }
    void SetMessage(ActivityType type) override;
    void SetMessage(ActivityType type, const DataContainers::CardServerData& card) override;
    void SetMessage(ActivityType type, const DataContainers::TrophyRoad::NewLeagueServerData* league,
                    std::int32_t stage) override;
    void SetCard(const std::shared_ptr<DataContainers::CardServerData>& card) override;
    void SetCardVisibility(bool visible) override;
    void SetAvatar(std::int32_t avatarId) override;
    void SetNickname(const std::string& text) override;
    void SetTime(const DateTime& time) override;

    // The message of a kind without a card or league ("" for any other kind).
    static std::string MessageOf(ActivityType type);
    // A card kind's message with the card's localized name ("" for any other kind).
    static std::string MessageOf(ActivityType type, const DataContainers::CardServerData& card);
    // The league's localized name, a space and the stage numeral; the name alone for a stage outside 0 to 2,
    // empty without the league or its meta record.
    std::string LeagueText(const DataContainers::TrophyRoad::NewLeagueServerData* league, std::int32_t stage) const;

private:
    void Write(const std::string& text);

    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

// The activity block of a row.
class ActivityHandler : public Engine::MonoBehaviour, public IActivityHandler, public Engine::IInjectable {
    VT_INJECTABLE(ActivityHandler);

public:
    void Construct(IActivityView& activityView, ActivityProfilePresenter profilePresenter,
                   IRegistryDataAdapter& registryDataAdapter);

    bool CanHandle(ActivityItemType type) const override { return type == ActivityItemType::Activity; }
    void Show(const ActivityItem& item) override;
    void Hide() override { _activityView->HideContent(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fill();
    void LanguageChanged() { Fill(); }

    IActivityView* _activityView = nullptr;
    ShortProfilePresenter* _profilePresenter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    ActivityItem _data;
};

} // namespace VT::MainMenu::Friend
