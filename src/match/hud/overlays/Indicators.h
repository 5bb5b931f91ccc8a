#pragma once

// Off-screen arrows near the own avatar: in a free-for-all one red arrow per other player, in a team battle
// one blue arrow per team-mate (red for a moment when the team-mate is hit) and one for the falling airdrop;
// none in duels. The tutorial's dummies have a plainer variant.

#include "data/records/ViewRecords.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Delegate.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

namespace VT {
class Airdrop;
class Player;
class SessionAvatar;
} // namespace VT

namespace VT::Hud {

using QuoteProperties = DataContainers::QuotesData::QuoteProperties;

// One off-screen arrow: its picture, spirit look with the avatar picture, two fills and a quick-chat emoji.
class Indicator : public Engine::MonoBehaviour {
public:
    static constexpr float EPS = 0.01F;

    Engine::Ref<VT::Player> Player;
    Engine::Ref<Engine::Image> ArrowImage;
    Engine::Ref<Engine::CanvasGroup> ArrowSpiritGroup;
    Engine::Ref<Engine::Image> ArrowSpiritAvatar;
    Engine::Ref<Engine::Image> PogressBarImage;
    Engine::Ref<Engine::Image> BlackProgressBarImage;
    float Timer = 0;
    Engine::Ref<Engine::Image> Emoji;
    float _emojiTime = 3;

    float ProgressBarFillAmount() const;
    void ProgressBarFillAmount(float value);
    float BlackProgressBarFillAmount() const;
    void BlackProgressBarFillAmount(float value);
    void ShowEmoji(const QuoteProperties& quote);
    void HideEmoji();
    void EmojiUpdate(float step);
    void SetArrowSprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetActive(bool on);
    void SetSpirit(bool spirit);
    bool Shown() const;
    float EmojiTimer() const { return _emojiTimer; }
    Engine::RectTransform& Rect() const;

protected:
    void Awake() override;

private:
    void PlaceEmoji();

    float _emojiTimer = 0;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _progressBarFillAmount = 1;
    float _blackProgressBarFillAmount = 1;
};

class IndicatorSystem : public Engine::MonoBehaviour {
public:
    static constexpr int BLUE = 0;
    static constexpr int GREEN = 1;
    static constexpr int RED = 3;
    static constexpr float AirdropDelay = 1.0F;
    static constexpr float HudWait = 0.5F;

    std::vector<std::shared_ptr<Engine::Sprite>> _indicatorSprites;
    std::shared_ptr<Engine::Sprite> _redIndicatorSprite;
    float _redIndicatorDelay = 1;
    std::vector<Engine::Ref<Indicator>> _playersIndicators;
    Engine::Ref<Indicator> _airDropIndicator;
    float _unitOffset = 300;
    Engine::Ref<Engine::RectTransform> _canvasTransform;
    float _waitTime = 4;

    static IndicatorSystem* Instance() { return _instance->Get(); }
    void ShowMessage(const VT::Player* player, const QuoteProperties& quote);
    void OnPlayerCreated(SessionAvatar* avatar);
    void OnStartSpawnAirdrop(Airdrop* airdrop);
    void OnDestroyAirdrop(Airdrop* airdrop);
    void OnAllyAttacked(Indicator& indicator);

    bool SessionComplete() const { return _sessionCompleteForPlayer; }
    bool IsTeamBattle() const { return _isTeamBattle; }
    Airdrop* ShownAirdrop() const { return _airdrop.Get(); }
    // Whether the world position is between the letterbox bars of the screen.
    static bool OnScreen(const Engine::Camera& camera, const Engine::Vector3& position);
    // Where an arrow stands and how it turns for a direction d (flat, normalised) from the avatar's viewport
    // point c, given in canvas units.
    static Engine::Vector2 ArrowPosition(const Engine::Vector2& c, const Engine::Vector3& d, float unitOffset);
    static float ArrowAngle(const Engine::Vector3& d);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> Run();
    Engine::Task<> TakeAirdropLater(Engine::Ref<Airdrop> airdrop);
    void Bind(VT::Player& player);
    void Unbind(VT::Player& player);
    void Place(Indicator& indicator, const Engine::Vector3& target);
    void Finish();
    void OnChatMessage(std::uint32_t quoteId, std::uint32_t playerId);
    std::shared_ptr<Engine::Sprite> Sprite(int index) const;

    std::map<Indicator*, Engine::Delegate<void(const Gameplay::Model::AttackData&)>> _attackedDelegateDict;
    std::map<VT::Player*, Engine::Delegate<void()>> _diedDelegateDict;
    Engine::Ref<Engine::Camera> _camera;
    bool _sessionCompleteForPlayer = false;
    bool _isTeamBattle = false;
    bool _subscribed = false;
    Engine::Ref<Airdrop> _airdrop;
    float _resurrectTime = 0;
    static inline Engine::PerWorld<Engine::Ref<IndicatorSystem>> _instance;
};

// A plain arrow of the tutorial's dummies.
class IndicatorView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> ArrowImage;
    float ZPosition = 0;

    void SetRadius(float radius);
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    void Show(bool on);

protected:
    void Awake() override;
};

class ManekenIndicatorSystem : public Engine::MonoBehaviour {
public:
    static constexpr float RADIUS = 300;

    std::vector<Engine::Ref<IndicatorView>> _indicators;
    Engine::Vector2 ScreenOffset;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _camera;
};

} // namespace VT::Hud
