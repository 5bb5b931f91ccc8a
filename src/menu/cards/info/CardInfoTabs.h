#pragma once

// The small parts of a card information cell: its tabs, the rarity flag, the appearance of its parts one after
// the other, and the inner scroll area that hands cross-direction drags to the card strip.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Sprite;
} // namespace Engine

namespace VT {
class CustomScrollPositionController;
}

namespace VT::MainMenu {

class CardStatViewController;

// A cell's tabs: the chosen one fades in and takes touches, every other fades out and takes none.
class CardInfoCellTabsController : public Engine::MonoBehaviour {
public:
    struct KeyTab {
        std::string Key;
        Engine::Ref<Engine::CanvasGroup> Content;
    };

    float FadeTime = 0.4F;
    std::vector<KeyTab> _tabs;

    void SetPanel(const std::string& name);
};

struct CardInfoFlagSkin {
    DataContainers::CardRarity Rarity = DataContainers::CardRarity::Common;
    std::shared_ptr<Engine::Sprite> Sprite;
};

// The cell's flag in the sprite of the card's rarity; a rarity without an entry leaves it as it is.
class CardInfoCellSkinView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _flag;
    std::vector<CardInfoFlagSkin> _flagSkins;

    void SetData(const DataContainers::CardServerData& card);
};

// Where a cell of the card strip sits, as its scroll clip drives it: the sideways offset in cell widths from the
// strip's middle, which lands on the cell as soon as it is set.
class CardInfoCellPlacement : public Engine::MonoBehaviour {
    VT_REFLECTABLE(CardInfoCellPlacement);

public:
    float GetOffset() const { return _offset; }
    void SetOffset(float value);

private:
    float _offset = 0;
};

// The cell's parts appearing one after the other: screenshot, name, categories, stats, price, button, card.
class CardInfoAnimationController : public Engine::MonoBehaviour {
public:
    static constexpr float FadeSeconds = 0.2F;
    static constexpr float PauseSeconds = 0.08F;
    static constexpr float StatsPauseSeconds = 0.3F;

    Engine::Ref<CardStatViewController> _upgradingStats, _stats;
    Engine::Ref<Engine::CanvasGroup> _screenShotBackgroundCanvasGroup, _cardNameAndLevelCanvasGroup,
        _categoriesTextCanvasGroup;
    Engine::Ref<Engine::Image> _dividerImage_0;
    Engine::Ref<Engine::CanvasGroup> _upgradingStatsCanvasGroup, _statsCanvasGroup;
    Engine::Ref<Engine::Image> _dividerImage_1;
    Engine::Ref<Engine::CanvasGroup> _pricePanelCanvasGroup, _upgradeButtonCanvasGroup, _cardImageCanvasGroup;

    void Prepare();
    void SpawnAnimationStart();
    void SpawnAnimationStop();
    bool Playing() const { return spawnAnimationSequence && spawnAnimationSequence->IsActive(); }

protected:
    void OnDestroy() override { SpawnAnimationStop(); }

private:
    std::vector<Engine::CanvasGroup*> Groups() const;
    void ShowStats(bool shown) const;

    std::shared_ptr<Engine::Sequence> spawnAnimationSequence;
};

// A scroll area inside a cell: a drag along an axis it does not scroll goes, whole, to the card strip around it;
// one it handles moves it only once the pointer is past the threshold.
class CardInfoScrollRect : public Engine::ScrollRect {
public:
    Engine::Ref<CustomScrollPositionController> parentScrollRect;
    bool routeToParent = false;
    bool dragging = false;
    float dragThreashold = 10;
    Engine::Vector2 startPos{};

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;
};

} // namespace VT::MainMenu
