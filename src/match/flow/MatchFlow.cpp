/*
 * Builds the match HUD, the observer's HUD and the taunts relay as object trees in code, with many
 * names and timings read from a JSON text. BuildMatchHud creates an inactive root, then fades,
 * tweens and waiters in that order, because each step looks up earlier ones by name; the other
 * builders hang their panels on the root or on a fading group. Components are linked by writing
 * references into their fields while nothing has started. Absent keys fall back to defaults, so an
 * empty JSON object still gives a HUD. The root is woken when its parts are in place.
 */
#include "match/flow/MatchFlow.h"

#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "data/records/GameModeType.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/SuddenDeathFireEffect.h"
#include "match/flow/Counters.h"
#include "match/flow/HudTweens.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/LobbyScreen.h"
#include "match/flow/MessagesContainer.h"
#include "match/flow/MessagesController.h"
#include "match/flow/QuestPanel.h"
#include "match/flow/ScreenParts.h"
#include "match/flow/TeamPanels.h"
#include "match/flow/chat/AutomaticMessagesController.h"
#include "match/flow/chat/ChatHud.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/flow/duel/DuelAmulets.h"
#include "match/flow/duel/DuelLobby.h"
#include "match/flow/duel/DuelPlayersPanel.h"
#include "match/flow/duel/DuelTimer.h"
#include "match/flow/duel/TopNotifier.h"
#include "match/flow/spectator/ObserverControl.h"
#include "match/flow/spectator/ObserverDropTimer.h"
#include "match/flow/spectator/ObserverEconomy.h"
#include "match/flow/spectator/ObserverEffects.h"
#include "match/flow/spectator/ObserverPanels.h"
#include "match/flow/spectator/Spectator.h"
#include "match/flow/spectator/SpectatorGameOverParts.h"
#include "match/flow/spectator/SpectratorUI.h"
#include "match/hud/bars/HPBarPlayersPanel.h"
#include "match/hud/bars/HUDBars.h"
#include "match/hud/controls/Announcer.h"
#include "match/session/GameSession.h"
#include "match/spells/LinkContainer.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace VT::MatchFlow {

namespace {

// Player colour indices a match can give out.
constexpr int PingColors = 6;
constexpr std::string_view SkinCardViewResourcesPath = "DataContainers/Server/Store/SkinCardViewResources";

using Json = nlohmann::json;

// Makes a UI object that lives in the parent's tree, so callers may keep its address in component
// fields. Names matter where code searches the tree later, as for "SpectatorKeys" and the feed's
// slide.
Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIObject(name, &parent.transform());
}

// Makes the object fill its parent: the anchors sit on the parent's opposite corners, and a zero
// size delta adds nothing to the span between them. Under a parent of 1920 by 1080 the object
// measures 1920 by 1080 and follows a resize. The cast to a reference throws when the transform is
// not a RectTransform, so pass objects made as UI objects.
Engine::RectTransform& Stretch(Engine::GameObject& object) {
    auto& rect = dynamic_cast<Engine::RectTransform&>(object.transform());
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    rect.setAnchoredPosition({0, 0});
    return rect;
}

// Puts the text on a child of its own, so it can be placed apart from the parent and from other
// graphics there.
Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<Engine::Text>();
}

Engine::Image* AddImage(Engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<Engine::Image>();
}

// For content that another component switches on later. A component search through the tree has to
// ask for inactive objects to find anything on it.
Engine::GameObject& Inactive(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Child(parent, name);
    object.SetActive(false);
    return object;
}

// Yields an object whatever the data holds, because value() throws on a JSON array, number or
// null. With "Feed" set to 5, or with no "Feed" at all, the result is an empty object and the
// caller's defaults apply. The section is a copy, so it does not depend on the lifetime of data.
Json Section(const Json& data, const char* key) {
    return data.contains(key) && data[key].is_object() ? data[key] : Json::object();
}

Json ParseHudData(std::string_view text) {
    // The false turns exceptions off, so broken text comes back as a discarded value. A valid text
    // such as [1, 2] parses but is refused too, since the builders look keys up by name. Both
    // cases are logged and give an empty object, and the HUD is still built on defaults.
    Json data = Json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        KLogger::LogError("[MatchFlow] The HUD data \"" + std::string(HudData) + "\" is not a JSON object");
        return Json::object();
    }
    return data;
}

// A tween that waits, then runs: timed by its entry's "WaitTime" and "Duration", else by its own defaults.
template <typename Tween> Tween* AddTimedTween(Engine::GameObject& object, const Json& entry) {
    // The component's own values serve as the fallback for value(), so its defaults stay defined
    // in one place. For an entry with a "Duration" of 2 and no "WaitTime", duration becomes 2 and
    // waitTime keeps what the component started with.
    auto* tween = object.AddComponent<Tween>();
    tween->waitTime = entry.value("WaitTime", tween->waitTime);
    tween->duration = entry.value("Duration", tween->duration);
    return tween;
}

// The HUD's groups that fade in with the match, each with its fade.
std::map<std::string, Engine::Ref<FadeTweener>> BuildFades(Engine::GameObject& root, const Json& data) {
    // Keyed by the entry's name, which later steps use to find the group. If two entries share a
    // name, both groups are created but the map keeps the later fade, so lookups reach that one.
    std::map<std::string, Engine::Ref<FadeTweener>> fades;
    if (!data.contains("Fades") || !data["Fades"].is_array()) {
        return fades;
    }
    for (const Json& entry : data["Fades"]) {
        if (!entry.is_object() || !entry.contains("Name")) {
            continue;
        }
        const std::string name = entry.value("Name", std::string());
        Engine::GameObject& group = Child(root, name);
        Stretch(group);
        group.AddComponent<Engine::CanvasGroup>();
        auto* fade = AddTimedTween<FadeTweener>(group, entry);
        fade->targetAlpha = entry.value("TargetAlpha", fade->targetAlpha);
        fade->_dontChangeInteractable = entry.value("KeepInteractable", false);
        fade->_dontChangeBlockRaycast = entry.value("KeepBlockRaycast", false);
        fades[name] = fade;
    }
    return fades;
}

// Finds the object a section asks to live in. A name that matches no fade, or whose reference is
// empty, falls back to the root, so the result is not null and callers dereference it directly.
// The pointer aims into the HUD's tree and carries no ownership.
Engine::GameObject* GroupOr(const std::map<std::string, Engine::Ref<FadeTweener>>& fades, const Json& section,
                            Engine::GameObject& root) {
    const std::string name = section.value("Group", std::string());
    const auto found = fades.find(name);
    return found != fades.end() && found->second ? &found->second->gameObject() : &root;
}

// Turns [[0, 0], [0.5, 1], [1, 0]] into three keys, in the order given. An element that is not a
// pair of numbers is skipped without dropping its neighbours, and an empty list leaves the curve
// with no keys added.
Engine::AnimationCurve ReadCurve(const Json& keys) {
    Engine::AnimationCurve curve;
    for (const Json& key : keys) {
        if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number()) {
            curve.AddKey({key[0].get<float>(), key[1].get<float>()});
        }
    }
    return curve;
}

// Reads a two-number array such as [0, -200] as x and y. An absent key, another length or an
// element that is no number gives the origin instead of an error.
Engine::Vector2 ReadPoint(const Json& entry, const char* key) {
    const Json point = entry.value(key, Json::array());
    return point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number()
               ? Engine::Vector2{point[0].get<float>(), point[1].get<float>()}
               : Engine::Vector2{0, 0};
}

// The HUD's pieces that animate on their own, each inside a fading group (or the HUD): a scale-up that a waiter
// starts with the fades ("Scale"), a slide that a waiter's arrival starts ("Slide", wired by WireSlides) and the
// endless pulses ("CyclicFade", "CyclicMove", "CyclicScale").
struct HudTweens {
    // What a waiter may start by name: fades and scale-ups share this one set of names.
    std::map<std::string, Engine::Ref<TweenAnimation>> Startable;
    // Pairs and not a map, so several slides can wait for the same waiter.
    std::vector<std::pair<std::string, Engine::Ref<AnchoredPositionMove>>> Slides;
};

