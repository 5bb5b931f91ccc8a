/*
 * Carries notification, message-box and share requests to the native side as static calls made by
 * class and method name, and takes its answers back as messages to scene objects. The three
 * SendNotification overloads form a chain: random id, then TimeSpan turned into milliseconds, then
 * the delay check and the native call. A message box lives from CreatePopUp until its callback,
 * which raises OnComplete and destroys the object. The push token arrives through KLibCallbacks
 * and is held in one stored string that NotificationSystem reads and writes.
 */
#include "platform/native/KLib.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "sdk/native/NativeLibrary.h"

#include <cstdint>
#include <random>

namespace VT {

namespace {
Engine::PerWorld<std::string> s_token;

// The native call takes its flags as 32-bit 1 or 0, so a bool must pass through here before it
// enters the argument list.
std::int32_t Bit(bool value) {
    return value ? 1 : 0;
}
} // namespace

// The native side names the method as text, so a callback has to be listed here, and renaming it
// changes what the native side must send.
VT_DESCRIBE(NativeMessageWindow) {
    VT_METHOD(OnNativeMessageCallback);
}

VT_DESCRIBE(KLibCallbacks) {
    VT_METHOD(SetToken);
}

NativeMessageWindow::NativeMessageWindow() {
    // Raising it with no subscriber is safe.
    OnComplete += [] {};
}

// The object gets the fixed ObjectName because the answer is addressed to that name. The fields
// are filled before Init, which reads them to show the box. The returned pointer is for
// subscribing to OnComplete and must not be used once the answer has arrived.
NativeMessageWindow* NativeMessageWindow::CreatePopUp(std::string_view title, std::string_view message,
                                                      std::string_view ok) {
    auto* window = Engine::GameObject::Create(std::string(ObjectName)).AddComponent<NativeMessageWindow>();
    window->Title = title;
    window->Message = message;
    window->Ok = ok;
    window->Init();
    return window;
}

void NativeMessageWindow::ShowMessage(std::string_view title, std::string_view message, std::string_view ok) {
    Sdk::NativeLibrary::CallStatic(fullClassName, "ShowMessage",
                                   {std::string(title), std::string(message), std::string(ok)});
}

void NativeMessageWindow::Init() {
    ShowMessage(Title, Message, Ok);
}

void NativeMessageWindow::OnNativeMessageCallback(std::string /*message*/) {
    // Subscribers run before the destroy request, so they can still read the box's fields.
    OnComplete.Invoke();
    Engine::Object::Destroy(&gameObject());
}

const std::string& NotificationSystem::Token() {
    return *s_token;
}

void NotificationSystem::SetToken(std::string token) {
    *s_token = std::move(token);
}

std::string NotificationSystem::bundleIdentifier() {
    return std::string(ApplicationIdentifier);
}

int NotificationSystem::SendNotification(TimeSpan delay, std::string_view title, std::string_view message,
                                         int badgeNumber, bool sound, const std::string* soundName, bool vibrate,
                                         bool lights, std::string_view bigIcon, std::string_view channel) {
    std::minstd_rand generator;
    const int id = std::uniform_int_distribution<int>(0, INT32_MAX - 1)(generator);
    return SendNotification(id, delay, title, message, badgeNumber, sound, soundName, vibrate, lights, bigIcon,
                            channel);
}

int NotificationSystem::SendNotification(int id, TimeSpan delay, std::string_view title, std::string_view message,
                                         int badgeNumber, bool sound, const std::string* soundName, bool vibrate,
                                         bool lights, std::string_view bigIcon, std::string_view channel) {
    // Integer division drops the fraction: 1.9 s becomes 1 and is sent as 1000 ms, while 0.9 s
    // becomes 0 and is refused by the next overload.
    const std::int64_t wholeSeconds = delay.Ticks() / TimeSpan::TicksPerSecond;
    // The product is a 64-bit integer, and that type is what selects the millisecond overload
    // instead of this one.
    return SendNotification(id, wholeSeconds * 1000, title, message, badgeNumber, sound, soundName, vibrate, lights,
                            bigIcon, channel);
}

int NotificationSystem::SendNotification(int id, std::int64_t delayMs, std::string_view title, std::string_view message,
                                         int /*badgeNumber*/, bool sound, const std::string* soundName, bool vibrate,
                                         bool lights, std::string_view bigIcon, std::string_view channel) {
    if (delayMs <= 0) {
        KLogger::LogError("Notification delay <= 0 !!! \n" + std::string(message));
        return 0;
    }
    // The thirteen arguments are matched by position, so order and integer width matter: the id is
    // 32-bit and the delay 64-bit. The message is passed twice in a row, and a null soundName
    // becomes an empty JavaArgument, which is not the same as an empty string.
    Sdk::NativeLibrary::CallStatic(
        fullClassName, "SetNotification",
        {std::int32_t{id}, delayMs, std::string(title), std::string(message), std::string(message), Bit(sound),
         soundName ? Sdk::JavaArgument(*soundName) : Sdk::JavaArgument(), Bit(vibrate), Bit(lights),
         std::string(bigIcon), std::string(SmallIconName), bundleIdentifier(), std::string(channel)});
    return id;
}

void NotificationSystem::ClearNotifications() {
    Sdk::NativeLibrary::CallStatic(fullClassName, "ClearShowingNotifications", {});
}

bool NotificationSystem::IsNotificationsEnabled() {
    return Sdk::NativeLibrary::CallStaticBool(fullClassName, "IsNotificationsEnabled", {});
}

int NotificationSystem::ColorToInt(const Engine::Color& colour) {
    // Clamps to 0..255 and rounds to nearest: 0.5 scales to 127.5, gains 0.5 and becomes 128
    // (0x80). Without the clamp, a channel above 1 would spill into the bits of its neighbour.
    auto byte = [](float channel) {
        const float scaled = channel * 255.0F;
        return static_cast<int>(scaled < 0 ? 0 : (scaled > 255 ? 255 : scaled + 0.5F));
    };
    return (byte(colour.r) << 16) | (byte(colour.g) << 8) | byte(colour.b);
}

void ShareSystem::ShareText(std::string_view text) {
    Sdk::NativeLibrary::CallStatic(fullClassName, "ShareText", {std::string(text)});
}

void KLibCallbacks::Start() {
    // The token can be reported at any time, so the receiving object has to outlive the scene it
    // was created in.
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void KLibCallbacks::SetToken(std::string token) {
    NotificationSystem::SetToken(std::move(token));
}

} // namespace VT
