#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/ui/SpriteAsset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class CanvasGroup;
class RectTransform;
class Sequence;
class Text;
} // namespace Engine

namespace VT::Shell {

// A toast: a text strip that stays `_waitTime` seconds, then fades and stretches out over 0.5 s and removes
// itself.
class WarningNotification : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _contentRectTransform;
    Engine::Ref<Engine::Text> _resultText;
    float _waitTime = 3.0F;

    int WarningType = 0;
    std::function<void()> OnStart;
    std::function<void()> OnEnd;

    std::string NotificationText() const;
    void NotificationText(const std::string& text);
    void Play(const std::string& text);
    void SetSpriteAsset(std::shared_ptr<const Engine::SpriteAsset> asset) { _spriteAsset = std::move(asset); }
    // The sprite set the text's inline sprites draw from; the template's (none) until set.
    const std::shared_ptr<const Engine::SpriteAsset>& SpriteAsset() const { return _spriteAsset; }
    // Ends the toast: OnEnd, then its object goes.
    void Dispose();
    bool Disposed() const { return _disposed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> _sequence;
    std::shared_ptr<const Engine::SpriteAsset> _spriteAsset;
    bool _disposed = false;
};

// Shows toasts, one at a time, at a position; the purchase and requirement kinds log a "troubles" event
// with the screen that raised them.
class WarningWindow : public Engine::MonoBehaviour {
public:
    enum class WarningType : int {
        NONE = 0,
        MESSAGE = 1,
        CONNECTION_LOST = 2,
        CONNETION_FAILED = 3,
        TRANSACTION_BLOCKED = 4,
        AUTHORIZATION_REQUARIED = 5,
        TRANSACTION_BLOCKED_ON_DEVICE = 6,
        NOT_REACH_REQUEMENT_LEVEL = 7,
        NOT_ENOUGH_GOLD = 8,
        NOT_ENOUGH_GEM = 9
    };
    enum class WarningIcon : int { LOCK = 0, RATING = 1, NONE = 2 };
    enum class WatningFont : int { Novarese = 0, NotoSans = 1 };

    // The toasts' canvas: above the match's results (500), below the reset screen (999) and the black overlay.
    static constexpr int SortingOrder = 900;
    // Toast templates (object template paths), by font.
    static constexpr std::string_view NovareseTemplate = "Prefabs/UI/Warnings/WarningNotification";
    static constexpr std::string_view NotoSansTemplate = "Prefabs/UI/Warnings/WarningNotificationNotoSans";
    std::string _buyFailNotificationPrefab{NovareseTemplate};
    std::string _buyFailNotificationPrefabNotoSans{NotoSansTemplate};
    Engine::Vector3 _offset{0.0F, 0.0F, 0.0F};
    std::shared_ptr<const Engine::SpriteAsset> _lockAsset;
    std::shared_ptr<const Engine::SpriteAsset> _ratingAsset;

    static WarningWindow* Instance() { return _instance->Get(); }
    // The "trouble_name" a toast type reports; empty for the types that report none.
    static std::string_view TroubleName(WarningType type);

    void ShowWarning(const Engine::Vector3& position, const std::string& text, WarningType type,
                     const std::string& source, std::function<void()> onStart, std::function<void()> onEnd,
                     WarningIcon icon, WatningFont font);
    void ShowWarning(const Engine::Vector3& position, const std::string& text, WarningType type,
                     const std::string& source, WarningIcon icon, std::function<void()> onStart = nullptr,
                     std::function<void()> onEnd = nullptr) {
        ShowWarning(position, text, type, source, std::move(onStart), std::move(onEnd), icon, WatningFont::Novarese);
    }
    bool CanShowWarning(const std::string& text) const;
    void DestroyNotification();
    void TestShowWarning();
    // The toast showing now; null when none.
    WarningNotification* Notification() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<WarningNotification> _notification;
    static inline Engine::PerWorld<Engine::Ref<WarningWindow>> _instance;
};

// Registers the two toast templates under the window's default paths.
void RegisterWarningTemplates();

} // namespace VT::Shell
