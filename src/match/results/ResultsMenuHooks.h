#pragma once

// What the end-of-match screens need of the menu, which the match never reaches itself: the client's
// start-up fills these per world. An empty member means the menu piece is not there (the call does nothing,
// or answers as documented).

#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

class ShortProfileModel;

struct ResultsMenuHooks {
    // The kinds of toast the screens ask for (the menu's warning types).
    enum class ToastType : std::int32_t { None = 0, Message = 1 };

    // A toast at the zero position with the localized text; the source names the asking screen.
    std::function<void(const std::string& text, ToastType type, const std::string& source)> ShowToast;
    // Disposes the toast on screen, when there is one.
    std::function<void()> DisposeToast;
    // The profile window of the menu: whether one exists, and opening it on a user id.
    std::function<bool()> HasProfileWindow;
    std::function<void(const std::string& userId)> OpenProfile;
    // Starts a free-for-all search; the menu warns itself when it cannot.
    std::function<void()> TryFFAPlay;
    // The name of the local user's clan; empty without one.
    std::function<std::string()> CurrentClanName;
    // The player's rank in the top; the callback gets (success, rank).
    std::function<void(std::function<void(bool success, std::int32_t rank)> callback)> GetPlayerRankInTop;
    // Opens the copy-deck window on the deck; false when there is no such window.
    std::function<bool(const std::vector<std::string>& deck, const std::string& ownerName, const std::string& source,
                       const std::string& marker)>
        CopyDeck;

    // Draws a result screen's card slot with the menu's compact card view: the slot's object, the card and its
    // level (0 is level 1). A tap on the drawn card reaches the slot's ResultCardView::Click.
    std::function<void(Engine::GameObject& slot, const std::string& cardId, std::int32_t level)> DrawResultCard;

    // The menu's buff explanation panel, made hidden under the parent (none when the menu cannot), and showing
    // that panel at a world position with a buff information id.
    std::function<Engine::GameObject*(Engine::GameObject& parent)> AddBuffInfoPanel;
    std::function<void(Engine::GameObject& panel, const Engine::Vector3& position, const std::string& buffInfoId)>
        ShowBuffInfo;

    // The game-over sequence has woken with its rewards window (none in the hard tutorial): the menu's
    // queues wait while they exist.
    std::function<void(Engine::GameObject& gameOverWindow, Engine::GameObject* rewardsWindow)> GameOverOpened;
    // The team results window has woken: the menu's back key and queues wait while it exists.
    std::function<void(Engine::GameObject& resultWindow)> ResultWindowOpened;

    // The menu's match report processor lives, and the rectangle it keeps the match's windows under (none
    // while it is not set). Without these hooks there is no menu to hand the windows to.
    std::function<bool()> HasReportProcessor;
    std::function<Engine::GameObject*()> WindowHolder;

    // The rewards window has counted the gold the match gave (some): the menu flies it from the window's gold
    // banner into the battle's gold counter.
    std::function<void(Engine::GameObject& from, std::int32_t gold)> GoldWon;

    // The battle-end jingle's states, as the music player names them.
    enum class BattleEndJingleState : std::int32_t { Usual = 0, Lose = 1, Win = 2, Finish = 3 };
    // The music player: to its menu state (nothing when it is there already), and the battle-end jingle.
    std::function<void()> MenuMusic;
    std::function<void(BattleEndJingleState state)> BattleEndJingle;

    // The menu's add-friend button on a bar's button object, which sends the requests: the looks the bar is
    // given are handed on to it.
    struct AddFriendButton {
        std::function<void()> SetEmptyProfile;
        std::function<void(const std::string& nickname, const std::string& matchId)> SetFakeProfile;
        std::function<void(const std::shared_ptr<ShortProfileModel>& profile)> SetProfile;
        std::function<void()> SetInvited;
    };
    std::function<AddFriendButton(Engine::GameObject& button)> MakeAddFriendButton;

    static ResultsMenuHooks& Current() { return *_current; }

    // Shortcuts that do nothing without their hook.
    static void Toast(const std::string& key, ToastType type, const std::string& source);

private:
    static inline Engine::PerWorld<ResultsMenuHooks> _current;
};

} // namespace VT
