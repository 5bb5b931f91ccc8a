#pragma once

// The collect-gift button of a friend-gift row on the activity tab: deletes the gift's message, grants its gold
// with the coins flying to the counter, and removes the rows of that message with one gift badge. An expired
// gift only warns and loses its row.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/widgets/InfinityScrollViews.h"

#include <memory>
#include <string>

namespace Engine {
class GameObject;
}

namespace VT {
class ExtendedButton;
class IPlayerClientDataAdapter;
} // namespace VT

namespace VT::MainMenu::Friend {

class ActivitiesTabView;
class FriendsActivityHandler;
class IInboxService;

class PlayerCollectGiftButton : public Engine::MonoBehaviour {
public:
    static constexpr const char* ExpiredKey = "UI_SOCIAL_FRIENDS_NOTIFY_COMPLIMENT_EXPIRED";

    Engine::Ref<InfinityShortProfileDataView> _shortProfileDataView;
    Engine::Ref<ExtendedButton> _collectGiftButton;
    Engine::Ref<Engine::GameObject> _collectGiftButtonBG;
    Engine::UIEvent<> OnClick;
    // In place of the client's profile adapter, when set.
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;

    void OnClicked();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DataChangedHandler(const InfinityShortProfileData& data);
    void RemoveRow(const std::string& messageId);
    void SetInteractable(bool value);
    IInboxService* Inbox() const;

    Engine::Ref<ActivitiesTabView> _activitiesTab;
    Engine::Ref<FriendsActivityHandler> _handler;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
