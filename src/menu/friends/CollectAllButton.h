#pragma once

// The friends window's one button for the whole gift exchange: a quick gift to every friend not yet gifted in
// this gift period, then every received quick gift claimed in one request, with the coins flying in for the
// total.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/QuickGifts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace VT::MainMenu::Friend {

class ICollectAllButtonView {
public:
    virtual ~ICollectAllButtonView() = default;
    virtual Engine::Event<void()>& OnButtonClicked() = 0;
    virtual void BlockButton(bool block) = 0;
    virtual void InitAcceptAnimation(std::int32_t goldAmount) = 0;
    virtual void PlayAcceptAnimation(std::int32_t initialAmount, std::int32_t amount) = 0;
};

class CollectAllButtonView : public Engine::MonoBehaviour, public ICollectAllButtonView {
public:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _disabledImage;

    Engine::Event<void()>& OnButtonClicked() override { return _onButtonClicked; }
    void BlockButton(bool block) override;
    void InitAcceptAnimation(std::int32_t goldAmount) override;
    void PlayAcceptAnimation(std::int32_t initialAmount, std::int32_t amount) override;
    // The button.
    void Clicked() { _onButtonClicked.Invoke(); }

private:
    Engine::Event<void()> _onButtonClicked;
};

class CollectAllButtonPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(CollectAllButtonPresenter);

public:
    void Construct(IQuickGiftManagerModel& quickGiftManagerModel, ICollectAllButtonView& collectAllButtonView,
                   IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter,
                   IFriendOnlineService& friendOnlineService);

    bool Processing() const { return _processing; }
    const GiftMessages& Gifts() const { return _gifts; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Whether the button may be pressed now.
    bool CanCollect(const std::vector<std::string>* sendingTo, bool force) const;
    void CheckButtonState(const std::vector<std::string>* sendingTo = nullptr, bool force = false);
    void ButtonClicked();
    void Collect();
    void Forget(const GiftMessage& gift);
    void GiftClaimStarted(const GiftMessage& gift);
    void GiftExpired(const GiftMessage& gift);
    void SendingStarted(const std::string&, std::int32_t);
    void SendingCompleted(bool, const std::string&, std::int32_t);
    void CooldownReset() { CheckButtonState(nullptr, true); }
    void FriendsChanged(const FriendFetched&) { CheckButtonState(); }

    IQuickGiftManagerModel* _quickGiftManagerModel = nullptr;
    ICollectAllButtonView* _collectAllButtonView = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    IFriendOnlineService* _friendOnlineService = nullptr;
    // The model and the friends service live on other objects, which a teardown may destroy first: their
    // subscriptions are removed only while they are there (a collaborator that is no engine object outlives us).
    Engine::Ref<Engine::Object> _modelObject;
    Engine::Ref<Engine::Object> _friendOnlineObject;
    bool _modelPlain = false;
    bool _friendOnlinePlain = false;
    GiftMessages _gifts;
    bool _processing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
