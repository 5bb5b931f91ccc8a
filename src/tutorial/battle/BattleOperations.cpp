/*
 * Lets a call be made by a textual name such as "ShowTimer.Show" on a component of the current
 * scene. Bind turns a member function pointer into a table entry: the argument types read from its
 * signature, and a closure that checks the argument count, finds the component and makes the call.
 * FindBattleOperation selects an entry by name and argument types, since overloads share a name;
 * its caller then runs Call with matching arguments. Entries hold no component, so one constant
 * table, built on first use, serves every scene.
 */
#include "tutorial/battle/BattleOperations.h"

#include "core/util/KLogger.h"
#include "engine/core/Object.h"
#include "match/arena/Maneken.h"
#include "tutorial/battle/ArenaInitializer.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialArrow.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HUDControl.h"
#include "tutorial/battle/HelperBox.h"
#include "tutorial/battle/HelperBoxTimer.h"
#include "tutorial/battle/HelperHelper.h"
#include "tutorial/battle/LifeAttention.h"
#include "tutorial/battle/SecondBigStep.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TouchHints.h"
#include "tutorial/battle/TutorialBot.h"
#include "tutorial/battle/TutorialLeaver.h"
#include "tutorial/battle/TutorialNotifier.h"
#include "tutorial/battle/TutorialTapChecker.h"
#include "tutorial/battle/TutorialTextPanel.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>