HudTweens BuildTweens(Engine::GameObject& root, const Json& data,
                      const std::map<std::string, Engine::Ref<FadeTweener>>& fades) {
    HudTweens tweens;
    // The fades go in first, so a "Scale" piece with a fade's name takes its place here, and
    // waiters that list the name start the scale-up.
    for (const auto& [name, fade] : fades) {
        tweens.Startable[name] = fade.Get();
    }
    if (!data.contains("Tweens") || !data["Tweens"].is_array()) {
        return tweens;
    }
    for (const Json& entry : data["Tweens"]) {
        if (!entry.is_object() || !entry.contains("Name")) {
            continue;
        }
        const std::string name = entry.value("Name", std::string());
        const std::string kind = entry.value("Kind", std::string());
        // Created before the kind is looked at, so an entry of an unknown kind still leaves an
        // empty object in its group beside the log line.
        Engine::GameObject& piece = Child(*GroupOr(fades, entry, root), name);
        if (kind == "Scale") {
            tweens.Startable[name] = AddTimedTween<ScaleTweener>(piece, entry);
        } else if (kind == "Slide") {
            auto* slide = piece.AddComponent<AnchoredPositionMove>();
            slide->from = ReadPoint(entry, "From");
            slide->to = ReadPoint(entry, "To");
            slide->duration = entry.value("Duration", slide->duration);
            slide->delay = entry.value("Delay", slide->delay);
            // Kept out of Startable because a slide has to be prepared before it starts;
            // WireSlides hooks it to the waiter's event instead.
            tweens.Slides.emplace_back(entry.value("Waiter", std::string()), slide);
        } else if (kind == "CyclicFade") {
            piece.AddComponent<Engine::CanvasGroup>();
            auto* pulse = piece.AddComponent<CyclicFadeTweener>();
            pulse->Duration = entry.value("Duration", pulse->Duration);
            pulse->FadeCurve = ReadCurve(entry.value("Curve", Json::array()));
        } else if (kind == "CyclicMove" || kind == "CyclicScale") {
            // Each cyclic kind is filled through its own type, which has the curves, and then both
            // meet in this base pointer to share the reading of "Duration".
            CyclicTweener* cycle = nullptr;
            if (kind == "CyclicMove") {
                auto* move = piece.AddComponent<CyclicRelativeMoveTweener>();
                move->XCurve = ReadCurve(entry.value("X", Json::array()));
                move->YCurve = ReadCurve(entry.value("Y", Json::array()));
                cycle = move;
            } else {
                auto* scale = piece.AddComponent<CyclicScaleTweener>();
                scale->XCurve = ReadCurve(entry.value("X", Json::array()));
                scale->YCurve = ReadCurve(entry.value("Y", Json::array()));
                cycle = scale;
            }
            cycle->Duration = entry.value("Duration", cycle->Duration);
        } else {
            KLogger::LogError("[MatchFlow] The HUD tween \"" + name + "\" is of no known kind");
        }
    }
    return tweens;
}

// Each slide starts, from its starting place, when its waiter arrives.
void WireSlides(const HudTweens& tweens, const std::map<std::string, Engine::Ref<GameSessionStateWaiter>>& waiters) {
    // Tweens and waiters must both exist by now. A slide that names an unknown waiter stays
    // unsubscribed and does not move.
    for (const auto& [waiterName, slide] : tweens.Slides) {
        const auto found = waiters.find(waiterName);
        if (found == waiters.end() || !found->second) {
            continue;
        }
        // The handler keeps its own copy of the reference, since it runs long after this loop has
        // ended, and tests it at that time because the piece may have been destroyed. PrepareTween
        // comes first so that the move begins from its starting place.
        found->second->OnStateArrive.Subscribe([slide = slide] {
            if (AnchoredPositionMove* move = slide.Get()) {
                move->PrepareTween();
                move->StartTweening();
            }
        });
    }
}

// Creates one object per entry and hands its waiter the animations to start. Their names resolve
// against the map built earlier, so waiters come after fades and tweens; a name that is not in the
// map is passed over. The returned map lets the slides, the reconnect list and the chat's fade
// reach a waiter by name.
std::map<std::string, Engine::Ref<GameSessionStateWaiter>>
BuildWaiters(Engine::GameObject& root, const Json& data,
             const std::map<std::string, Engine::Ref<TweenAnimation>>& animations) {
    std::map<std::string, Engine::Ref<GameSessionStateWaiter>> waiters;
    if (!data.contains("Waiters") || !data["Waiters"].is_array()) {
        return waiters;
    }
    for (const Json& entry : data["Waiters"]) {
        if (!entry.is_object()) {
            continue;
        }
        // Entries without a name share "Waiter" as their key: each still gets a working object,
        // but a lookup by that name finds the last one built.
        const std::string name = entry.value("Name", std::string("Waiter"));
        auto* waiter = Child(root, name).AddComponent<GameSessionStateWaiter>();
        // The data holds the state as the enum's number. A number the session does not take leaves
        // the waiter waiting.
        waiter->startState = static_cast<GameSessionState>(entry.value("State", 2));
        waiter->IsPlayerNeedsToBeDead = entry.value("Dead", false);
        waiter->TurnOffOnReconnect = entry.value("TurnOffOnReconnect", false);
        for (const Json& animation : entry.value("Animations", Json::array())) {
            if (const auto found = animations.find(animation.get<std::string>()); found != animations.end()) {
                waiter->tweenAnimations.emplace_back(found->second.Get());
            }
        }
        waiters[name] = waiter;
    }
    return waiters;
}

// The panel and the HUD's one announcer under it, which shows the panel's errors and the announcer's own notices.
void BuildInfoPanel(Engine::GameObject& root, const Json& data) {
    // The panel needs a canvas group on its own object, because InfoPanel::Start fetches it there
    // for Show and Hide. The announcer's strip has a second group, so a notice can appear and
    // vanish without changing the panel's alpha.
    Engine::GameObject& panel = Child(root, "InfoPanel");
    panel.AddComponent<Engine::CanvasGroup>();
    const Json look = Section(data, "Announcer");
    Engine::GameObject& strip = Child(panel, "Announcer");
    auto* announcer = strip.AddComponent<Hud::Announcer>();
    announcer->_rect = &dynamic_cast<Engine::RectTransform&>(strip.transform());
    announcer->_canvasGroup = strip.AddComponent<Engine::CanvasGroup>();
    announcer->_canvasGroup->setAlpha(0);
    announcer->_background = AddImage(strip, "Background");
    announcer->_tMesh = AddText(strip, "Text");
    announcer->_appearTime = look.value("AppearTime", announcer->_appearTime);
    announcer->_duration = look.value("Duration", announcer->_duration);
    announcer->_offsetX = look.value("OffsetX", announcer->_offsetX);
    announcer->_offsetY = look.value("OffsetY", announcer->_offsetY);
    announcer->_animationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // One size for both sprites, so a negative notice takes the same room as a plain one: 600 by
    // 80 unless the data says otherwise.
    const Engine::Vector2 size{look.value("Width", 600.0F), look.value("Height", 80.0F)};
    announcer->_backgroundSprite =
        Engine::Sprite::Create(look.value("Background", std::string("AnnouncerBackground")), size);
    announcer->_negativeBackgroundSprite =
        Engine::Sprite::Create(look.value("NegativeBackground", std::string("AnnouncerNegativeBackground")), size);
    panel.AddComponent<InfoPanel>()->_errorAnnouncer = announcer;
}

