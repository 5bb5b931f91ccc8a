#pragma once

// Joins the server gifts' model to the gift window's maker, and runs both gift checks when the menu's start-up
// order reaches the gift step.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "menu/friends/FriendGifts.h"
#include "menu/shell/ServicesOrderController.h"

namespace VT::MainMenu::Friend {

// What shows a server gift: the gift window's maker.
class IGiftsManagerView {
public:
    virtual ~IGiftsManagerView() = default;
    virtual void ResponseGlobalGift(const Models::GlobalGiftModel& gift) = 0;
    virtual void ResponseTargetGift(const Models::GiftMessageModel& gift) = 0;
};

class GiftsManagerController : public Engine::MonoBehaviour, public Shell::IGiftsManagerController {
public:
    static GiftsManagerController* Instance() { return _instance->Get(); }
    static void Instance(GiftsManagerController* controller);

    // Set by the unit that makes the controller: the view a component on some object.
    IGiftsManagerView* _giftsManagerView = nullptr;
    Engine::Ref<Engine::Component> _giftsManagerViewComponent;
    Engine::Ref<GiftsManagerModel> _giftsManagerModel;

    void SetView(IGiftsManagerView& view);
    void Check() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    IGiftsManagerView* View() const { return _giftsManagerViewComponent.Get() ? _giftsManagerView : nullptr; }

    static inline Engine::PerWorld<Engine::Ref<GiftsManagerController>> _instance;
    Engine::Ref<GiftsManagerModel> _subscribedModel;
    IGiftsManagerView* _subscribedView = nullptr;
};

} // namespace VT::MainMenu::Friend