namespace VT::Tutorial {

namespace {

// Works at compile time on a type already stripped of const and reference, so a const std::string&
// parameter arrives here as std::string and gives String. Another parameter type, double for
// instance, stops the build at the assertion. None is not among the results, which the
// single-argument lookup below depends on.
template <class A> constexpr ArgumentType TypeOf() {
    if constexpr (std::is_same_v<A, std::int32_t>) {
        return ArgumentType::Int;
    } else if constexpr (std::is_same_v<A, float>) {
        return ArgumentType::Float;
    } else if constexpr (std::is_same_v<A, bool>) {
        return ArgumentType::Bool;
    } else {
        static_assert(std::is_same_v<A, std::string>, "a bound operation takes an int, float, bool or string");
        return ArgumentType::String;
    }
}

// The scene's component of that class, found when the call runs: the scene is built before its targets wake. A
// call naming the scene object it acts on takes the component on that object, where the scene has several.
template <class T> T* TargetOf(const std::string& name, std::string_view on) {
    T* target = nullptr;
    if (on.empty()) {
        target = Engine::Object::FindObjectOfType<T>(true);
    } else {
        // The comparison is exact, and where several objects carry the name, the first one the
        // search returns is taken.
        for (T* candidate : Engine::Object::FindObjectsOfType<T>(true)) {
            if (candidate->gameObject().name() == on) {
                target = candidate;
                break;
            }
        }
    }
    // A missing component is logged and the call becomes a no-op. The object name is added to the
    // message only when one was given, which tells a missing class from a wrong object name.
    if (!target) {
        KLogger::LogError("[Tutorial] The bound call " + name + " has no target in the scene" +
                          (on.empty() ? std::string() : " on \"" + std::string(on) + "\""));
    }
    return target;
}

// The argument as the operation takes it; a whole number from the scene may go to a float.
template <class Value> Value ValueOf(const Argument& argument) {
    if constexpr (std::is_same_v<Value, float>) {
        // Only a float parameter accepts a second type: an Int argument of 5 reaches the method as
        // 5.0f.
        if (const auto* whole = std::get_if<std::int32_t>(&argument)) {
            return static_cast<float>(*whole);
        }
    }
    // std::get throws std::bad_variant_access when the argument holds another type, so arguments
    // must have the types the operation was looked up with. A float is not narrowed for an int
    // parameter.
    return std::get<Value>(argument);
}

// T and the parameter types are deduced from the method pointer, so the method must return void
// and be non-const, and an overloaded one needs a static_cast at the call to pick the overload.
// For a method inherited from a base class the pointer's class is the base, so the component
// search would look for the base too.
template <class T, class... A>
std::pair<const std::string, BattleOperation> Bind(std::string name, void (T::*method)(A...)) {
    // The types stand in parameter order; a method without parameters gets an empty list. Call is
    // filled in below.
    BattleOperation operation{{TypeOf<std::remove_cvref_t<A>>()...}, {}};
    // The closure outlives this function, so it keeps its own copies of the name and the method
    // pointer. Its copy of the name is made before the name is moved into the returned pair.
    operation.Call = [name, method](std::span<const Argument> arguments, std::string_view on) {
        // This check keeps arguments[I] below within bounds, as a span does not check its index.
        // It covers the count alone; matching the types is the job of the lookup that found the
        // operation.
        if (arguments.size() != sizeof...(A)) {
            KLogger::LogError("[Tutorial] The bound call " + name + " got " + std::to_string(arguments.size()) +
                              " arguments for " + std::to_string(sizeof...(A)));
            return;
        }
        if (T* target = TargetOf<T>(name, on)) {
            // The index sequence pairs each argument with the parameter at its position: for
            // TutorialTapChecker.Activate with a string and a float, arguments[0] is read as a
            // string and arguments[1] as a float. Without parameters it expands to a plain call.
            // ValueOf returns a temporary, so a method that takes a reference must copy whatever
            // it keeps after returning.
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (target->*method)(ValueOf<std::remove_cvref_t<A>>(arguments[I])...);
            }
            (std::index_sequence_for<A...>{});
        }
    };
    return {std::move(name), std::move(operation)};
}

using Table = std::multimap<std::string, BattleOperation, std::less<>>;

// A multimap, because overloads are separate entries under one name: ShowTimer.Show has one
// without arguments and one with an int. The transparent std::less<> lets a string_view be looked
// up without building a string.
const Table& Operations() {
    // A local static is built once, on the first lookup, and its initialization is thread-safe.
    // The compiler does not tie the text to the method beside it: a misspelled name still builds,
    // but lookups by the intended name miss it. Overloads of one name keep the order they have
    // here, which decides between two that fit equally well in the same pass.
    static const Table table = {
        Bind("EventFireer.Fire", &EventFireer::Fire),
        Bind("EventFireer.FireProlongated", &EventFireer::FireProlongated),
        Bind("FirstBigStep.Appear", &FirstBigStep::Appear),
        Bind("FirstBigStep.SpawnBot", &FirstBigStep::SpawnBot),
        Bind("FirstBigStep.HelperBoxSayIndividual", &FirstBigStep::HelperBoxSayIndividual),
        Bind("FirstBigStep.HelperBoxBigSayIndividual", &FirstBigStep::HelperBoxBigSayIndividual),
        Bind("FirstBigStep.HelperBoxSayIndividualTemporarily", &FirstBigStep::HelperBoxSayIndividualTemporarily),
        Bind("FirstBigStep.ChangeOrder", &FirstBigStep::ChangeOrder),
        Bind("FirstBigStep.SetMana", &FirstBigStep::SetMana),
        Bind("FirstBigStep.ManaReduceTo", &FirstBigStep::ManaReduceTo),
        Bind("FirstBigStep.SetManaRegeneration", &FirstBigStep::SetManaRegeneration),
        Bind("FirstBigStep.FreezeManaRegeneration", &FirstBigStep::FreezeManaRegeneration),
        Bind("FirstBigStep.ActivateCastListener", &FirstBigStep::ActivateCastListener),
        Bind("FirstBigStep.OnWin", &FirstBigStep::OnWin),
        Bind("FirstBigStep.ActivateExplosionActivatingManekens", &FirstBigStep::ActivateExplosionActivatingManekens),
        Bind("FirstBigStep.ChangeCameraOffset", &FirstBigStep::ChangeCameraOffset),
        Bind("FirstBigStep.DontSwapAbilities", &FirstBigStep::DontSwapAbilities),
        Bind("FirstBigStep.SetHealMode", &FirstBigStep::SetHealMode),
        Bind("FirstBigStep.SetActiveAbilityButtonMode", &FirstBigStep::SetActiveAbilityButtonMode),
        Bind("FirstBigStep.WaitCast", &FirstBigStep::WaitCast),
        Bind("FirstBigStep.ShowNextIcon", &FirstBigStep::ShowNextIcon),
        Bind("FirstBigStep.ShowManabarHint", &FirstBigStep::ShowManabarHint),
        Bind("FirstBigStep.ShowMeleeAttackButtonHint", &FirstBigStep::ShowMeleeAttackButtonHint),
        Bind("FirstBigStep.BlockKillVoice", &FirstBigStep::BlockKillVoice),
        Bind("SetArena.Arena", &SetArena::Arena),
        Bind("ShowTimer.Show", static_cast<void (ShowTimer::*)()>(&ShowTimer::Show)),
        Bind("ShowTimer.Show", static_cast<void (ShowTimer::*)(std::int32_t)>(&ShowTimer::Show)),
        Bind("ShowTimer.Enable", &ShowTimer::Enable),
        Bind("ShowTimer.EnableWithoutSkip", &ShowTimer::EnableWithoutSkip),
        Bind("SecondBigStep.Initialize", &SecondBigStep::Initialize),
        Bind("SecondBigStep.SetDuelGameMode", &SecondBigStep::SetDuelGameMode),
        Bind("SecondBigStep.SpawnPlayers", &SecondBigStep::SpawnPlayers),
        Bind("SecondBigStep.SpawnHealPack", &SecondBigStep::SpawnHealPack),
        Bind("SecondBigStep.ShowHealthPackInfo", &SecondBigStep::ShowHealthPackInfo),
        Bind("SecondBigStep.HideHealthPackInfo", &SecondBigStep::HideHealthPackInfo),
        Bind("SecondBigStep.ShowTrapDialog", &SecondBigStep::ShowTrapDialog),
        Bind("SecondBigStep.CreateRune", &SecondBigStep::CreateRune),
        Bind("SecondBigStep.RemoveBotFromRune", &SecondBigStep::RemoveBotFromRune),
        Bind("SecondBigStep.ActivateEvents", &SecondBigStep::ActivateEvents),
        Bind("SecondBigStep.SetTrigger", &SecondBigStep::SetTrigger),
        Bind("SecondBigStep.StartTriggerTimer", &SecondBigStep::StartTriggerTimer),
        Bind("SecondBigStep.TriggerShields", &SecondBigStep::TriggerShields),
        Bind("SecondBigStep.WatchSuddenDeath", &SecondBigStep::WatchSuddenDeath),
        Bind("GameplayTutorialArrow.SetActive", &GameplayTutorialArrow::SetActive),
        Bind("GameplayTutorialHelperNew.UpTutorialStep", &GameplayTutorialHelperNew::UpTutorialStep),
        Bind("GameplayTutorialHelperNew.ToFinishTutorial", &GameplayTutorialHelperNew::ToFinishTutorial),
        Bind("GameplayTutorialHelperNew.SaveBigStep", &GameplayTutorialHelperNew::SaveBigStep),
        Bind("GameplayTutorialHelperNew.SetMusicBattleState", &GameplayTutorialHelperNew::SetMusicBattleState),
        Bind("GameplayTutorialHelperNew.SetActiveAbilityButton", &GameplayTutorialHelperNew::SetActiveAbilityButton),
        Bind("GameplayTutorialHelperNew.SetActiveAbilityButtons", &GameplayTutorialHelperNew::SetActiveAbilityButtons),
        Bind("GameplayTutorialHelperNew.SetActiveAbilityButtonMode",
             &GameplayTutorialHelperNew::SetActiveAbilityButtonMode),
        Bind("GameplayTutorialHelperNew.SetActiveAbilityButtonAvailable",
             &GameplayTutorialHelperNew::SetActiveAbilityButtonAvailable),
        Bind("GameplayTutorialHelperNew.SetActiveMeleeButton", &GameplayTutorialHelperNew::SetActiveMeleeButton),
        Bind("GameplayTutorialHelperNew.SetAvaibleMeleeButton", &GameplayTutorialHelperNew::SetAvaibleMeleeButton),
        Bind("GameplayTutorialHelperNew.SetUnavaibleMeleeButton", &GameplayTutorialHelperNew::SetUnavaibleMeleeButton),
        Bind("GameplayTutorialHelperNew.SetAllActive", &GameplayTutorialHelperNew::SetAllActive),
        Bind("GameplayTutorialHelperNew.SetActiveRingHexSystem", &GameplayTutorialHelperNew::SetActiveRingHexSystem),
        Bind("GameplayTutorialHelperNew.SetActiveMovementJoystick",
             &GameplayTutorialHelperNew::SetActiveMovementJoystick),
        Bind("GameplayTutorialHelperNew.SetEnabledAbilityButton", &GameplayTutorialHelperNew::SetEnabledAbilityButton),
        Bind("GameplayTutorialHelperNew.SetActiveManaBar", &GameplayTutorialHelperNew::SetActiveManaBar),
        Bind("GameplayTutorialHelperNew.SetActiveTimer", &GameplayTutorialHelperNew::SetActiveTimer),
        Bind("GameplayTutorialHelperNew.SetActiveGameplaySounds", &GameplayTutorialHelperNew::SetActiveGameplaySounds),
        Bind("GameplayTutorialHelperNew.SetActiveIndicatorSystem",
             &GameplayTutorialHelperNew::SetActiveIndicatorSystem),
        Bind("GameplayTutorialHelperNew.SetActiveCameraOperator", &GameplayTutorialHelperNew::SetActiveCameraOperator),
        Bind("GameplayTutorialHelperNew.SetActiveChatContainer", &GameplayTutorialHelperNew::SetActiveChatContainer),
        Bind("GameplayTutorialHelperNew.ForceAbilityChange", &GameplayTutorialHelperNew::ForceAbilityChange),
        Bind("GameplayTutorialHelperNew.InitCamera", &GameplayTutorialHelperNew::InitCamera),
        Bind("HUDControl.BlockAll", &HUDControl::BlockAll),
        Bind("HUDControl.UnblockAll", &HUDControl::UnblockAll),
        Bind("HintFingerStarter.SetTrueBoolAnimator", &HintFingerStarter::SetTrueBoolAnimator),
        Bind("HintFingerStarter.SetAsLastSibling", &HintFingerStarter::SetAsLastSibling),
        Bind("HintFingerStarter.SetActive", &HintFingerStarter::SetActive),
        Bind("TutorialTouchChecker.SetTapMode", &TutorialTouchChecker::SetTapMode),
        Bind("HelperHelper.Say", &HelperHelper::Say),
        Bind("HelperHelper.SayWithoutTap", &HelperHelper::SayWithoutTap),
        Bind("HelperHelper.SayLocalized", &HelperHelper::SayLocalized),
        Bind("HelperHelper.SayBigLocalized", &HelperHelper::SayBigLocalized),
        Bind("HelperHelper.SayWithoutTapLocalized", &HelperHelper::SayWithoutTapLocalized),
        Bind("HelperHelper.ShowTemporarilyLocalized", &HelperHelper::ShowTemporarilyLocalized),
        Bind("HelperHelper.ShutUp", &HelperHelper::ShutUp),
        Bind("HelperBox.ShowLocalized", &HelperBox::ShowLocalized),
        Bind("HelperBox.ShowBigLocalized", &HelperBox::ShowBigLocalized),
        Bind("HelperBox.ShowTemporarilyLocalized", &HelperBox::ShowTemporarilyLocalized),
        Bind("HelperBox.Hide", static_cast<void (HelperBox::*)()>(&HelperBox::Hide)),
        Bind("HelperBox.Hide", static_cast<void (HelperBox::*)(bool)>(&HelperBox::Hide)),
        Bind("HelperBox.SetAlternativeVisual", &HelperBox::SetAlternativeVisual),
        Bind("HelperBox.ShowDangerInfo", &HelperBox::ShowDangerInfo),
        Bind("HelperBox.ShowWinMessage", &HelperBox::ShowWinMessage),
        Bind("HelperBox.HideDangerInfo", &HelperBox::HideDangerInfo),
        Bind("HelperHelper.WaitTapAfter", &HelperHelper::WaitTapAfter),
        Bind("HelperHelper.UpTutorialStep", &HelperHelper::UpTutorialStep),
        Bind("HelperHelper.ChangeOrder", &HelperHelper::ChangeOrder),
        Bind("HelperHelper.KeepLavaActive", &HelperHelper::KeepLavaActive),
        Bind("HelperBoxTimer.Activate", &HelperBoxTimer::Activate),
        Bind("HelperBoxTimer.Deactivate", &HelperBoxTimer::Deactivate),
        Bind("TutorialTextPanel.SetText", &TutorialTextPanel::SetText),
        Bind("TutorialTextPanel.SetWidth", &TutorialTextPanel::SetWidth),
        Bind("TutorialTapChecker.Activate",
             static_cast<void (TutorialTapChecker::*)(float)>(&TutorialTapChecker::Activate)),
        Bind("TutorialTapChecker.Activate",
             static_cast<void (TutorialTapChecker::*)(std::string)>(&TutorialTapChecker::Activate)),
        Bind("TutorialTapChecker.Activate",
             static_cast<void (TutorialTapChecker::*)(std::string, float)>(&TutorialTapChecker::Activate)),
        Bind("Leave.LeaveGame", static_cast<void (Leave::*)()>(&Leave::LeaveGame)),
        Bind("Leave.LeaveGame", static_cast<void (Leave::*)(float)>(&Leave::LeaveGame)),
        Bind("Leave.PlayWin", &Leave::PlayWin),
        Bind("LifeAttention.Attach", &LifeAttention::Attach),
        Bind("TutorialLeaver.Leave", &TutorialLeaver::Leave),
        Bind("TutorialNotifier.ShowNotify", &TutorialNotifier::ShowNotify),
        Bind("TutorialNotifier.Test", &TutorialNotifier::Test),
        Bind("Leave.SetGodlike", &Leave::SetGodlike),
        Bind("Maneken.Show", &Maneken::Show),
        Bind("Maneken.ShowModel", &Maneken::ShowModel),
        Bind("Maneken.Hide", &Maneken::Hide),
        Bind("Maneken.Disable", &Maneken::Disable),
        Bind("Step.SetWaitTime", &Step::SetWaitTime),
        Bind("Step.TriggerStep", &Step::TriggerStep),
        Bind("HelperBox.Show", &HelperBox::Show),
        Bind("HelperBox.ShowWithoutFading", &HelperBox::ShowWithoutFading),
        Bind("HelperBox.ShowBig", &HelperBox::ShowBig),
        Bind("HelperBox.ShowTemporarily", &HelperBox::ShowTemporarily),
        Bind("SecondBigStep.SuddenDeathWaiting",
             static_cast<void (SecondBigStep::*)(bool)>(&SecondBigStep::SuddenDeathWaiting)),
        Bind("TutorialBot.MovementEnabled", static_cast<void (TutorialBot::*)(bool)>(&TutorialBot::MovementEnabled)),
    };
    return table;
}

} // namespace

