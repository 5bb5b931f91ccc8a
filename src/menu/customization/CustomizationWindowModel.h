/*
 * Declares an interface for the window's data and the component that implements it. Listeners
 * attach through subscribe and unsubscribe pairs that forward to the component's own event fields.
 * Construct must hand over the collaborators before Initialize, which hooks the model to the
 * profile; OnDestroy undoes that hooking. The collaborators are plain pointers that start out null
 * and are tested before use.
 */
#pragma once

// The customization window's data side: the player's bodies, weapons, emotes and chosen tints, what is worn,
// the random cards and the collection counts, all computed afresh from the profile and the customization
// helper; choices go out as profile operations and come back as the events below.

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/customization/InventoryFollower.h"
#include "menu/services/CustomizationHelper.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::MainMenuClasses::Customization::Model {

// Callers can work against this type without knowing the component's event fields or
// collaborators. Items are shared pointers and may be null, which stands for nothing found or no
// helper.
class ICustomizationWindowModel {
public:
    using Item = std::shared_ptr<DataContainers::Customization::ISkinServerData>;
    using ItemEvent = Engine::Event<void(Item)>;

    virtual ~ICustomizationWindowModel() = default;

    virtual void SubscribeOnSkinAdded(ItemEvent::Handler handler) = 0;
    // Removal takes a handler equal to the one subscribed; an object and method pair built afresh
    // will do, as the component itself does when it detaches.
    virtual void UnsubscribeOnSkinAdded(const ItemEvent::Handler& handler) = 0;
    virtual void SubscribeOnWeaponAdded(ItemEvent::Handler handler) = 0;
    virtual void UnsubscribeOnWeaponAdded(const ItemEvent::Handler& handler) = 0;
    virtual void SubscribeOnEmoteAdded(ItemEvent::Handler handler) = 0;
    virtual void UnsubscribeOnEmoteAdded(const ItemEvent::Handler& handler) = 0;
    virtual void SubscribeOnUsedSkinChangedEvent(ItemEvent::Handler handler) = 0;
    virtual void UnsubscribeOnUsedSkinChangedEvent(const ItemEvent::Handler& handler) = 0;
    virtual void SubscribeOnUsedWeaponChangedEvent(ItemEvent::Handler handler) = 0;
    virtual void UnsubscribeOnUsedWeaponChangedEvent(const ItemEvent::Handler& handler) = 0;

    // Needed for the added-item and used-item events to follow the profile; the queries below do
    // not depend on it.
    virtual void Initialize() = 0;
    virtual std::vector<Item> GetBaseBodiesData() = 0;
    virtual std::vector<Item> GetBodiesData() = 0;
    virtual std::vector<Item> GetWeaponsData() = 0;
    virtual std::vector<Item> GetEmotesData() = 0;
    // One body per base the player has: the chosen tint, or the base itself where no tint was
    // chosen.
    virtual std::vector<Item> GetBodyChosenRecolors() = 0;
    virtual Item GetUsedBodySkinData() = 0;
    virtual Item GetUsedWeaponSkinData() = 0;
    virtual Item GetRandomBodyCard() = 0;
    virtual Item GetRandomWeaponCard() = 0;
    virtual Item GetBaseData(const Item& item) = 0;
    // Setters that take an item ignore null. They return nothing, so the outcome shows through the
    // used-item events.
    virtual void SetUsedBodySkin(const Item& item) = 0;
    virtual void SetUsedWeaponSkin(const Item& item) = 0;
    // No item is passed: the request itself asks for a random choice for the slot.
    virtual void SetRandomBodySkin() = 0;
    virtual void SetRandomWeaponSkin() = 0;
    virtual void SetBodyChosenRecolor(const Item& item) = 0;
    virtual std::size_t GetPlayerBaseBodiesCount() = 0;
    virtual std::size_t GetPlayerWeaponsCount() = 0;
    // These ask the helper with its first argument false, where the player counts pass true, and
    // leave out the random card's id.
    virtual std::size_t GetAllBaseBodiesCount() = 0;
    virtual std::size_t GetAllWeaponsCount() = 0;
    // Null when no registry adapter was supplied.
    virtual std::shared_ptr<DataContainers::Customization::ISkinMetaData> GetSkinMeta(std::string_view itemId) = 0;
    virtual bool IsNewItem(std::string_view itemId) = 0;
};

