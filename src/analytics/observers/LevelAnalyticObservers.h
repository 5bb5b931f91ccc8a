#pragma once

// The "level_change" events of cards and of the player: a card that more copies (or its arrival) make
// upgradable to a higher level ("lvl_available"), a card upgraded in the card information window ("card"), and
// a change of the player's experience level ("exp"). Each observer is kept across scene loads.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class ProfileModel;
namespace Models {
class CardModel;
}
namespace MainMenu {
class CardInfoWindow;
class CardUpgradeModelController;
} // namespace MainMenu
} // namespace VT

namespace VT::AnalyticsClasses {

class LevelChangeEvent {
public:
    // A card's level and id in one number: card 12 at level 3 is 12004; a card id that is no number counts as 0.
    static std::int32_t CardLevel(const std::string& cardId, std::int32_t level);
    static void Send(const char* levelType, std::int32_t level);
};

class PlayerCardsAnalyticObserver : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Card = std::shared_ptr<Models::CardModel>;

    struct CardWatcher {
        PlayerCardsAnalyticObserver* Observer = nullptr;
        Card Model;
        void OnCount(std::int32_t oldCount, std::int32_t newCount) { Observer->CheckCount(Model, oldCount, newCount); }
    };

    Engine::Task<> BindEvents();
    void OnCardAdded(Card card);
    void OnCardRemoved(Card card);
    void CheckCount(const Card& card, std::int32_t oldCount, std::int32_t newCount);

    std::vector<std::string> _playerCards;
    std::map<Card, std::unique_ptr<CardWatcher>> _callbackDict;
    std::shared_ptr<ProfileModel> _profile;
};

class CardUpgradeAnalyticObserver : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindEvents();
    void CardInfoWindowChanged(MainMenu::CardInfoWindow* sender, MainMenu::CardInfoWindow* oldWindow,
                               MainMenu::CardInfoWindow* newWindow);
    void CardUpgraded(const std::string& cardId, std::int32_t level);

    bool _bound = false;
    Engine::Ref<MainMenu::CardUpgradeModelController> _controller;
};

class PlayerLevelAnalyticObserver : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindEvents();
    void PlayerLevelChanged(std::int32_t oldLevel, std::int32_t newLevel);

    std::shared_ptr<ProfileModel> _profile;
};

} // namespace VT::AnalyticsClasses