// Splits the lobby into layers that can be switched off separately. LobbyScreen sits on the outer
// object and switches the canvas beneath it, so hiding the canvas leaves the screen's own object
// active. Under the canvas, "Content" and "Countdown" are siblings: the countdown can turn the
// content off while its glow is still fading, before the whole canvas goes.
void BuildLobby(Engine::GameObject& root, const Json& data) {
    const Json lobbyData = Section(data, "Lobby");
    Engine::GameObject& object = Child(root, "LobbyScreen");
    Stretch(object);
    Engine::GameObject& canvas = Child(object, "LobbyCanvas");
    Stretch(canvas);
    canvas.AddComponent<Engine::Canvas>()->setSortingOrder(lobbyData.value("SortingOrder", 10));
    Engine::GameObject& content = Child(canvas, "Content");
    auto* lobby = object.AddComponent<LobbyScreen>();
    lobby->_canvas = &canvas;
    lobby->_prestartTime = lobbyData.value("PrestartTime", lobby->_prestartTime);
    lobby->_launchComingAbilityDelay = lobbyData.value("LaunchComingAbilityDelay", lobby->_launchComingAbilityDelay);
    lobby->_comingAbilityDelay = lobbyData.value("ComingAbilityDelay", lobby->_comingAbilityDelay);
    lobby->_background = AddImage(content, "Background");
    Engine::GameObject& location = Child(content, "Location");
    // The countdown fades the location out while it fades the timer in, so the two need separate
    // groups. Both are fetched again from their objects below, when the countdown is wired.
    location.AddComponent<Engine::CanvasGroup>();
    lobby->_locationName = AddText(location, "LocationName");
    lobby->_gameModeText = AddText(location, "GameMode");
    Engine::GameObject& timer = Child(content, "StartTimer");
    timer.AddComponent<Engine::CanvasGroup>();
    lobby->_startMatchTimerText = AddText(timer, "Timer");
    lobby->_ffaPlayerHolderCanvasGroup = Child(content, "FfaPlayers").AddComponent<Engine::CanvasGroup>();
    lobby->_teamBattlePlayerHolderCanvasGroup = Child(content, "TeamPlayers").AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& countdownObject = Child(canvas, "Countdown");
    auto* countdown = countdownObject.AddComponent<MatchStartCountdown>();
    countdown->_canvas = &canvas;
    countdown->_allContentObject = &content;
    countdown->_locationNameCanvasGroup = location.GetComponent<Engine::CanvasGroup>();
    countdown->_startTimerCanvasGroup = timer.GetComponent<Engine::CanvasGroup>();
    const int images = lobbyData.value("CountdownImages", 3);
    for (int i = 0; i < images; ++i) {
        // Named downwards but stored in playing order: for three images the list holds Count3,
        // Count2, Count1, and the countdown walks it from the front.
        Engine::Image* image = AddImage(countdownObject, "Count" + std::to_string(images - i));
        image->setEnabled(false);
        countdown->_counter.emplace_back(image);
    }
    countdown->_glowImage = AddImage(countdownObject, "Glow");
    countdown->_glowImage->setEnabled(false);
    countdown->_fullGlowImage = AddImage(countdownObject, "FullGlow");
    // Left enabled but transparent, because the ending changes just this image's alpha. The other
    // glow is the opposite case: it starts disabled, and the ending enables and scales it.
    countdown->_fullGlowImage->setColor({1, 1, 1, 0});
    lobby->_countdown = countdown;
    auto* events = object.AddComponent<LobbyAnimationEvents>();
    events->_objectsToTurnOff.emplace_back(&content);
}

// The quest pop-up and the standalone hit counter, hidden until something calls them.
void BuildPopups(Engine::GameObject& root) {
    // Both pop-ups hide behind an alpha of 0 while their objects stay active, so their components
    // can take calls with nothing on screen.
    Engine::GameObject& questObject = Child(root, "QuestPanel");
    auto* quest = questObject.AddComponent<QuestPanel>();
    quest->_panel = &dynamic_cast<Engine::RectTransform&>(questObject.transform());
    quest->_canvasGroup = questObject.AddComponent<Engine::CanvasGroup>();
    quest->_canvasGroup->setAlpha(0);
    quest->_icon = AddImage(questObject, "Icon");
    quest->_nameText = AddText(questObject, "Name");
    quest->_countText = AddText(questObject, "Count");
    quest->_progressFill = AddImage(questObject, "Progress");
    quest->_glow = AddImage(questObject, "Glow");
    quest->_light = AddImage(questObject, "Light");

    Engine::GameObject& hitsObject = Child(root, "HitCounterPanel");
    auto* hits = hitsObject.AddComponent<HitCounterPanel>();
    hits->_panel = &dynamic_cast<Engine::RectTransform&>(hitsObject.transform());
    hits->_canvasGroup = hitsObject.AddComponent<Engine::CanvasGroup>();
    hits->_canvasGroup->setAlpha(0);
    hits->_hitCountText = AddText(hitsObject, "Hits");
    hits->_damageCountText = AddText(hitsObject, "Damage");
    hits->_light = AddImage(hitsObject, "Light");
    hits->_glow = AddImage(hitsObject, "Glow");
}

void BuildScreenParts(Engine::GameObject& root) {
    Engine::GameObject& exit = Child(root, "ExitButton");
    auto* controller = exit.AddComponent<ExitButtonController>();
    // The controller sits on the active parent and the button beneath it starts off, so switching
    // the button does not switch the controller.
    controller->_buttonObjects.emplace_back(&Inactive(exit, "Button"));
    Engine::GameObject& limiter = Child(root, "ScreenLimitter");
    Stretch(limiter);
    auto* limitter = limiter.AddComponent<ScreenLimitter>();
    // One pass builds both bars, and the first letter of the name tells the edge. For the top bar
    // both anchors have y = 1 while x runs from 0 to 1, so it spans the full width along the top;
    // the bottom bar has y = 0. A zero size delta gives either bar no height at first.
    for (const char* name : {"TopLimitter", "BotLimitter"}) {
        Engine::Image* bar = AddImage(limiter, name);
        bar->setColor({0, 0, 0, 0});
        // A transparent image can still catch pointer input, which would block what lies beneath
        // the bar.
        bar->setRaycastTarget(false);
        auto& rect = dynamic_cast<Engine::RectTransform&>(bar->transform());
        const bool top = name[0] == 'T';
        rect.setAnchorMin({0, top ? 1.0F : 0.0F});
        rect.setAnchorMax({1, top ? 1.0F : 0.0F});
        // Each bar hangs inward from its edge: at 0 it covers its band, moved out by its height it waits outside.
        rect.setPivot({0.5F, top ? 1.0F : 0.0F});
        rect.setSizeDelta({0, 0});
        (top ? limitter->_topLimitter : limitter->_botLimitter) = bar;
    }
}

// The parent is the group the caller resolved, or the root. Each part gets an object of its own
// there, so one can hide through its alpha or an inactive child without touching its neighbours.
void BuildCounters(Engine::GameObject& parent, const Json& counters) {
    Engine::GameObject& counter = Child(parent, "AliveAndKills");
    counter.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    auto* alive = counter.AddComponent<AliveAndKillsCounter>();
    alive->_alivePlayersIcon = AddImage(counter, "AliveIcon");
    alive->_alivePlayersText = AddText(counter, "Alive");
    alive->_amuletText = AddText(counter, "Amulets");
    Engine::GameObject& ring = Child(parent, "GroundFallTimer");
    ring.AddComponent<TimerOfGroundFall>()->_timerText = AddText(ring, "Timer");
    // Off from the start, so the timer stays idle outside the local tutorial; ShowTutorialTimer
    // switches this object on after giving it the ring system. The inner "Timer" object is off as
    // well, and that task does not touch it.
    Engine::GameObject& tutorial = Inactive(parent, "TutorialGroundFallTimer");
    auto* tutorialTimer = tutorial.AddComponent<TutorialTimerOfGroundFall>();
    tutorialTimer->_timerObject = &Inactive(tutorial, "Timer");
    tutorialTimer->_timerText = AddText(*tutorialTimer->_timerObject, "Time");
    tutorialTimer->_fillBar = AddImage(*tutorialTimer->_timerObject, "Bar");
    Engine::GameObject& pointer = Child(parent, "HealthPackIndicator");
    // This rectangle becomes the indicator's _canvasTransform, so it has to have the parent's full
    // extent. The arrow's content is a separate child that starts off, which leaves the
    // indicator's own object active.
    Stretch(pointer);
    auto* indicator = pointer.AddComponent<HealthPackIndicator>();
    indicator->_canvasTransform = &dynamic_cast<Engine::RectTransform&>(pointer.transform());
    Engine::GameObject& content = Inactive(pointer, "Content");
    indicator->_content = &dynamic_cast<Engine::RectTransform&>(content.transform());
    indicator->_indicator = &dynamic_cast<Engine::RectTransform&>(AddImage(content, "Arrow")->transform());
    indicator->_minShowIndicatorDistance = counters.value("HealthPackMinDistance", 10.0F);
    indicator->_unitOffset = counters.value("HealthPackOffset", indicator->_unitOffset);
    Engine::GameObject& ping = Child(parent, "PingMeter");
    auto* meter = ping.AddComponent<PingMeter>();
    meter->_pingIcon = AddImage(ping, "Icon");
    meter->_pingText = AddText(ping, "Ping");
}