// Holds its events and its inventory follower by value and shares ownership of the customization
// model, while the adapters and the helper belong to someone else.
class CustomizationWindowModel : public Engine::MonoBehaviour,
                                 public ICustomizationWindowModel,
                                 public Engine::IInjectable {
    VT_INJECTABLE(CustomizationWindowModel);

public:
    // The arguments are kept by address, not copied, so each must stay alive while this model may
    // use it.
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter,
                   VT::Customization::ICustomizationHelper& helper);

    ItemEvent OnSkinAdded;
    ItemEvent OnWeaponAdded;
    ItemEvent OnEmoteAdded;
    // Raised only for a non-empty id that differs from the old one; a cleared id stays silent.
    ItemEvent OnUsedSkinChangedEvent;
    ItemEvent OnUsedWeaponChangedEvent;
    // These carry no item; they are raised before the random request is sent.
    Engine::Event<void()> OnRandomSkinUsedEvent;
    Engine::Event<void()> OnRandomWeaponUsedEvent;

    // Each pair forwards to the matching event field, so handlers added directly to the field and
    // those added through the interface share one list.
    void SubscribeOnSkinAdded(ItemEvent::Handler handler) override { OnSkinAdded += std::move(handler); }
    void UnsubscribeOnSkinAdded(const ItemEvent::Handler& handler) override { OnSkinAdded -= handler; }
    void SubscribeOnWeaponAdded(ItemEvent::Handler handler) override { OnWeaponAdded += std::move(handler); }
    void UnsubscribeOnWeaponAdded(const ItemEvent::Handler& handler) override { OnWeaponAdded -= handler; }
    void SubscribeOnEmoteAdded(ItemEvent::Handler handler) override { OnEmoteAdded += std::move(handler); }
    void UnsubscribeOnEmoteAdded(const ItemEvent::Handler& handler) override { OnEmoteAdded -= handler; }
    void SubscribeOnUsedSkinChangedEvent(ItemEvent::Handler handler) override {
        OnUsedSkinChangedEvent += std::move(handler);
    }
    void UnsubscribeOnUsedSkinChangedEvent(const ItemEvent::Handler& handler) override {
        OnUsedSkinChangedEvent -= handler;
    }
    void SubscribeOnUsedWeaponChangedEvent(ItemEvent::Handler handler) override {
        OnUsedWeaponChangedEvent += std::move(handler);
    }
    void UnsubscribeOnUsedWeaponChangedEvent(const ItemEvent::Handler& handler) override {
        OnUsedWeaponChangedEvent -= handler;
    }

    void Initialize() override;
    std::vector<Item> GetBaseBodiesData() override;
    std::vector<Item> GetBodiesData() override;
    std::vector<Item> GetWeaponsData() override;
    std::vector<Item> GetEmotesData() override;
    std::vector<Item> GetBodyChosenRecolors() override;
    Item GetUsedBodySkinData() override;
    Item GetUsedWeaponSkinData() override;
    Item GetRandomBodyCard() override;
    Item GetRandomWeaponCard() override;
    Item GetBaseData(const Item& item) override;
    void SetUsedBodySkin(const Item& item) override;
    void SetUsedWeaponSkin(const Item& item) override;
    void SetRandomBodySkin() override;
    void SetRandomWeaponSkin() override;
    void SetBodyChosenRecolor(const Item& item) override;
    std::size_t GetPlayerBaseBodiesCount() override;
    std::size_t GetPlayerWeaponsCount() override;
    std::size_t GetAllBaseBodiesCount() override;
    std::size_t GetAllWeaponsCount() override;
    std::shared_ptr<DataContainers::Customization::ISkinMetaData> GetSkinMeta(std::string_view itemId) override;
    bool IsNewItem(std::string_view itemId) override;

    void OnDestroy() override;

private:
    void InventoryItemAdded(std::shared_ptr<Models::ProfileInventoryItemModel> entry);
    void SkinIdChanged(std::string oldValue, std::string newValue);
    void WeaponIdChanged(std::string oldValue, std::string newValue);
    // Shared by Initialize and OnDestroy, so it must cope with nothing being subscribed yet.
    void Unsubscribe();

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    VT::Customization::ICustomizationHelper* _helper = nullptr;
    // Reports inventory additions to InventoryItemAdded from Follow until Leave.
    InventoryFollower _inventory;
    // The customization model whose id events Initialize subscribed to.
    std::shared_ptr<Models::ProfileCustomizationModel> _customization;
};

} // namespace VT::MainMenuClasses::Customization::Model
