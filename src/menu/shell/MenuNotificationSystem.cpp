/*
 * Keeps the menu's badge elements in memory and carries their changes to the badges that show
 * them. The system holds the master list and announces additions and removals through two events;
 * a listener keeps its own list of the elements whose keys it follows and redraws itself on a
 * change. A listener that starts late subscribes first and then calls Flush, which announces the
 * whole list again, so listeners have to ignore elements they already hold. A glow follows its
 * listener's OnShowNotification in turn.
 */
#include "menu/shell/MenuNotificationSystem.h"

#include "app/CanvasController.h"
#include "app/audio/UISound.h"
#include "app/settings/GlobalSettings.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace VT::Shell {

namespace {

Engine::PerWorld<Engine::Ref<MenuNotificationSystem>> SystemInstance;

// A random version-4 GUID in its usual text form.
std::string NewGuid() {
    static std::mt19937_64 random{std::random_device{}()};
    // The masks set the fixed bits: the version digit becomes 4, and the top two bits of the low
    // half become 10, so the fourth group starts with 8, 9, a or b.
    const std::uint64_t high = (random() & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    const std::uint64_t low = (random() & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    // 32 hex digits, four hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

} // namespace

IMenuNotificationSystem* MenuNotificationSystem::Instance() {
    return SystemInstance->Get();
}

void MenuNotificationSystem::Awake() {
    _notifications.clear();
    SystemInstance = this;
    _soundPlayer = gameObject().GetComponent<UISoundPlayer>();
}

void MenuNotificationSystem::Start() {
    StartCoroutine(WaitMenu());
}

void MenuNotificationSystem::OnDestroy() {
    // Clears the reference only if it is still this object, so a system that woke later and took
    // its place stays reachable.
    if (SystemInstance->Get() == this) {
        SystemInstance = nullptr;
    }
}

Engine::Task<> MenuNotificationSystem::WaitMenu() {
    Engine::WaitUntil loaded([] {
        const CanvasController* canvas = CanvasController::Instance();
        return canvas && canvas->IsMainMenuLoaded();
    });
    co_await loaded;
    _menuLoaded = true;
}

void MenuNotificationSystem::RequestSound() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings || !settings->AudioSettings().NotificationsSound() || !_menuLoaded) {
        return;
    }
    const float now = Engine::Time::realtimeSinceStartup();
    if (_lastPlayedSound >= 0.0F && now - _lastPlayedSound < SoundPeriod) {
        return;
    }
    // Only the time is kept: which sound a badge plays is the audio content's choice.
    _lastPlayedSound = now;
}

void MenuNotificationSystem::Add(MenuNotificationKey key, MenuNotificationType type, const std::string&,
                                 bool playSound) {
    if (playSound) {
        RequestSound();
    }
    // The list and both events share this one pointer, which is how a listener recognises the
    // element when it is removed. Adding the same key and type twice makes two elements, and a
    // badge counts both.
    auto element = std::make_shared<const MenuNotification>(MenuNotification{NewGuid(), key, type});
    _notifications.push_back(element);
    _onElementAdded.Invoke(element);
}

void MenuNotificationSystem::Add() {
    // Zero or a negative TestNumber adds nothing.
    for (int i = 0; i < TestNumber; ++i) {
        Add(Key, Type, {}, true);
    }
}

// Collects the matches before erasing any, since erasing inside the first loop would invalidate
// its iterator. List order is insertion order, so a limit of 2 over matches A, B, C takes A and B.
// Each element leaves the list before its removal is announced, so a handler that reads Count no
// longer finds it there.
template <class Match> void MenuNotificationSystem::RemoveMatching(Match match, std::size_t limit) {
    std::vector<std::shared_ptr<const MenuNotification>> matching;
    for (const auto& element : _notifications) {
        if (matching.size() < limit && match(*element)) {
            matching.push_back(element);
        }
    }
    for (const auto& element : matching) {
        _notifications.erase(std::find(_notifications.begin(), _notifications.end(), element));
        _onElementRemoved.Invoke(element);
    }
}

void MenuNotificationSystem::Remove(MenuNotificationKey key, MenuNotificationType type, int count) {
    // Has to come before the cast below: a negative count would turn into a huge limit and remove
    // every match.
    if (count <= 0) {
        return;
    }
    RemoveMatching([&](const MenuNotification& element) { return element.Key == key && element.Type == type; },
                   static_cast<std::size_t>(count));
}

void MenuNotificationSystem::RemoveAll(MenuNotificationKey key) {
    RemoveMatching([&](const MenuNotification& element) { return element.Key == key; }, _notifications.size());
}

void MenuNotificationSystem::RemoveAll(MenuNotificationKey key, MenuNotificationType type) {
    RemoveMatching([&](const MenuNotification& element) { return element.Key == key && element.Type == type; },
                   _notifications.size());
}

void MenuNotificationSystem::Flush() {
    // Walks a copy, so a handler may add or remove elements without invalidating the loop.
    for (const auto& element : std::vector(_notifications)) {
        _onElementAdded.Invoke(element);
    }
}

void MenuNotificationListener::Awake() {
    _notifications.clear();
}

void MenuNotificationListener::Start() {
    // With the list still empty this hides the badge until an element arrives.
    Refresh();
    if (IMenuNotificationSystem* system = MenuNotificationSystem::Instance()) {
        system->OnElementAdded().Subscribe({this, &MenuNotificationListener::Added});
        system->OnElementRemoved().Subscribe({this, &MenuNotificationListener::Removed});
        _subscribed = true;
        // Must follow the subscriptions, or elements added before this badge started would be
        // missed. Every other subscriber hears them again too and drops them by id in Added.
        system->Flush();
    }
}

void MenuNotificationListener::OnDestroy() {
    IMenuNotificationSystem* system = MenuNotificationSystem::Instance();
    if (_subscribed && system) {
        system->OnElementAdded().Unsubscribe({this, &MenuNotificationListener::Added});
        system->OnElementRemoved().Unsubscribe({this, &MenuNotificationListener::Removed});
    }
    _subscribed = false;
}

void MenuNotificationListener::Added(std::shared_ptr<const MenuNotification> element) {
    if (!element) {
        return;
    }
    const auto sameId = [&](const auto& held) { return held->Id == element->Id; };
    // Elements with an empty id skip this test; the pointer comparison further down still keeps
    // the same one from being held twice.
    if (!element->Id.empty() && std::any_of(_notifications.begin(), _notifications.end(), sameId)) {
        return;
    }
    const bool listened =
        std::find(_listenKeys.begin(), _listenKeys.end(), element->Key) != _listenKeys.end() ||
        std::find(_listenKeys.begin(), _listenKeys.end(), MenuNotificationKey::LISTEN_ALL) != _listenKeys.end();
    if (listened && std::find(_notifications.begin(), _notifications.end(), element) == _notifications.end()) {
        _notifications.push_back(std::move(element));
        Refresh();
    }
}

void MenuNotificationListener::Removed(std::shared_ptr<const MenuNotification> element) {
    // Compares pointers, so an element this badge never took, such as one with another key,
    // changes nothing and causes no redraw.
    if (auto found = std::find(_notifications.begin(), _notifications.end(), element); found != _notifications.end()) {
        _notifications.erase(found);
        Refresh();
    }
}

// Empties just this badge's list. The system keeps its elements, so a later Flush brings the
// listened ones back.
void MenuNotificationListener::OnNotificationListCleared() {
    _notifications.clear();
    Refresh();
}

void MenuNotificationListener::Refresh() {
    Engine::Image* image = _notifyImage.Get();
    Engine::Text* counter = _countText.Get();
    const auto show = [&](bool shown) {
        if (image) {
            image->setEnabled(shown);
        }
        if (counter) {
            counter->setEnabled(shown);
        }
        for (const auto& object : _additionalObjects) {
            if (Engine::GameObject* live = object.Get()) {
                live->SetActive(shown);
            }
        }
        if (_notifyActions.GetListenerCount() > 0) {
            _notifyActions.Invoke(shown);
        }
    };
    // Elements are still collected while the tutorial hides the badge, so a later Refresh can show
    // them. This path returns before OnShowNotification is invoked.
    if (Profile::HardTutorialIsActive() && !_ignoreTutorial) {
        show(false);
        return;
    }
    const bool shown = !_notifications.empty();
    if (shown) {
        // Fetched when there is first something to show, then kept; if it came back null, the next
        // Refresh with elements tries again.
        if (!_viewData) {
            _viewData = RecordsRegistryData::PlayerApplicationData();
        }
        const auto count = [&](MenuNotificationType type) {
            return std::count_if(_notifications.begin(), _notifications.end(),
                                 [type](const auto& element) { return element->Type == type; });
        };
        const auto express = count(MenuNotificationType::Express);
        const auto regular = count(MenuNotificationType::Regular);
        const bool red = express > 0;
        if (image && _viewData && (red || regular > 0)) {
            image->setColor(red ? _viewData->MenuNotification_Red : _viewData->MenuNotification_Green);
        }
        // The two types are never summed: 2 Express and 5 Regular give a red "2", while 0 and 5
        // give a green "5".
        const std::string text = std::to_string(red ? express : regular);
        if (counter && (red || regular > 0) && counter->text() != text) {
            counter->setText(text);
        }
    }
    OnShowNotification.Invoke(shown);
    show(shown);
}

void MenuNotificationGlow::Awake() {
    _listener = gameObject().GetComponent<MenuNotificationListener>();
    _glowAnimation = gameObject().GetComponent<ISyncGlowAnimation>();
    // Subscribes in Awake because the listener's first Refresh runs in its Start. Both components
    // have to sit on the same object.
    if (MenuNotificationListener* listener = _listener.Get()) {
        listener->OnShowNotification.Subscribe({this, &MenuNotificationGlow::Show});
    }
}

void MenuNotificationGlow::OnDestroy() {
    if (MenuNotificationListener* listener = _listener.Get()) {
        listener->OnShowNotification.Unsubscribe({this, &MenuNotificationGlow::Show});
    }
}

void MenuNotificationGlow::Show(bool visible) {
    // The listener reports on each Refresh, not just when visibility changes. Without this test, a
    // badge going from 1 to 2 elements would start its animation again.
    if (visible == _isPlaying) {
        return;
    }
    _isPlaying = visible;
    if (_glowAnimation) {
        if (visible) {
            _glowAnimation->Play(visible);
        } else {
            _glowAnimation->Stop();
        }
    }
}

} // namespace VT::Shell