// Builds one column of the feed. Each slot is a holder at a fixed height with a "Body" under it,
// and the body contains one inactive panel per kind of message, so a holder can show any of these
// kinds without creating its panel during the match. A new kind of message needs its panel here
// and its field on the holder.
MessagesContainer* BuildContainer(Engine::GameObject& parent, const std::string& name, const Json& feed) {
    Engine::GameObject& object = Child(parent, name);
    // Without "Holders" there are three slots, at 0, -125 and -250, each 125 units below the one
    // before. The elements have to be numbers, as get<float>() throws on a string.
    const Json slots = feed.value("Holders", Json::array({0, -125, -250}));
    std::vector<Engine::Ref<MessageHolder>> holders;
    int index = 0;
    for (const Json& y : slots) {
        Engine::GameObject& holderObject = Child(object, "Holder" + std::to_string(index++));
        dynamic_cast<Engine::RectTransform&>(holderObject.transform()).setAnchoredPosition({0, y.get<float>()});
        Engine::GameObject& body = Child(holderObject, "Body");
        auto* holder = holderObject.AddComponent<MessageHolder>();
        // The group sits on the body and not on the holder, so a message can fade while the holder
        // keeps its place in the column.
        holder->_canvasGroup = body.AddComponent<Engine::CanvasGroup>();
        holder->_canvasGroup->setAlpha(0);
        holder->_showTime = feed.value("ShowTime", holder->_showTime);
        holder->_showOffset = feed.value("ShowOffset", holder->_showOffset);
        holder->_curseHint = &Inactive(body, "CurseHint");

        Engine::GameObject& slainObject = Inactive(body, "Slain");
        auto* slain = slainObject.AddComponent<SlainMessageController>();
        slain->_avatar = AddImage(slainObject, "Avatar");
        slain->_text = AddText(slainObject, "Text");
        holder->_slain = slain;

        Engine::GameObject& hitsObject = Inactive(body, "HitCounter");
        auto* hits = hitsObject.AddComponent<HitCounterMessageController>();
        hits->_hitCountText = AddText(hitsObject, "Hits");
        hits->_damageCountText = AddText(hitsObject, "Damage");
        holder->_hitCounter = hits;

        Engine::GameObject& questObject = Inactive(body, "Quest");
        auto* quest = questObject.AddComponent<QuestMessageController>();
        quest->_icon = AddImage(questObject, "Icon");
        quest->_nameText = AddText(questObject, "Name");
        holder->_questComplete = quest;

        Engine::GameObject& multiObject = Inactive(body, "MultiKill");
        auto* multi = multiObject.AddComponent<MultiKillMessageController>();
        multi->_doubleKill = &Inactive(multiObject, "Double");
        multi->_tripleKill = &Inactive(multiObject, "Triple");
        multi->_quadKill = &Inactive(multiObject, "Quad");
        multi->_pentaKill = &Inactive(multiObject, "Penta");
        holder->_multiKill = multi;

        Engine::GameObject& runeObject = Inactive(body, "Rune");
        auto* rune = runeObject.AddComponent<RuneInfoMessageController>();
        rune->_runeIcon = AddImage(runeObject, "Icon");
        rune->_runeAppearContent = &Inactive(runeObject, "Appear");
        rune->_runeClaimedContent = &Inactive(runeObject, "Claimed");
        // Placed inside the claimed content, so the rune's and the captor's names appear and
        // vanish with it and are absent from the "Appear" variant.
        rune->_runeName = AddText(*rune->_runeClaimedContent, "RuneName");
        rune->_captorName = AddText(*rune->_runeClaimedContent, "Captor");
        holder->_runeInfo = rune;

        Engine::GameObject& ringObject = Inactive(body, "Voidtide");
        auto* ring = ringObject.AddComponent<VoidtideMessageController>();
        ring->_voidtide1 = &Inactive(ringObject, "Voidtide1");
        ring->_voidtide2 = &Inactive(ringObject, "Voidtide2");
        ring->_voidtide3 = &Inactive(ringObject, "Voidtide3");
        holder->_voidtideInfo = ring;

        Engine::GameObject& airdropObject = Inactive(body, "Airdrop");
        auto* airdrop = airdropObject.AddComponent<AirdropInfoMessageController>();
        airdrop->_appearedContent = &Inactive(airdropObject, "Appeared");
        airdrop->_appearinContent = &Inactive(airdropObject, "Appearin");
        airdrop->_appearinTimeText = AddText(*airdrop->_appearinContent, "Time");
        // The airdrop and the health pack have separate keys for their times. Both columns are
        // built from the same section, so they agree on them.
        airdrop->_appearinTime = feed.value("AirdropAppearinTime", airdrop->_appearinTime);
        holder->_airdropInfo = airdrop;

        Engine::GameObject& packObject = Inactive(body, "HealthPack");
        auto* pack = packObject.AddComponent<HealthPackMessageController>();
        pack->_appearinContent = &Inactive(packObject, "Appearin");
        pack->_appearedContent = &Inactive(packObject, "Appeared");
        pack->_claimedContent = &Inactive(packObject, "Claimed");
        pack->_appearinTimeText = AddText(*pack->_appearinContent, "Time");
        pack->_captorName = AddText(*pack->_claimedContent, "Captor");
        pack->_appearinTime = feed.value("HealthPackAppearinTime", pack->_appearinTime);
        holder->_healthPackInfo = pack;

        Engine::GameObject& sphereObject = Inactive(body, "Manasphere");
        auto* sphere = sphereObject.AddComponent<ManasphereMessageController>();
        sphere->_captorName = AddText(sphereObject, "Captor");
        holder->_manasphereInfo = sphere;

        Engine::GameObject& spellObject = Inactive(body, "SuperSpell");
        auto* spell = spellObject.AddComponent<SuperSpellMessageController>();
        spell->_spellIcon = AddImage(spellObject, "Icon");
        spell->_claimedText = AddText(spellObject, "Claimed");
        holder->_superSpellInfo = spell;
        holders.emplace_back(holder);
    }
    auto* container = object.AddComponent<MessagesContainer>();
    // The holders are handed over in the order of the data, which for the default heights is from
    // top to bottom. The local list is empty afterwards.
    container->_messagesHolders = std::move(holders);
    return container;
}

// The feed rides the slide-in its section names, one of its group's tweens; without one it sits in the group.
Engine::GameObject& FeedHolder(Engine::GameObject& group, const Json& feed) {
    // The slide is looked up under the group, where BuildTweens placed it, so the tweens have to
    // be built before the feed. A name not found there gives the group itself.
    const std::string slide = feed.value("Slide", std::string());
    Engine::Transform* found = slide.empty() ? nullptr : group.transform().Find(slide);
    if (!found) {
        return group;
    }
    // As large as the group, so the feed lays out as in the group; the slide moves it from there.
    Stretch(found->gameObject());
    return found->gameObject();
}

// Takes the full HUD data and picks the feed's section itself, whereas FeedHolder is given the
// section. Both columns come from the same settings, so they have equal slots and timings, and the
// controller is added once it can be given both.
void BuildFeed(Engine::GameObject& parent, const Json& data) {
    const Json feed = Section(data, "Feed");
    Engine::GameObject& object = Child(parent, "Killfeed");
    object.AddComponent<KillfeedManager>();
    MessagesContainer* left = BuildContainer(object, "LeftMessages", feed);
    MessagesContainer* right = BuildContainer(object, "RightMessages", feed);
    auto* controller = object.AddComponent<MessagesController>();
    controller->_leftMessagesContainer = left;
    controller->_rightMessagesContainer = right;
}

// An animation that only takes the named triggers.
Engine::Animator* AddTriggers(Engine::GameObject& object, std::initializer_list<const char*> triggers) {
    // A fresh controller for each call, so two animators do not share their parameters. It gets
    // the triggers before the animator receives it.
    auto controller = std::make_shared<Engine::AnimatorController>();
    for (const char* trigger : triggers) {
        controller->AddParameter(trigger, Engine::AnimatorControllerParameterType::Trigger);
    }
    auto* animator = object.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(controller);
    return animator;
}

