/*
 * Runs the small moving parts of a card cell: fading between tabs, picking the flag sprite,
 * turning the strip's offset into a position, playing the staged appearance and sharing drags
 * between a cell and its strip. The appearance is a sequence of callbacks that start fades of
 * their own, so stopping it means killing both the sequence and the fades on the groups. Prepare
 * blanks the cell and SpawnAnimationStart then fills it, in that order. The scroll area decides
 * who gets a drag when it begins and keeps to that until it ends.
 */
#include "menu/cards/info/CardInfoTabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"

#include <cmath>

namespace VT::MainMenu {

// A name that matches no tab fades every tab out and leaves none of them taking touches.
void CardInfoCellTabsController::SetPanel(const std::string& name) {
    for (const KeyTab& tab : _tabs) {
        Engine::CanvasGroup* content = tab.Content.Get();
        if (!content) {
            continue;
        }
        const bool chosen = tab.Key == name;
        // Drop a fade still running from an earlier switch, or two tweens would pull the same
        // alpha towards different ends.
        Engine::Tweens::Kill(content);
        Engine::Tweens::FadeTo(*content, chosen ? 1.0F : 0.0F, FadeTime);
        // Touches change hands at once, not when the fade ends, so a tab on its way out can no
        // longer be pressed.
        content->setInteractable(chosen);
        content->setBlocksRaycasts(chosen);
    }
}

void CardInfoCellSkinView::SetData(const DataContainers::CardServerData& card) {
    Engine::Image* flag = _flag.Get();
    if (!flag) {
        return;
    }
    for (const CardInfoFlagSkin& skin : _flagSkins) {
        if (skin.Rarity == card.Rarity()) {
            flag->setSprite(skin.Sprite);
            return;
        }
    }
}

// ---- Placement in the strip ----

VT_DESCRIBE(CardInfoCellPlacement) {
    // The strip's clip binds its offset curve to this name; renaming it here alone would cut the
    // cells off from the curve.
    VT_PROPERTY(Offset, GetOffset, SetOffset);
    VT_BACKING(_offset);
}

void CardInfoCellPlacement::SetOffset(float value) {
    _offset = value;
    auto* rect = dynamic_cast<Engine::RectTransform*>(&transform());
    if (!rect) {
        return;
    }
    const auto* strip = dynamic_cast<const Engine::RectTransform*>(transform().parent());
    // The offset counts in strip widths: -1 in a strip 1080 wide gives x = -1080. Without a strip
    // the cell's own width stands in.
    const float width = strip ? strip->rect().width : rect->rect().width;
    rect->setAnchoredPosition({value * width, rect->anchoredPosition().y});
}

// ---- Appearance ----

std::vector<Engine::CanvasGroup*> CardInfoAnimationController::Groups() const {
    std::vector<Engine::CanvasGroup*> groups;
    for (const auto* group : {&_screenShotBackgroundCanvasGroup, &_cardNameAndLevelCanvasGroup,
                              &_categoriesTextCanvasGroup, &_upgradingStatsCanvasGroup, &_statsCanvasGroup,
                              &_pricePanelCanvasGroup, &_upgradeButtonCanvasGroup, &_cardImageCanvasGroup}) {
        if (Engine::CanvasGroup* live = group->Get()) {
            groups.push_back(live);
        }
    }
    return groups;
}

void CardInfoAnimationController::ShowStats(bool shown) const {
    for (const auto* controller : {&_upgradingStats, &_stats}) {
        if (CardStatViewController* live = controller->Get()) {
            for (CardInfoStat* row : live->Stats) {
                if (shown) {
                    row->Show(0);
                } else {
                    row->Hide();
                }
            }
        }
    }
}

void CardInfoAnimationController::Prepare() {
    // Stop first: a fade left running would raise an alpha again after it is zeroed below.
    SpawnAnimationStop();
    for (Engine::CanvasGroup* group : Groups()) {
        group->setAlpha(0);
    }
    for (const auto* divider : {&_dividerImage_0, &_dividerImage_1}) {
        if (Engine::Image* live = divider->Get()) {
            live->setEnabled(false);
        }
    }
    ShowStats(false);
}

void CardInfoAnimationController::SpawnAnimationStart() {
    SpawnAnimationStop();
    Engine::Ref<CardInfoAnimationController> self(this);
    spawnAnimationSequence = Engine::Tweens::NewSequence();
    Engine::Sequence& sequence = *spawnAnimationSequence;
    const auto fade = [&sequence](const Engine::Ref<Engine::CanvasGroup>& group, float pause) {
        // The callback runs after this function has returned, so it holds its own copy of the
        // reference and checks it then.
        sequence.AppendCallback([group] {
            if (Engine::CanvasGroup* live = group.Get()) {
                Engine::Tweens::FadeTo(*live, 1, FadeSeconds);
            }
        });
        if (pause > 0) {
            sequence.AppendInterval(pause);
        }
    };
    const auto enable = [&sequence](const Engine::Ref<Engine::Image>& image, float pause) {
        sequence.AppendCallback([image] {
            if (Engine::Image* live = image.Get()) {
                live->setEnabled(true);
            }
        });
        if (pause > 0) {
            sequence.AppendInterval(pause);
        }
    };
    // With the pauses added up, the steps start at 0, 0.08, 0.16 and 0.24 s, the stats at 0.32,
    // the price at 0.62, the second divider and the button at 0.70 and the card at 0.78. A fade
    // lasts 0.2 s, so neighbouring fades overlap.
    fade(_screenShotBackgroundCanvasGroup, PauseSeconds);
    fade(_cardNameAndLevelCanvasGroup, PauseSeconds);
    fade(_categoriesTextCanvasGroup, PauseSeconds);
    enable(_dividerImage_0, PauseSeconds);
    sequence.AppendCallback([self] {
        CardInfoAnimationController* live = self.Get();
        if (!live) {
            return;
        }
        // These groups jump to full alpha, as the rows inside, hidden by Prepare, are brought in
        // by their own Show.
        for (const auto* group : {&live->_upgradingStatsCanvasGroup, &live->_statsCanvasGroup}) {
            if (Engine::CanvasGroup* shown = group->Get()) {
                shown->setAlpha(1);
            }
        }
        live->ShowStats(true);
    });
    sequence.AppendInterval(StatsPauseSeconds);
    fade(_pricePanelCanvasGroup, PauseSeconds);
    enable(_dividerImage_1, 0);
    fade(_upgradeButtonCanvasGroup, PauseSeconds);
    fade(_cardImageCanvasGroup, PauseSeconds);
}

void CardInfoAnimationController::SpawnAnimationStop() {
    if (spawnAnimationSequence) {
        spawnAnimationSequence->Kill();
        spawnAnimationSequence.reset();
    }
    // Fades already started are not part of the sequence and would outlive it. Parts stay at the
    // alpha they have reached.
    for (Engine::CanvasGroup* group : Groups()) {
        Engine::Tweens::Kill(group);
    }
}

// ---- Nested drags ----

void CardInfoScrollRect::Start() {
    if (Engine::Transform* parent = transform().parent()) {
        parentScrollRect = parent->gameObject().GetComponentInParent<CustomScrollPositionController>();
    }
}

void CardInfoScrollRect::OnBeginDrag(Engine::PointerEventData& eventData) {
    const float dx = std::abs(eventData.delta.x);
    const float dy = std::abs(eventData.delta.y);
    // In an area that scrolls only vertically, a first move of (12, 5) goes to the strip and (3,
    // 9) stays here. Equal moves stay here too.
    routeToParent = (dx > dy && !horizontal()) || (dx < dy && !vertical());
    if (routeToParent) {
        if (CustomScrollPositionController* strip = parentScrollRect.Get()) {
            strip->OnBeginDrag(eventData);
        }
        return;
    }
    startPos = eventData.position;
    Engine::ScrollRect::OnBeginDrag(eventData);
}

void CardInfoScrollRect::OnDrag(Engine::PointerEventData& eventData) {
    if (routeToParent) {
        if (CustomScrollPositionController* strip = parentScrollRect.Get()) {
            strip->OnDrag(eventData);
        }
        return;
    }
    if ((eventData.position - startPos).magnitude() > dragThreashold) {
        dragging = true;
        Engine::ScrollRect::OnDrag(eventData);
    }
}

void CardInfoScrollRect::OnEndDrag(Engine::PointerEventData& eventData) {
    if (routeToParent) {
        if (CustomScrollPositionController* strip = parentScrollRect.Get()) {
            strip->OnEndDrag(eventData);
        }
    } else {
        Engine::ScrollRect::OnEndDrag(eventData);
        dragging = false;
    }
    routeToParent = false;
}

} // namespace VT::MainMenu
