/*
 * Shows short warning toasts and reports some of them to analytics. ShowWarning disposes of the
 * current toast, creates a new one from the template for the chosen font, sets its callbacks and
 * icon, and calls Play. The toast then runs a tween sequence prepared in its Awake, whose last
 * step disposes of it. WarningWindow keeps a Ref to the current toast, and Notification() treats a
 * disposed one as absent. The templates are built in code and have to be registered before the
 * first warning is shown.
 */
#include "menu/shell/WarningWindow.h"

#include "app/AnalyticsHub.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

namespace VT::Shell {

// ---- WarningNotification ----

void WarningNotification::Awake() {
    // The sequence is built once and replayed by Play. With _waitTime at 3 it resets the look at 0
    // s, holds until 3 s, fades and stretches until 3.5 s, then disposes of the toast. _waitTime
    // is read here, so a later change does not affect this sequence.
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendCallback([self = Engine::Ref<WarningNotification>(this)] {
        WarningNotification* toast = self.Get();
        if (!toast) {
            return;
        }
        // Undoes the end state of an earlier run, so a restart begins opaque and unstretched.
        if (Engine::RectTransform* content = toast->_contentRectTransform.Get()) {
            content->setAnchorMax({1.0F, 0.6F});
        }
        if (Engine::CanvasGroup* group = toast->_canvasGroup.Get()) {
            group->setAlpha(1.0F);
        }
    });
    sequence->AppendInterval(_waitTime);
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        sequence->Append(Engine::Tweens::FadeTo(*group, 0.0F, 0.5F));
    } else {
        // Without a canvas group a plain interval takes the place of the fade, so the toast still
        // lasts the same time.
        sequence->AppendInterval(0.5F);
    }
    if (Engine::RectTransform* content = _contentRectTransform.Get()) {
        sequence->Join(Engine::Tweens::AnchorMaxTo(*content, {1.0F, 1.0F}, 0.5F));
    }
    sequence->AppendCallback([self = Engine::Ref<WarningNotification>(this)] {
        if (WarningNotification* toast = self.Get()) {
            toast->Dispose();
        }
    });
    // Auto-kill is off so that Play can restart the sequence, and the pause keeps it from running
    // before Play is called.
    sequence->SetAutoKill(false);
    sequence->Pause();
    _sequence = std::move(sequence);
}

void WarningNotification::OnDestroy() {
    if (_sequence) {
        _sequence->Kill();
        _sequence = nullptr;
    }
}

std::string WarningNotification::NotificationText() const {
    const Engine::Text* text = _resultText.Get();
    return text ? text->text() : std::string();
}

void WarningNotification::NotificationText(const std::string& text) {
    if (Engine::Text* label = _resultText.Get()) {
        label->setText(text);
    }
}

// OnStart runs before the new text is set, so the callback still sees the old text. Calling Play
// again restarts the full display time.
void WarningNotification::Play(const std::string& text) {
    StopAllCoroutines();
    if (OnStart) {
        OnStart();
    }
    NotificationText(text);
    if (_sequence) {
        _sequence->Restart();
    }
}

void WarningNotification::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before OnEnd runs: a callback that disposes of the toast again returns at once, and
    // OnEnd fires a single time. From here on Notification() no longer returns this toast.
    _disposed = true;
    if (OnEnd) {
        OnEnd();
    }
    Engine::Object::Destroy(&gameObject());
}

// ---- WarningWindow ----

std::string_view WarningWindow::TroubleName(WarningType type) {
    switch (type) {
    case WarningType::TRANSACTION_BLOCKED:
        return "iap_blocked";
    case WarningType::AUTHORIZATION_REQUARIED:
        return "login_store";
    case WarningType::TRANSACTION_BLOCKED_ON_DEVICE:
        return "rectriction";
    case WarningType::NOT_REACH_REQUEMENT_LEVEL:
        return "low_lvl";
    case WarningType::NOT_ENOUGH_GOLD:
        return "low_gold";
    case WarningType::NOT_ENOUGH_GEM:
        return "low_ruby";
    default:
        // An empty name tells ShowWarning to log no event for this type.
        return {};
    }
}

void WarningWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogErrorFormat("{0} singleton duplication in {1}", "WarningWindow", gameObject().name());
        // The first window stays registered; OnDestroy of a duplicate leaves it alone because it
        // compares the pointers.
        return;
    }
    _instance = this;
}