// Builds one duellist's card for the duel lobby. Both cards share the same gem resources through
// the shared pointer, which is null when the resource did not load and is passed on as it is.
DuelLobbyPlayerPanel* BuildLobbySide(Engine::GameObject& parent, const std::string& name,
                                     std::shared_ptr<const DataContainers::SkinCardViewResources> gems) {
    Engine::GameObject& object = Child(parent, name);
    auto* side = object.AddComponent<DuelLobbyPlayerPanel>();
    side->_skinCardViewResources = std::move(gems);
    side->_nicknameText = AddText(object, "Nickname");
    side->_skinNameText = AddText(object, "SkinName");
    side->_weaponNameText = AddText(object, "WeaponName");
    side->_skinImage = AddImage(object, "Skin");
    side->_weaponImage = AddImage(object, "Weapon");
    side->_skinGemImage = AddImage(object, "SkinGem");
    side->_weaponGemImage = AddImage(object, "WeaponGem");
    return side;
}

void BuildDuelLobby(Engine::GameObject& root, const Json& data) {
    const Json lobbyData = Section(data, "DuelLobby");
    Engine::GameObject& object = Child(root, "DuelLobby");
    Stretch(object);
    object.AddComponent<Engine::Canvas>()->setSortingOrder(lobbyData.value("SortingOrder", 10));
    auto* lobby = object.AddComponent<DuelLobby>();
    // Two animators on two objects: "Appear" and "Ready" belong to the lobby as a whole,
    // "PlayersAppear" to the part with the players. These names have to match the triggers
    // DuelLobby sets.
    lobby->_lobbyAnimator = AddTriggers(object, {"Appear", "Ready"});
    Engine::GameObject& players = Child(object, "Players");
    lobby->_playersAppearAnimator = AddTriggers(players, {"PlayersAppear"});
    auto gems = Engine::Resources::Load<DataContainers::SkinCardViewResources>(SkinCardViewResourcesPath);
    // Done once here, before either side receives the shared resources.
    if (gems) {
        gems->NameMissingGems();
    }
    lobby->_selfPanel = BuildLobbySide(players, "Self", gems);
    lobby->_enemyPanel = BuildLobbySide(players, "Enemy", gems);
    lobby->_timerText = AddText(object, "Timer");
    lobby->_levelBackground = AddImage(object, "LevelBackground");
    lobby->_levelName = AddText(object, "LevelName");
    lobby->_turnOffDelay = lobbyData.value("TurnOffDelay", lobby->_turnOffDelay);
    lobby->_objectsToActivate.emplace_back(&Inactive(object, "Versus"));
}

// A duellist's or a card's health bar: the fill and the number the bars draw.
Hud::HUDBars* AddBars(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Child(parent, name);
    auto* bars = object.AddComponent<Hud::HUDBars>();
    bars->_barFillImage = AddImage(object, "HealthFill");
    // Full health and no shield is the starting picture, shown until the component draws real
    // values.
    bars->_barFillImage->setFillAmount(1);
    bars->_damageBarFillImage = AddImage(object, "DamageFill");
    bars->_shieldFillImage = AddImage(object, "ShieldFill");
    bars->_shieldFillImage->setFillAmount(0);
    bars->_healthText = AddText(object, "Health");
    return bars;
}

// The duel panel's health bar, with its marks along the whole bar.
Hud::HPBarPlayersPanel* AddDuelBar(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Child(parent, name);
    auto* bar = object.AddComponent<Hud::HPBarPlayersPanel>();
    bar->_healthFilling = AddImage(object, "HealthFill");
    bar->_healthFilling->setFillAmount(1);
    bar->_shieldFillImage = AddImage(object, "ShieldFill");
    bar->_shieldFillImage->setFillAmount(0);
    bar->_healthText = AddText(object, "Health");
    // Anchored to the left edge over the full height: x runs from 0 to 0 and y from 0 to 1, so a
    // size delta of {2, 0} makes it 2 units wide and as tall as the bar. The mark itself starts
    // off; the bar receives both this mark and the parent for marks.
    Engine::GameObject& mark = Inactive(object, "BarMark");
    auto& markRect = static_cast<Engine::RectTransform&>(mark.transform());
    markRect.setAnchorMin({0, 0});
    markRect.setAnchorMax({0, 1});
    markRect.setSizeDelta({2, 0});
    bar->_barMarkTransform = &markRect;
    bar->_barMarkParent = &object.transform();
    return bar;
}

// Builds a row of slots, each with an amulet and a sparkle that start switched off. The two lists
// run in parallel, so index i means the same slot in both. With 3 slots, Slot2 and its amulet are
// also remembered as the last ones; with 0 the loop does not run and the last slot and amulet stay
// unset.
DuelAmuletsIndicator* BuildAmuletRow(Engine::GameObject& parent, const std::string& name, int slots) {
    Engine::GameObject& object = Child(parent, name);
    auto* row = object.AddComponent<DuelAmuletsIndicator>();
    row->_standardBackground = &Child(object, "StandardBackground");
    row->_suddenDeathBackground = &Inactive(object, "SuddenDeathBackground");
    for (int i = 0; i < slots; ++i) {
        Engine::GameObject& slot = Child(object, "Slot" + std::to_string(i));
        if (i == slots - 1) {
            row->_lastAmuletSlot = &slot;
        }
        Engine::Image* amulet = AddImage(slot, "Amulet");
        amulet->gameObject().SetActive(false);
        row->_amulets.emplace_back(amulet);
        Engine::Image* sparkle = AddImage(slot, "Sparkle");
        sparkle->gameObject().SetActive(false);
        row->_sparkles.emplace_back(sparkle);
        if (i == slots - 1) {
            row->_lastAmulet = &amulet->gameObject();
        }
    }
    return row;
}

ResurrectTimer* BuildResurrectTimer(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Child(parent, name);
    // Off and transparent at once: showing the timer takes both an active object and a raised
    // alpha.
    object.SetActive(false);
    object.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    auto* timer = object.AddComponent<ResurrectTimer>();
    timer->_timerGo = &Inactive(object, "Timer");
    timer->_timeText = AddText(*timer->_timerGo, "Time");
    timer->_messageGo = &Child(object, "Message");
    timer->_amulet = &Child(object, "Amulet");
    timer->_amulet->AddComponent<Engine::Image>();
    return timer;
}

