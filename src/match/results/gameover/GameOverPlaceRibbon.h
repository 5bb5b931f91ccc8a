/*
 * Declares the banner component that the place window drives with a place, a player, an ability
 * name and a kill count. The window calls ShowFFA or ShowTeam, ignores taps until
 * OnAnimationComplete arrives, and takes OnHided as the sign that the banner is gone. The widgets
 * come in two parallel sets, prefixed _full and _min, next to the sprites and timings used to
 * dress them.
 */
#pragma once

// The animated banner of the place window: the full ribbon of a first place (the winner's avatar, the title
// and a kill counter that counts up) and the small ribbon of every other place (the place line, who made the
// kill and the kill reason: a spell, melee or the storm zone).

#include "app/AnimationHolder.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace VT {

class Player;

// The place window picks the value from the 1-based place. In a free-for-all, 1 gives FirstPlace,
// 2 and 3 give SecondThirdPlace, and 4 gives Other; in a team battle, 2 and 3 give Other as well.
enum class PlaceRibbonType : std::int32_t { FirstPlace = 0, SecondThirdPlace = 1, Other = 2 };

class GameOverPlaceRibbon : public AnimationHolder {
public:
    float _ribbonShowAlpha = 1.0F;
    float _ribbonShowDuration = 1.0F;
    float _minRibbonDeltaX = -200.0F;
    float _minRibbonMoveDuration = 0.9F;
    float _fullPlaceStartScale = 10.0F;
    float _fullPlaceEndScaleDuration = 0.9F;
    float _minPlaceStartScale = 12.0F;
    float _minPlaceEndScaleDuration = 0.9F;
    float _minStripesDuration = 2.0F;
    float _fullStripesDuration = 2.0F;

    std::shared_ptr<Engine::Sprite> _firstRibbon, _secondThirdRibbon, _otherRibbon;
    std::shared_ptr<Engine::Sprite> _firstBadge, _secondThirdBadge, _otherBadge;
    std::shared_ptr<Engine::Sprite> _commonFrame, _rareFrame, _epicFrame, _legendaryFrame;

    Engine::Ref<Engine::GameObject> _fullUI;
    Engine::Ref<Engine::Image> _fullRibbonUI, _fullAvatarUI, _fullBadgeUI;
    Engine::Ref<Engine::Text> _fullPlaceUI, _fullPlayerNameUI, _fullGuildNameUI, _fullKillTitleUI, _fullKillCountUI;
    Engine::Ref<Engine::CanvasGroup> _fullFooterCanvasGroup;

    Engine::Ref<Engine::GameObject> _minUI;
    Engine::Ref<Engine::Image> _minRibbonUI, _minAvatarUI, _minProfileFrameUI, _minBadgeUI, _minAbilitySpriteUI,
        _minAbilityFrameUI, _minMeleeSpriteUI;
    Engine::Ref<Engine::Text> _minPlaceUI, _minPlayerNameUI, _minGuildNameUI, _minKilledWithUI;
    Engine::Ref<Engine::GameObject> _minVoidtideUI;
    Engine::Ref<Engine::CanvasGroup> _minFooterCanvasGroup;

    std::string _placeFormat = "<size=150%>{0}</size>";
    std::string _killedWithNicknameFormat = "<font=\"NotoSan-Regular SDF\">{0}</font>";
    // The doubled backslashes are C++ escapes, so the tag holds single ones. The adjacent literals
    // join with nothing between them, which is why the space after "SDF" has to stay at the end of
    // the first piece.
    std::string _championWithNicknameFormat =
        "<font=\"NotoSans\\ASCII\\NotoSans-Bold SDF\" material=\"NotoSans\\ASCII\\MaterialPresets\\NotoSans-Bold SDF "
        "Gradient12_Shadow2\"><size=90%>{0}</size></font>";

    // Carries the ribbon itself as argument. Until it fires, the place window drops every tap and
    // keeps its leave button back.
    Engine::Event<void(GameOverPlaceRibbon*)> OnAnimationComplete;
    Engine::Event<void(GameOverPlaceRibbon*)> OnHided;

    // The killer, the champion or the player itself.
    void ShowFFA(PlaceRibbonType type, std::int32_t place, Player* player, const std::string& abilityName,
                 std::int32_t killCount);
    void ShowFFA(PlaceRibbonType type, std::int32_t place, const std::string& userId, const std::string& nickname,
                 std::int32_t avatarIndex, std::int32_t killCount, const std::string& abilityName, bool fromEditor);
    void ShowTeam(PlaceRibbonType type, std::int32_t place, Player* player, const std::string& abilityName,
                  std::int32_t killCount);
    // Used for a tap on the place window, which then waits for OnHided. ForceHide is the form for
    // Skip, when the window is about to show the champion on the same ribbon.
    void Hide();
    void ForceHide();

    PlaceRibbonType Type() const { return _placeRibbonType; }
    // The kill counter's value on show.
    std::int32_t KillCounter() const { return _killCounter; }

protected:
    void Awake() override;

private:
    // Holds the person's details by value, so nothing here points back to a Player that may leave
    // the match while the banner is up.
    struct Shown {
        std::string UserId;
        std::string Nickname;
        std::int32_t AvatarIndex = 0;
        bool Self = false;
    };
    void Show(PlaceRibbonType type, std::int32_t place, const Shown& who, const std::string& abilityName,
              std::int32_t killCount, bool team);
    void ShowKillReason(const Shown& who, const std::string& abilityName, bool team);
    void PlayAnimation(bool full);
    Engine::Task<> AnimateKillCount();
    // The group comes as a Ref by value, so the suspended task can still ask whether it is alive
    // after a wait.
    Engine::Task<> FadeInFooter(Engine::Ref<Engine::CanvasGroup> footer, bool thenCount);

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    PlaceRibbonType _placeRibbonType = PlaceRibbonType::Other;
    std::int32_t _killCount = 0;
    std::int32_t _killCounter = 0;
};

} // namespace VT