void WarningWindow::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

WarningNotification* WarningWindow::Notification() const {
    WarningNotification* toast = _notification.Get();
    return toast && !toast->Disposed() ? toast : nullptr;
}

// Refuses only a text identical to the one now on screen, so repeated triggers do not restart the
// same toast. A different text replaces it.
bool WarningWindow::CanShowWarning(const std::string& text) const {
    const WarningNotification* toast = Notification();
    return !toast || toast->NotificationText() != text;
}

void WarningWindow::ShowWarning(const Engine::Vector3& position, const std::string& text, WarningType type,
                                const std::string& source, std::function<void()> onStart, std::function<void()> onEnd,
                                WarningIcon icon, WatningFont font) {
    // For a repeated text the toast part is skipped and neither callback is called, but the event
    // below is still logged. Two quick NOT_ENOUGH_GOLD warnings with the same text give one toast
    // and two "low_gold" events.
    if (CanShowWarning(text)) {
        // The old toast's OnEnd runs here, before the new toast's OnStart.
        DestroyNotification();
        const std::string& path =
            font == WatningFont::NotoSans ? _buyFailNotificationPrefabNotoSans : _buyFailNotificationPrefab;
        Engine::GameObject* made = Engine::Object::Instantiate(path, &transform(), false);
        WarningNotification* toast = made ? made->GetComponent<WarningNotification>() : nullptr;
        if (toast) {
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(&made->transform())) {
                // Only x and y are used: a position of (10, 20, 5) with an offset of (0, 4, 0)
                // anchors the toast at (10, 24).
                rect->setAnchoredPosition({position.x + _offset.x, position.y + _offset.y});
            }
            // Both callbacks must be in place before Play, which calls OnStart straight away.
            toast->OnStart = std::move(onStart);
            toast->OnEnd = std::move(onEnd);
            toast->WarningType = static_cast<int>(type);
            if (icon == WarningIcon::RATING) {
                toast->SetSpriteAsset(_ratingAsset);
            } else if (icon == WarningIcon::LOCK) {
                toast->SetSpriteAsset(_lockAsset);
            }
            toast->Play(text);
            _notification = toast;
        } else {
            KLogger::LogError("[WarningWindow] the toast template " + path + " holds no notification");
        }
    }
    if (const std::string_view trouble = TroubleName(type); !trouble.empty()) {
        if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
            hub->LogEvent(IAnalyticsHub::KSTATS, "troubles",
                          {{"trouble_name", std::string(trouble)}, {"source", source}});
        }
    }
}

void WarningWindow::DestroyNotification() {
    if (WarningNotification* toast = Notification()) {
        toast->Dispose();
    }
    _notification = nullptr;
}

void WarningWindow::TestShowWarning() {
    // Type NONE has no trouble name, so this logs no analytics event.
    ShowWarning({0.0F, 0.0F, 0.0F}, "Test warning", WarningType::NONE, "Test", nullptr, nullptr, WarningIcon::NONE,
                WatningFont::Novarese);
}

namespace {

// Builds root, Content and Text as a chain of parents. The canvas group sits on the root so the
// fade covers everything below it, while the stretch moves the anchors of Content alone.
void BuildToast(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* toast = root.AddComponent<WarningNotification>();
    toast->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& content = Engine::GameObject::Create("Content");
    auto* rect = content.AddComponent<Engine::RectTransform>();
    content.transform().SetParent(&root.transform(), false);
    toast->_contentRectTransform = rect;
    Engine::GameObject& label = Engine::GameObject::Create("Text");
    label.AddComponent<Engine::RectTransform>();
    label.transform().SetParent(&content.transform(), false);
    toast->_resultText = label.AddComponent<Engine::Text>();
}

} // namespace

void RegisterWarningTemplates() {
    // Both fonts share one builder, so the two templates have the same structure and differ by
    // path. ShowWarning asks for these paths through its default prefab fields.
    Engine::ObjectTemplates::Register(std::string(WarningWindow::NovareseTemplate), BuildToast);
    Engine::ObjectTemplates::Register(std::string(WarningWindow::NotoSansTemplate), BuildToast);
}

} // namespace VT::Shell
