#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/TypeInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VT {

// A native one-button message box, one scene object per box; the native answer raises OnComplete and
// removes the object. An answer that never comes leaves the box (and never raises OnComplete).
class NativeMessageWindow : public Engine::MonoBehaviour {
    VT_REFLECTABLE(NativeMessageWindow);

public:
    static constexpr std::string_view fullClassName = "com.orvanta.KLib.MessageWindow";
    static constexpr std::string_view ObjectName = "NativeMessageWindow";

    std::string Title;
    std::string Message;
    std::string Ok;
    Engine::Event<void()> OnComplete;

    static NativeMessageWindow* CreatePopUp(std::string_view title, std::string_view message, std::string_view ok);
    static void ShowMessage(std::string_view title, std::string_view message, std::string_view ok);
    void Init();
    // From the native side: the player closed the box. The text is not read.
    void OnNativeMessageCallback(std::string message);

    NativeMessageWindow();
};

// Device notifications through the native notification manager.
class NotificationSystem {
public:
    static constexpr std::string_view fullClassName = "com.orvanta.KLib.NotificationManager";
    static constexpr std::string_view SmallIconName = "notify_icon_small";
    // The package name the device knows the game by.
    static constexpr std::string_view ApplicationIdentifier = "com.orvanta.voidtide";

    // The push token the native side last reported; nothing reads it.
    static const std::string& Token();
    static void SetToken(std::string token);
    static std::string bundleIdentifier();

    // A random non-negative id; returns what the id overload returns.
    static int SendNotification(TimeSpan delay, std::string_view title, std::string_view message, int badgeNumber,
                                bool sound, const std::string* soundName, bool vibrate, bool lights,
                                std::string_view bigIcon, std::string_view channel);
    // The delay in whole seconds (fraction dropped) times 1000.
    static int SendNotification(int id, TimeSpan delay, std::string_view title, std::string_view message,
                                int badgeNumber, bool sound, const std::string* soundName, bool vibrate, bool lights,
                                std::string_view bigIcon, std::string_view channel);
    // Refuses a delay of 0 ms or less (logged, 0); else schedules and returns the id. The badge number is
    // accepted and not passed on.
    static int SendNotification(int id, std::int64_t delayMs, std::string_view title, std::string_view message,
                                int badgeNumber, bool sound, const std::string* soundName, bool vibrate, bool lights,
                                std::string_view bigIcon, std::string_view channel);
    static void ClearNotifications();
    static bool IsNotificationsEnabled();
    // 0x00RRGGBB; alpha dropped.
    static int ColorToInt(const Engine::Color& colour);
    static void RegisterNotification() {}
};

class ShareSystem {
public:
    static constexpr std::string_view fullClassName = "com.orvanta.KLib.ShareSystem";
    static std::string bundleIdentifier() { return NotificationSystem::bundleIdentifier(); }
    static void ShareText(std::string_view text);
};

class NativeUtility {
public:
    // The iOS clipboard copy: nothing on this platform.
    static void CopyToClipboardIOS(std::string_view) {}
};

// Receives what the native side reports on its own (the push token); kept across scene loads.
class KLibCallbacks : public Engine::MonoBehaviour {
    VT_REFLECTABLE(KLibCallbacks);

public:
    void SetToken(std::string token);

protected:
    void Start() override;
};

} // namespace VT