// The duel screen: the players panel with the clock, the amulets and the resurrect timers, the banners and
// the lives labels. Outside the duels each part switches itself off.
void BuildDuelScreen(Engine::GameObject& root, const Json& data) {
    // Several parts refer to one another, so objects are made first and linked afterwards: the
    // panel's amulet rows go to the flying-amulets manager, the manager to both resurrect timers,
    // and the timers and the clock to the notifier. The order of the blocks matters, since later
    // ones read pointers set in the earlier ones.
    const Json duel = Section(data, "Duel");
    Engine::GameObject& panelObject = Child(root, "DuelPlayersPanel");
    panelObject.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    auto* fade = panelObject.AddComponent<FadeTweener>();
    // This fade is not in the map of named fades, so the waiters and the reconnect list described
    // in the data do not reach it.
    fade->waitTime = duel.value("FadeWait", 0.0F);
    fade->duration = duel.value("FadeDuration", 0.5F);
    auto* panel = panelObject.AddComponent<DuelPlayersPanel>();
    panel->_fadeDelay = duel.value("HideDelay", panel->_fadeDelay);
    const int slots = duel.value("AmuletSlots", 3);
    // Both sides run through the same code, and the conditionals on mine at the end of the loop
    // pick the panel's field to fill. A part added for one side therefore appears on the other as
    // well.
    for (const bool mine : {true, false}) {
        Engine::GameObject& side = Child(panelObject, mine ? "MySide" : "EnemySide");
        auto* avatar = side.AddComponent<DuelPlayerPanelAvatar>();
        avatar->_avatarImage = AddImage(side, "Avatar");
        avatar->_nicknameText = AddText(side, "Nickname");
        Engine::GameObject& emojiObject = Child(side, "Emoji");
        auto* emojis = emojiObject.AddComponent<DuelPlayerPanelEmojis>();
        emojis->_image = emojiObject.AddComponent<Engine::Image>();
        emojis->_image->setColor({1, 1, 1, 0});
        Hud::HPBarPlayersPanel* bars = AddDuelBar(side, "HpBar");
        DuelAmuletsIndicator* row = BuildAmuletRow(side, "Amulets", slots);
        (mine ? panel->_myAvatar : panel->_enemyAvatar) = avatar;
        (mine ? panel->_myEmojis : panel->_enemyEmojis) = emojis;
        (mine ? panel->_myHpBar : panel->_enemyBar) = bars;
        (mine ? panel->_myAmulets : panel->_enemyAmulets) = row;
    }
    Engine::GameObject& clockObject = Child(panelObject, "DuelTimer");
    auto* clock = clockObject.AddComponent<DuelTimer>();
    clock->_timerImage = clockObject.AddComponent<Engine::Image>();
    clock->_timerText = AddText(clockObject, "Time");

    ResurrectTimer* self = BuildResurrectTimer(panelObject, "SelfResurrectTimer");
    ResurrectTimer* enemy = BuildResurrectTimer(panelObject, "EnemyResurrectTimer");
    Engine::GameObject& flights = Child(panelObject, "FlyingAmulets");
    auto* manager = flights.AddComponent<DuelFlyingAmuletsManager>();
    manager->_selfTimer = self;
    manager->_enemyTimer = enemy;
    manager->_selfAmuletsIndicator = panel->_myAmulets;
    manager->_enemyAmuletsIndicator = panel->_enemyAmulets;
    manager->_flyDuration = duel.value("FlyDuration", manager->_flyDuration);
    // A fixed stock of inactive amulets, made up front so that a flight can take one that exists.
    // "FlyingAmulets" sets its size, 8 by default.
    const int flying = duel.value("FlyingAmulets", 8);
    for (int i = 0; i < flying; ++i) {
        Engine::GameObject& amulet = Inactive(flights, "Amulet" + std::to_string(i));
        amulet.AddComponent<Engine::Image>();
        manager->_amulets.emplace_back(&amulet);
    }
    // Closes the circle: the manager already points at both timers, and each timer needs the
    // manager too, so this can be written just after all three exist.
    self->_flyingAmuletsManager = manager;
    enemy->_flyingAmuletsManager = manager;

    Engine::GameObject& notifierObject = Child(root, "TopNotifier");
    auto* notifier = notifierObject.AddComponent<TopNotifier>();
    notifier->_duelTimer = clock;
    notifier->_fight = &Inactive(notifierObject, "Fight");
    notifier->_manaBoost = &Inactive(notifierObject, "ManaBoost");
    notifier->_manaBoost->AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    notifier->_60sLeftTime = &Inactive(notifierObject, "60sLeft");
    notifier->_30sLeftTime = &Inactive(notifierObject, "30sLeft");
    notifier->_suddenDeath = &Inactive(notifierObject, "SuddenDeath");
    // A flourish for each side's amulets under the sudden-death banner: the banner's showing switches them on,
    // and each leaves it for the duel screen before the banner goes.
    for (DuelAmuletsIndicator* row : {panel->_myAmulets.Get(), panel->_enemyAmulets.Get()}) {
        Engine::GameObject& fireObject = Child(*notifier->_suddenDeath, "SuddenDeathFire");
        auto* image = fireObject.AddComponent<Engine::Image>();
        auto* fire = fireObject.AddComponent<SuddenDeathFireEffect>();
        fire->_image = image;
        // Each flourish is tied to its own row: it gets the banner's transform as its starting
        // place, the row's as its target and the HUD's root as its later parent. Under the root it
        // is no longer switched off together with the banner.
        fire->_target = &row->transform();
        fire->_amuletsIndicator = row;
        fire->_initialPositionTransform = &notifier->_suddenDeath->transform();
        fire->_newParent = &root.transform();
    }
    notifier->_overTime = &Inactive(notifierObject, "Overtime");
    notifier->_90sAdded = &Inactive(notifierObject, "90sAdded");
    // The resurrect timers are the respawn banners: each switches itself off after its showing.
    notifier->_playerRespawn = &self->gameObject();
    notifier->_enemyRespawn = &enemy->gameObject();
    Engine::GameObject& countdownObject = Inactive(notifierObject, "Countdown");
    countdownObject.AddComponent<Engine::CanvasGroup>();
    auto* countdown = countdownObject.AddComponent<Countdown>();
    countdown->_text = AddText(countdownObject, "Number");
    {
        // One number's pop, played again from its start for each number.
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddLayer("Base").AddState("Number", 0.6F);
        countdown->_animator = countdownObject.AddComponent<Engine::Animator>();
        countdown->_animator->setRuntimeAnimatorController(controller);
        // The pop's end event lands here; nothing reacts to it.
        countdownObject.AddComponent<EndHideListener>();
    }
    // Ten colours in order: entries 0 to 2 are reddish and entries 3 to 9 white. At i = 2 the test
    // 2 < 3 still gives red, at i = 3 it gives white.
    for (int i = 0; i < 10; ++i) {
        countdown->_colors.push_back(i < 3 ? Engine::Color{1, 0.3F, 0.3F, 1} : Engine::Color{1, 1, 1, 1});
    }
    notifier->_countdown = countdown;

    Engine::GameObject& lives = Child(root, "DuelLives");
    auto* counter = lives.AddComponent<DuelLivesCounter>();
    counter->_myText = AddText(lives, "MyLives");
    // A starting text for each side, so the labels are not blank before the counter writes its
    // first value.
    counter->_myText->setText("Lives: 1");
    counter->_enemyText = AddText(lives, "EnemyLives");
    counter->_enemyText->setText("Lives: 1");
}

// The team battle's panels: one card per player slot, both teams' health, the rune counters and the points.
PlayersPanelManager* BuildTeamPanels(Engine::GameObject& root, const Json& data) {
    // Makes one card for each possible colour index, whether or not the match fills it. The panel
    // is returned because BuildDeathCamera passes it on to the watcher's player info.
    const Json team = Section(data, "Team");
    Engine::GameObject& panelObject = Child(root, "PlayersPanel");
    auto* panel = panelObject.AddComponent<PlayersPanelManager>();
    panel->_showEnemy = team.value("ShowEnemy", false);
    for (int slot = 0; slot < PingColors; ++slot) {
        Engine::GameObject& cardObject = Child(panelObject, "Card" + std::to_string(slot));
        auto* card = cardObject.AddComponent<PlayersPanelItem>();
        card->Avatar = AddImage(cardObject, "Avatar");
        card->hudBars = AddBars(cardObject, "Bars");
        card->Health = AddImage(cardObject, "Health");
        card->Health->setFillAmount(1);
        card->DeathCanvasGroup = Child(cardObject, "Death").AddComponent<Engine::CanvasGroup>();
        card->DeathCanvasGroup->setAlpha(0);
        card->VitalityCanvasGroup = Child(cardObject, "Vitality").AddComponent<Engine::CanvasGroup>();
        card->VitalityCanvasGroup->setAlpha(0);
        card->DisconnectIcon = AddImage(cardObject, "Disconnected");
        card->DisconnectIcon->gameObject().SetActive(false);
        card->NicknameText = AddText(cardObject, "Nickname");
        card->HealthText = AddText(cardObject, "HealthText");
        card->LevelText = AddText(cardObject, "Level");
        panel->_playersPanelList.emplace_back(card);
    }
    for (int index = 0; index < 2; ++index) {
        Engine::GameObject& object = Child(root, "TeamHealth" + std::to_string(index));
        auto* summary = object.AddComponent<SummaryTeamHealth>();
        // The two objects are built alike; this index is what tells a component whose health to
        // sum up.
        summary->TeamIndex = index;
        summary->_healthBar = AddImage(object, "Bar");
        summary->_percentage = AddText(object, "Percentage");
    }
    Engine::GameObject& runesObject = Child(root, "TeamRunes");
    runesObject.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    auto* runes = runesObject.AddComponent<TeamRuneInfo>();
    for (int row = 0; row < 2; ++row) {
        Engine::GameObject& rowObject = Child(runesObject, "Row" + std::to_string(row));
        // A reference into the component's own array, so the assignments below fill the row in
        // place; with a copy they would be lost.
        TeamRuneInfo::TeamElements& elements = runes->_teamElements[static_cast<std::size_t>(row)];
        elements.Background = &dynamic_cast<Engine::RectTransform&>(Child(rowObject, "Background").transform());
        for (std::size_t kind = 0; kind < 3; ++kind) {
            Engine::GameObject& rune = Inactive(rowObject, "Rune" + std::to_string(kind));
            elements.Runes[kind] = &rune;
            elements.RunesTexts[kind] = AddText(rune, "Count");
            elements.RunesEffects[kind] = AddImage(rune, "Effect");
        }
    }
    Engine::GameObject& points = Child(root, "RespawnInfo");
    points.AddComponent<RespawnInfo>()->_text = AddText(points, "Points");
    return panel;
}

