#pragma once

// The HUD's queued pop-ups: a quest's progress, one entry at a time, and the standalone hit counter. Nothing
// in the match feeds them; their entry points are Enqueue and SetValues.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Sprite;
class Text;
} // namespace Engine

namespace VT {

class QuestPanel : public Engine::MonoBehaviour {
public:
    static constexpr const char* CompletedKey = "ID_DAILY_QUEST_PROGRESS_COMPLETED";

    struct QuestData {
        std::shared_ptr<Engine::Sprite> Icon;
        std::string Name;
        std::int32_t From = 0;
        std::int32_t To = 0;
        std::int32_t Total = 0;
    };

    static QuestPanel* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::RectTransform> _panel;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _countText;
    Engine::Ref<Engine::Image> _progressFill;
    Engine::Ref<Engine::Image> _glow;
    Engine::Ref<Engine::Image> _light;
    // {0}: the current value, {1}: the quest's target.
    std::string _countTextFormat = "{0}/{1}";
    float _moveX = 100;
    float _moveXDuration = 0.3F;
    float _fadeInDuration = 0.3F;
    float _fadeOutDuration = 0.3F;
    float _fillDelay = 0.5F;
    float _fillDuration = 1;

    void Enqueue(QuestData data);
    void Clear();
    void AlignToRight(float x, float y);
    bool Showing() const { return _sequence != nullptr; }
    std::size_t Queued() const { return _queue.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowHead();
    std::string Count(std::int32_t value, std::int32_t total) const;

    std::deque<QuestData> _queue;
    std::shared_ptr<Engine::Sequence> _sequence;
    static inline Engine::PerWorld<Engine::Ref<QuestPanel>> _instance;
};

// A slide-in panel of a hit count and a damage total that stays for a while after its last update.
class HitCounterPanel : public Engine::MonoBehaviour {
public:
    static HitCounterPanel* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::RectTransform> _panel;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Text> _hitCountText;
    Engine::Ref<Engine::Text> _damageCountText;
    Engine::Ref<Engine::Image> _light;
    Engine::Ref<Engine::Image> _glow;
    float _moveXDuration = 0.3F;
    float _fadeInDuration = 0.3F;
    float _fadeOutDuration = 0.3F;
    float _fillDelay = 0.5F;
    float _showTime = 5;

    // The target is not shown.
    void SetValues(std::int32_t hits, std::int32_t damage, std::uint32_t targetId);
    float ShowTimer() const { return _defaultShowTimer; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(std::int32_t hits, std::int32_t damage);
    void Write(std::int32_t hits, std::int32_t damage);

    std::shared_ptr<Engine::Sequence> _sequence;
    float _defaultShowTimer = 0;
    static inline Engine::PerWorld<Engine::Ref<HitCounterPanel>> _instance;
};

} // namespace VT
