/*
 * Holds what links a card's record and its live model to the images and texts that show them. The
 * public references and settings are filled in from outside, while the private part keeps the
 * followed model, the running fill and the last readiness. Owners feed data in through the setters
 * and listen to OnReadyForUpgrade for the result.
 */
#pragma once

// A card's copies-toward-the-next-level bar with its count text, level text and rarity border.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace VT::DataContainers {
class CardUpgradeServerData;
class CardViewResources;
} // namespace VT::DataContainers
namespace VT::Models {
class CardModel;
}
namespace VT::View::UI::Card {
class CardUIViewAnimationHelper;
}

namespace VT::MainMenu {

class UpgradeProcessPanel : public Engine::MonoBehaviour {
public:
    std::shared_ptr<const DataContainers::CardViewResources> _cardViewResources;
    Engine::Ref<View::UI::Card::CardUIViewAnimationHelper> _animationHelper;
    Engine::Ref<Engine::Image> _fillingBorderImage, _fillingBackgroundImage, _fillingImage, _borderImage;
    // Share of the remaining distance covered per second of frame time, not a fixed speed; see
    // FillTo.
    float _fillingBarSpeed = 2;
    Engine::Ref<Engine::Text> _countText;
    // A localization key, not the format itself: SetLevelText looks it up and puts the level into
    // the result.
    std::string _levelFormat;
    Engine::Ref<Engine::Text> _levelText;
    // When false, a changed count leaves text and bar alone until UpdateAnimImage or another
    // redraw. It has to be set before the count changes.
    bool CanPlayAnimation = true;
    // Raised on a change of readiness only, so a late listener should read ReadyForUpgrade() for
    // the present state.
    Engine::Event<void(bool)> OnReadyForUpgrade;

    void SetClientData(std::shared_ptr<Models::CardModel> model);
    void SetServerData(std::shared_ptr<DataContainers::CardServerData> card);
    void SetBorder(bool selected);
    void SetDublicateCount(const DataContainers::CardServerData& card, std::int32_t currentCount, std::int32_t level);
    void SetFilling(const DataContainers::CardServerData& card, std::int32_t currentCount, std::int32_t level);
    void SetLevelText(const DataContainers::CardServerData& card, std::int32_t currentLevel);
    void SetLockedBorder();
    void TrySetLegendaryBorderBorder();
    void Refresh();
    void RefreshCount(std::int32_t value);
    void CheckUpdateImage(bool readyForUpgrade);
    void UpdateAnimImage(std::int32_t currentCardCount);
    void SetVisible(bool value);
    bool ReadyForUpgrade() const { return _readyForUpgrade; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CountChanged(std::int32_t oldCount, std::int32_t newCount);
    void LevelChanged(std::int32_t oldLevel, std::int32_t newLevel);
    void StopFollowing();
    std::int32_t Needed(std::int32_t level) const;
    Engine::Task<> FillTo(float target);

    std::shared_ptr<DataContainers::CardUpgradeServerData> _cardUpgradeData;
    std::shared_ptr<DataContainers::CardServerData> _cardServerData;
    // May be null; the panel then draws with level 0 and count 0.
    std::shared_ptr<Models::CardModel> _cardModel;
    // Handle of the latest FillTo run, kept so that UpdateAnimImage can stop it before starting
    // another.
    Engine::TaskHandle _filling;
    bool _readyForUpgrade = false;
};

} // namespace VT::MainMenu