void BuildDeathCamera(Engine::GameObject& root, const Json& data, PlayersPanelManager* panel) {
    // Joins the death camera, the watcher's keyboard panel and the next-player button. The chat
    // must have been built already, as the camera looks for its panel in the tree, and so must the
    // team panels, whose manager is passed in.
    const Json camera = Section(data, "DeathCamera");
    auto* spectator = Child(root, "DeathCamera").AddComponent<Spectator>();
    // Created without a parent, so it stands apart from the HUD's tree and is not switched off
    // with the canvas.
    spectator->_dummy = &Engine::GameObject::Create("SpectatorDummy");
    spectator->Distance = camera.value("Distance", spectator->Distance);
    spectator->_pitchMinDistance = camera.value("PitchMinDistance", spectator->_pitchMinDistance);
    spectator->_pitchMaxDistance = camera.value("PitchMaxDistance", spectator->_pitchMaxDistance);
    spectator->_chatPanel = root.GetComponentInChildren<ChatPanel>(true);

    // The watcher's keyboard panel; it switches itself off on a client that plays.
    Engine::GameObject& keys = Child(root, "SpectatorKeys");
    Engine::GameObject& left = Child(keys, "LeftPanel");
    Engine::GameObject& bottom = Child(keys, "BottomPanel");
    Engine::GameObject& info = Child(bottom, "PlayerInfo");
    auto* playerInfo = info.AddComponent<SpectratorPlayerInfo>();
    playerInfo->_blueTeamHealths = &Child(info, "TeamHealths");
    // One object per colour index, each starting off. No list of them is kept here: the player
    // info receives just their parent.
    for (int index = 0; index < PingColors; ++index) {
        Inactive(*playerInfo->_blueTeamHealths, "Health" + std::to_string(index));
    }
    playerInfo->_playersPanel = panel;
    auto* watcher = keys.AddComponent<SpectratorUI>();
    watcher->_leftPanel = &left;
    watcher->_bottomPanel = &bottom;
    watcher->_playerInfo = playerInfo;
    watcher->_spectrator = spectator;
    watcher->_canvases.emplace_back(left.AddComponent<Engine::CanvasGroup>());

    Engine::GameObject& next = Child(root, "NextPlayerButton");
    next.AddComponent<NextPlayerSpectatorButton>()->_canvasGroup = next.AddComponent<Engine::CanvasGroup>();
}

// The tutorial's ring bar shows in the local tutorial only, on the ring system once the arena has one.
Engine::Task<> ShowTutorialTimer(Engine::Ref<TutorialTimerOfGroundFall> timer) {
    // Waits in two steps, first for the mode and then for the ring system, so another mode leaves
    // after the first step and does not wait for rings. The timer comes as a Ref by value because
    // the coroutine outlives the caller's variables, and it is tested before use since the HUD may
    // have gone in the meantime.
    Engine::WaitUntil modeSent(
        [] { return GameSession::Instance() && GameSession::Instance()->IsGameModeTypeSend.Get(); });
    co_await modeSent;
    if (GameSession::Instance()->LocalGameModeType.Get() != GameModeType::LocalTutorial) {
        co_return;
    }
    Engine::WaitUntil rings(
        [] { return Gameplay::LinkContainer::Instance() && Gameplay::LinkContainer::Instance()->RingHexSystemModel; });
    co_await rings;
    if (timer) {
        // Set before the object is switched on, so the timer has its model when it wakes. The cast
        // gives null if the linked object is of another type.
        timer->_ringHexSystemModel =
            dynamic_cast<RingHexSystemModel*>(Gameplay::LinkContainer::Instance()->RingHexSystemModel.Get());
        timer->gameObject().SetActive(true);
    }
}

} // namespace

// Appends the given packs to the indicator of a HUD that is already built. The search includes
// inactive objects, because that part of the HUD may be hidden at the time, and a HUD without an
// indicator is left unchanged. Packs already listed stay, so a second call with the same packs
// would list them twice.
void PointAtHealthPacks(Engine::GameObject& hud, const std::vector<Engine::Transform*>& packs) {
    if (auto* indicator = hud.GetComponentInChildren<HealthPackIndicator>(true)) {
        for (Engine::Transform* pack : packs) {
            indicator->_healthPacks.emplace_back(pack);
        }
    }
}

// Builds the watcher's HUD as a root of its own beside the match HUD. The transparent canvases
// come first; the slots, the bottom and top panels and the controllers are then linked through
// pointers from earlier steps. hud may be null, as it serves just to find the older key panel. The
// dummy goes to the camera controller and is not created here. The root stays inactive until the
// end, so components start with their links in place.
Engine::GameObject& BuildObserverMode(Engine::GameObject* hud, Engine::Transform* dummy) {
    Engine::GameObject& root = Engine::CreateUIObject("ObserverHud");
    root.SetActive(false);
    root.AddComponent<Engine::Canvas>();
    // Returns the group and not the object, because the canvases controller stores groups; the
    // panels below get back to the object through gameObject().
    const auto canvas = [&root](const char* name) {
        Engine::GameObject& object = Child(root, name);
        auto* group = object.AddComponent<Engine::CanvasGroup>();
        group->setAlpha(0);
        return group;
    };
    // A slot: its canvas, and its health row.
    const auto slot = [](Engine::GameObject& parent, const std::string& name) {
        // Used for the free-for-all list, both teams and the bottom panel, so a slot has the same
        // parts wherever it is shown. A part added here appears in each of those places.
        Engine::GameObject& object = Child(parent, name);
        object.AddComponent<Engine::CanvasGroup>();
        auto* content = object.AddComponent<SpectatorContentInfo>();
        Engine::GameObject& statusObject = Child(object, "Status");
        auto* status = statusObject.AddComponent<SpectatorPlayerStatus>();
        status->_healthText = AddText(statusObject, "Health");
        status->_ghostBar = AddImage(statusObject, "Ghost");
        status->_damageBarFillImage = AddImage(statusObject, "DamageFill");
        status->_shieldFillImage = AddImage(statusObject, "ShieldFill");
        status->_barFillImage = AddImage(statusObject, "HealthFill");
        status->_immunityFillImage = AddImage(statusObject, "ImmunityFill");
        status->_deathCanvasGroup = Child(statusObject, "Death").AddComponent<Engine::CanvasGroup>();
        status->_deathCanvasGroup->setAlpha(0);
        BuildSpectatorEffectIcons(*status);
        content->_playerStatus = status;
        content->_miniManaBar = &BuildSpectatorMiniManaBar(object.transform());
        Engine::GameObject& avatarObject = Child(object, "Avatar");
        auto* avatar = avatarObject.AddComponent<SpectatorAvatarStatus>();
        avatar->_avatar = AddImage(avatarObject, "Icon");
        avatar->_disconnectIcon = AddImage(avatarObject, "Disconnected");
        avatar->_nickNameText = AddText(avatarObject, "Nickname");
        avatar->_levelText = AddText(avatarObject, "Level");
        content->_avatarsStatus = avatar;
        return Engine::Ref<SpectatorContentInfo>(content);
    };
    auto* canvases = root.AddComponent<SpectatorCanvasesController>();
    canvases->_ffaCanvas = canvas("FfaPanel");
    canvases->_leftCanvas = canvas("LeftPanel");
    canvases->_rightCanvas = canvas("RightPanel");
    canvases->_bottomCanvas = canvas("BottomPanel");
    canvases->_topCanvas = canvas("TopPanel");

    auto* players = root.AddComponent<SpectatorAllPlayersInfo>();
    players->_leftFFaPanel = &canvases->_ffaCanvas->gameObject();
    // Index 0 is the left panel, which gets the blue slots below, and index 1 the right one, with
    // the red slots.
    players->_teamPanel = {&canvases->_leftCanvas->gameObject(), &canvases->_rightCanvas->gameObject()};
    for (int index = 0; index < PingColors; ++index) {
        players->_ffaPlayersContent.push_back(slot(*players->_leftFFaPanel, "Slot" + std::to_string(index)));
    }
    // Six colour indices split between two teams: 6 / 2 = 3 slots a side, while the free-for-all
    // list above has six.
    for (int index = 0; index < PingColors / 2; ++index) {
        players->_blueTeamContent.push_back(slot(canvases->_leftCanvas->gameObject(), "Blue" + std::to_string(index)));
        players->_redTeamContent.push_back(slot(canvases->_rightCanvas->gameObject(), "Red" + std::to_string(index)));
    }

    Engine::GameObject& bottom = canvases->_bottomCanvas->gameObject();
    auto* info = Child(bottom, "PlayerInfo").AddComponent<SpectatorPlayerInfo>();
    for (int index = 0; index < PingColors; ++index) {
        info->_playersContentInfo.push_back(slot(info->gameObject(), "Player" + std::to_string(index)));
    }
    info->_compactManaBar = &BuildSpectatorCompactManaBar(bottom.transform());
    info->_deckController = &BuildSpectatorDeck(bottom.transform());

    Engine::GameObject& topObject = canvases->_topCanvas->gameObject();
    auto* top = topObject.AddComponent<SpectatorTopPanel>();
    top->_allPlayersInfo = players;
    const auto gauge = [&topObject](const char* name) {
        Engine::GameObject& object = Child(topObject, name);
        auto* side = object.AddComponent<SpectatorTeamHP>();
        side->_currentTeamHPImage = AddImage(object, "Current");
        side->_aliveTeamHPImage = AddImage(object, "Alive");
        side->_healthPercentText = AddText(object, "Percent");
        return side;
    };
    top->_blueTeamHP = gauge("BlueTeamHP");
    top->_redTeamHP = gauge("RedTeamHP");
    top->_dropTimerInit = &BuildSpectatorDropTimer(topObject.transform());

    auto* ui = root.AddComponent<SpectatorUI>();
    ui->_playerInfo = info;
    ui->_allPlayersInfo = players;
    ui->_topPanelController = top;
    // One keyboard interface: the HUD's older watcher panel reads the same keys.
    if (Engine::Transform* keys = hud ? hud->transform().Find("SpectatorKeys") : nullptr) {
        ui->_disableObjects.emplace_back(&keys->gameObject());
    }
    root.AddComponent<SpectatorCameraController>()->_dummy = dummy;
    // Works on the canvases controller, so it comes after the five groups have been assigned.
    SpectatorGameOverParts::Build(root, canvases);
    root.SetActive(true);
    return root;
}

