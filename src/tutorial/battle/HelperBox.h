#pragma once

// The tutorial battles' message box: one message on screen at a time, short-lived ones queued behind it, a big
// layout, an alternative look, a danger frame for lava and the final win message. A tap on the box closes it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class InfoPanel;
}

namespace VT::Tutorial {

class HelperBox : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
    VT_REFLECTABLE(HelperBox);

public:
    struct Message {
        std::string Text;
        // Stays until it is replaced, tapped away or closed; a temporary one leaves by itself.
        bool NonFading = false;
        bool operator==(const Message&) const = default;
    };

    static constexpr float WinDelay = 2.5F;
    static constexpr float WinDuration = 5;
    static constexpr int IncomingSortingOrder = 32101;
    static constexpr int ShownSortingOrder = 32103;
    static inline const Engine::Vector2 BigSize{2300, 850};
    static inline const Engine::Vector2 NormalSize{2060, 500};
    static inline const std::string OpenSound = "OnTutorialDialogOpen";
    static inline const std::string CloseSound = "OnTutorialDialogClose";
    static inline const std::string WinKey = "TUTORIAL_DIALOG_WIN_2";

    static HelperBox* Instance() { return _instance->Get(); }

    float _showTime = 0.4F;
    float _hideTime = 0.4F;
    float _showDuration = 4;
    Engine::Ref<Engine::RectTransform> _messageTransform;
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Canvas> _textCanvas;
    Engine::Ref<Engine::CanvasGroup> _baseCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _dangerCanvasGroup;
    Engine::Ref<Engine::Text> _alternativeText;
    Engine::Ref<Engine::CanvasGroup> _alternativeCanvas;
    // The notification line faded out while a message is on screen; the match's own when unset.
    Engine::Ref<InfoPanel> _infoPanel;
    // Set by the win message: from then on the box refuses new messages.
    bool Block = false;

    void Show(std::string text);
    void ShowWithoutFading(std::string text);
    void ShowLocalized(std::string key);
    void ShowBig(std::string text);
    void ShowBigLocalized(std::string key);
    void ShowTemporarily(std::string text);
    void ShowTemporarilyLocalized(std::string key);
    void Hide() { Hide(true); }
    void Hide(bool forceHide);
    void SetAlternativeVisual(bool value) { _isAlternativeVisual = value; }
    void ShowWinMessage();
    void ShowDangerInfo();
    void HideDangerInfo();
    void OnPointerDown(Engine::PointerEventData& eventData) override;

    const std::optional<Message>& CurrentMessage() const { return _currentMessage; }
    std::size_t Queued() const { return _queue.size(); }
    float ShowTimer() const { return _showTimer; }
    bool IsAlternativeVisual() const { return _isAlternativeVisual; }
    // The box is on screen: a message is current, or the box is still visible (outliving its timer, fading out).
    bool IsShowing() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowMessage(Message message, bool big);
    void ShowInAlternativeLook(const std::string& text);
    void PlaySound(const std::string& id);
    void FadeInfoPanel(bool visible);
    void FadeFrames(float baseAlpha, float baseTime, float dangerAlpha, float dangerTime);
    Engine::Task<> WinMessage();

    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _showTimer = 0;
    bool _isAlternativeVisual = false;
    std::deque<Message> _queue;
    std::optional<Message> _currentMessage;

    static Engine::PerWorld<Engine::Ref<HelperBox>> _instance;
};

} // namespace VT::Tutorial