// Returns null both for an unknown name and for a known name with no overload taking these types.
const BattleOperation* FindBattleOperation(std::string_view name, std::span<const ArgumentType> types) {
    // An unknown name gives an empty range, so the loops below do nothing.
    auto [from, to] = Operations().equal_range(name);
    const auto takes = [types](const BattleOperation& operation, bool wholeToFloat) {
        // With both ends given, std::equal also compares the lengths: a lone String does not match
        // the overload taking a string and a float.
        return std::equal(types.begin(), types.end(), operation.Types.begin(), operation.Types.end(),
                          [wholeToFloat](ArgumentType given, ArgumentType taken) {
                              // The widening goes one way and applies to each argument separately,
                              // so String and Int fit a string and a float. It mirrors the
                              // conversion in ValueOf; a pair accepted here but not converted
                              // there would throw when the call runs.
                              return given == taken ||
                                     (wholeToFloat && given == ArgumentType::Int && taken == ArgumentType::Float);
                          });
    };
    // Exact matches are tried over all overloads before any widening, so an int overload beats a
    // float one whatever their order. One Int for TutorialTapChecker.Activate finds nothing in the
    // first pass, then takes the float overload in the second.
    for (const bool wholeToFloat : {false, true}) {
        for (auto it = from; it != to; ++it) {
            if (takes(it->second, wholeToFloat)) {
                // The pointer leads into the static table, which is not changed after it is built,
                // so it can be kept and must not be deleted.
                return &it->second;
            }
        }
    }
    return nullptr;
}

const BattleOperation* FindBattleOperation(std::string_view name, ArgumentType type) {
    // None means a call without arguments and must become an empty span: a span holding None would
    // match no entry. The other span points at the local parameter, which is enough because the
    // lookup returns a pointer into the table and keeps nothing of the span.
    return type == ArgumentType::None ? FindBattleOperation(name, std::span<const ArgumentType>())
                                      : FindBattleOperation(name, std::span(&type, 1));
}

bool IsBattleOperation(std::string_view name) {
    // Looks at the name alone, so true does not promise that a lookup succeeds: ShowTimer.Show is
    // known, yet asking for it with a String gives null.
    return Operations().find(name) != Operations().end();
}

} // namespace VT::Tutorial