// Creates the object that relays taunts and chat and returns it still inactive. The scene id is
// put on the identity before the object is active. The relay is installed here and not in a start
// call, so code that asks for it can get it even before the spawn wakes the object.
Engine::GameObject& BuildTauntsManager(unsigned sceneId) {
    Engine::GameObject& object = Engine::GameObject::Create("TauntsManager");
    // Woken by the server's spawn on the server, by the spawn message on a client.
    object.SetActive(false);
    object.AddComponent<Engine::NetworkIdentity>()->SetSceneId(sceneId);
    auto* relay = object.AddComponent<TauntsManager>();
    // It says quotes on the server of a team match only; elsewhere it switches itself off.
    object.AddComponent<AutomaticMessagesController>();
    TauntsManager::Instance(relay);
    IChatRelay::Install(relay);
    IBotTauntService::Install(relay);
    return object;
}

// The quick-chat panel's own fade, which its Fade(targetAlpha) runs; it also brings the panel in with the
// match's controls, and a reconnection completes it like theirs.
void BuildChatFade(Engine::GameObject& root, const Json& data,
                   const std::map<std::string, Engine::Ref<GameSessionStateWaiter>>& waiters,
                   ReconnectUIToggler& toggler) {
    // Needs the chat to be built already; without a panel in the tree there is nothing to fade.
    // Inactive objects are included because the root has not been woken yet.
    ChatPanel* panel = root.GetComponentInChildren<ChatPanel>(true);
    if (!panel) {
        return;
    }
    auto* fade = AddTimedTween<FadeTweener>(panel->gameObject(), data);
    // The waiters were built before this fade existed, so it is added straight to the waiter's
    // list and cannot be named under "Animations" in the data.
    if (const auto found = waiters.find(data.value("Waiter", std::string())); found != waiters.end() && found->second) {
        found->second->tweenAnimations.emplace_back(fade);
    }
    if (data.value("Reconnect", false)) {
        toggler._tweenAnimations.emplace_back(fade);
    }
}

// Takes the HUD's description as text and returns the HUD awake. The order follows the lookups:
// groups before the pieces inside them, animations before waiters, the chat before its fade and
// before the death camera. A text that cannot be parsed gives default settings and no fading
// groups, tweens or waiters from the data; parts that ask for a group then sit on the root.
Engine::GameObject& BuildMatchHud(std::string_view text) {
    const Json data = ParseHudData(text);
    const Json canvasData = Section(data, "Canvas");
    Engine::GameObject& root = Engine::CreateUIObject("HUD");
    // Built whole before it wakes: every part sees its settings from its first call.
    root.SetActive(false);
    root.AddComponent<Engine::Canvas>();
    auto* layers = root.AddComponent<CanvasInitializer>();
    layers->_regularLayer = canvasData.value("RegularLayer", std::string("HUD"));
    layers->_tutorialLayer = canvasData.value("TutorialLayer", std::string("Tutorial"));
    root.AddComponent<GameSessionHud>();

    const auto fades = BuildFades(root, data);
    const HudTweens tweens = BuildTweens(root, data, fades);
    const auto waiters = BuildWaiters(root, data, tweens.Startable);
    WireSlides(tweens, waiters);
    const Json reconnect = Section(data, "Reconnect");
    auto* toggler = root.AddComponent<ReconnectUIToggler>();
    // The names are looked up among the fades alone, since the toggler sets an alpha; a scale-up's
    // name is passed over. A fade that is not listed is left to its waiter on a reconnection.
    for (const Json& name : reconnect.value("Fades", Json::array())) {
        if (const auto found = fades.find(name.get<std::string>()); found != fades.end()) {
            toggler->_tweenAnimations.push_back(found->second);
        }
    }
    // A waiter listed here is disabled on a reconnection, so the slides hooked to its arrival do
    // not start either.
    for (const Json& name : reconnect.value("Waiters", Json::array())) {
        if (const auto found = waiters.find(name.get<std::string>()); found != waiters.end()) {
            toggler->_stateWaitersToTurnOff.push_back(found->second);
        }
    }
    const Json endFade = Section(data, "EndFade");
    auto* end = root.AddComponent<EndGameFadeOut>();
    end->_fadeDuration = endFade.value("Duration", end->_fadeDuration);
    for (const Json& name : endFade.value("Groups", Json::array())) {
        if (const auto found = fades.find(name.get<std::string>()); found != fades.end() && found->second) {
            // The end fade keeps the canvas groups and not their tweeners: at the match's end it
            // runs tweens of its own, with the duration read above.
            end->_groupsToFadeOut.emplace_back(found->second->CanvasGroup());
        }
    }

    BuildInfoPanel(root, data);
    BuildScreenParts(root);
    BuildPopups(root);
    BuildCounters(*GroupOr(fades, Section(data, "Counters"), root), Section(data, "Counters"));
    // The place is resolved in two steps: the section's group, or the root, and then the slide
    // inside it. With "Main" as the group and "FeedSlide" as the slide, the feed becomes a child
    // of FeedSlide under Main.
    BuildFeed(FeedHolder(*GroupOr(fades, Section(data, "Feed"), root), Section(data, "Feed")), data);
    BuildLobby(root, data);
    Chat::BuildChat(root);
    BuildChatFade(root, Section(data, "Chat"), waiters, *toggler);
    BuildDuelLobby(root, data);
    BuildDuelScreen(root, data);
    // The inner call runs first, so the team panels exist before the death camera's parts and come
    // earlier among the root's children.
    BuildDeathCamera(root, data, BuildTeamPanels(root, data));
    root.SetActive(true);
    if (auto* tutorialTimer = root.GetComponentInChildren<TutorialTimerOfGroundFall>(true)) {
        // Started after the waking and on the root's own component: the timer's object is still
        // inactive, and this task is what switches it on.
        root.GetComponent<GameSessionHud>()->StartCoroutine(ShowTutorialTimer(tutorialTimer));
    }
    return root;
}

// Loads the text from the resources and hands it to the overload above. A missing asset is logged
// and replaced by an empty JSON object, so the caller gets a HUD in that case too.
Engine::GameObject& BuildMatchHud() {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(HudData);
    if (!asset) {
        KLogger::LogError("[MatchFlow] The HUD data \"" + std::string(HudData) + "\" is missing");
        return BuildMatchHud("{}");
    }
    return BuildMatchHud(asset->text());
}

} // namespace VT::MatchFlow
