#pragma once

// The gift pop-up: one window per server gift (a global one for every player, or a targeted one from the
// support inbox), queued among the menu's pop-ups. It lists the gift's items by kind; confirming grants them
// all in one combined profile operation, deletes the gift on the backend once they are granted, plays the
// fireworks and the items' arrivals, and closes. Also the view that opens a chest bought in the platform store.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "menu/friends/GiftsManagerController.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "profile/operations/PlayerSendCombinedRequests.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class Identified;
namespace DataContainers {
class CurrencyServerData;
}
namespace Models {
class GiftModel;
}
class MagneticScroll;
} // namespace VT

namespace VT::MainMenu::Lootbox {

using Friend::GiftType;
using GiftTexts = std::map<std::string, std::map<std::string, std::string>>;

// One gift item: the record its id names (none when no record has it) and its count.
struct GiftSortEntry {
    std::shared_ptr<Identified> Record;
    std::int32_t Count = 0;
};

// Chests first (by sort priority), then cards (legendary first), then currencies (gems, gold, the rest);
// skins and records of no kind, or none, after them.
struct GiftSort {
    static int Compare(const GiftSortEntry& x, const GiftSortEntry& y);
    bool operator()(const GiftSortEntry& x, const GiftSortEntry& y) const { return Compare(x, y) < 0; }
};

// The items' arrivals: card bars fill, then currency flies from its tile to its counter.
class GiftWindowAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    Engine::Ref<MagneticScroll> _magneticScroll;
    Engine::Ref<Engine::GameObject> _leftArrow;
    Engine::Ref<Engine::GameObject> _rightArrow;
    // The tiles' holder, whose children the arrows count.
    Engine::Ref<Engine::Transform> _itemsHolder;
    std::int32_t GiftsAmount = 4;

    void Initialize();
    void AddCardAnimation(Engine::GameObject& tile);
    void AddCurrencyAnimation(Engine::GameObject& tile, std::shared_ptr<DataContainers::CurrencyServerData> currency,
                              std::int32_t count);
    void PlayAllAnimations(std::function<void()> onComplete);
    void PrepareToStartAnimation();
    void PlayStartAnimation();
    void ShowArrows(bool left, bool right);

    std::size_t CardAnimations() const { return _cardAnimations.size(); }
    std::size_t CurrencyAnimations() const { return _currencyAnimations.size(); }

protected:
    void OnDestroy() override;

private:
    struct CurrencyFlight {
        Engine::Ref<Engine::GameObject> Tile;
        std::shared_ptr<DataContainers::CurrencyServerData> Currency;
        std::int32_t Count = 0;
    };

    Engine::Task<> Play(std::function<void()> onComplete);
    void IndexChanged(int index);

    std::vector<std::function<void()>> _cardAnimations;
    std::vector<CurrencyFlight> _currencyAnimations;
    bool _subscribed = false;
};

class GiftWindow : public Engine::MonoBehaviour, public Shell::IWaitingWindow, public Shell::IRegisteringWindow {
public:
    static constexpr std::int32_t GiftsAmount = 4;
    static constexpr double RemoveDelay = 2.0;
    static constexpr const char* HeaderField = "header";
    static constexpr const char* BodyField = "customDescription";

    Engine::Ref<Engine::RectTransform> _itemsHolder;
    std::string _currencyTemplate;
    std::string _cardTemplate;
    std::string _chestTemplate;
    std::string _skinTemplate;
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _bodyText;
    Engine::Ref<Engine::Button> _confirmButton;
    Engine::Ref<Engine::ScrollRect> _scrollRect;

    // The gift window's grant and accept: set by the window's maker.
    Engine::Ref<Friend::GiftsManagerModel> _giftsManagerModel;

    Shell::Priority Priority() const override { return Shell::Priority::GiftWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;

    void Initialize(GiftType type, std::string id, const GiftTexts& texts, const std::vector<Models::GiftModel>& items);
    void Confirm();
    void OnShow();
    void RemoveWindow();

    GiftType Type() const { return _type; }
    const std::string& Id() const { return _id; }
    const std::vector<Requests::PlayerSendCombinedRequests::Request>& RequestList() const { return _requests; }
    bool IsShown() const { return _shown; }

protected:
    void Awake() override;

private:
    Engine::Task<> QueueAfterWelcome();
    Engine::GameObject* AddTile(const std::string& tileTemplate, const std::shared_ptr<Identified>& record);
    void AddEntry(const GiftSortEntry& entry);

    GiftWindowAnimation* _animation = nullptr;
    GiftType _type = GiftType::Global;
    std::string _id;
    std::vector<Requests::PlayerSendCombinedRequests::Request> _requests;
    bool _opened = false;
    bool _shown = false;
};

// Makes one gift window per gift the gift check finds.
class GiftsManagerView : public Engine::MonoBehaviour, public Friend::IGiftsManagerView {
public:
    static constexpr const char* WindowTemplate = "Prefabs/UI/Gifts/GiftWindow";

    static GiftsManagerView* Instance();

    std::string _giftWindowTemplate{WindowTemplate};
    Engine::Ref<Engine::Transform> _holder;
    Engine::Ref<Friend::GiftsManagerModel> _giftsManagerModel;

    void ResponseGlobalGift(const Models::GlobalGiftModel& gift) override;
    void ResponseTargetGift(const Models::GiftMessageModel& gift) override;
    const std::vector<Engine::Ref<GiftWindow>>& Windows() const { return _windows; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(GiftType type, const std::string& id, const GiftTexts& texts,
              const std::vector<Models::GiftModel>& items);

    std::vector<Engine::Ref<GiftWindow>> _windows;
};

// Opens a chest bought in the platform store.
class APDataView : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ItemPurchased(const std::string& itemId);
    bool _subscribed = false;
};

} // namespace VT::MainMenu::Lootbox
