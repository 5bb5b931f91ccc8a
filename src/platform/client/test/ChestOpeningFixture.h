#pragma once

// The chest opening window as the player meets it in the running client: its pages and the taps that turn them.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/RewardItems.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace VT::Testing {

class ChestOpeningFixture : public ClientStartupFixture {
protected:
    using ChestHarvestWindow = MainMenu::Lootbox::ChestHarvestWindow;

    explicit ChestOpeningFixture(std::string player, double frameTime = 0.02)
        : ClientStartupFixture(std::move(player), frameTime), _frameTime(frameTime) {}

    static ChestHarvestWindow* Window() { return ChestHarvestWindow::Instance(); }
    // The opening window has come up with a chest and takes taps.
    bool OpeningShown() {
        return Until([] {
            ChestHarvestWindow* window = Window();
            return window && window->IsOpen() && window->IsShowingFinished() && !window->Blocked;
        });
    }
    // The pages of the opening on screen, in order.
    static std::vector<std::string> Pages() {
        std::vector<std::string> kinds;
        Engine::Transform* holder = Window()->_rewardHolder.Get();
        for (int i = 0; i < holder->childCount(); ++i) {
            Engine::GameObject& page = holder->GetChild(i)->gameObject();
            if (auto* currency = page.GetComponent<MainMenu::Lootbox::CurrencyRewardItem>()) {
                kinds.push_back(std::to_string(currency->AddedCount()));
            } else if (auto* card = page.GetComponent<MainMenu::Lootbox::CardsRewardItem>()) {
                kinds.push_back(card->Card() ? card->Card()->Id : "?");
            } else if (page.GetComponent<MainMenu::Lootbox::ResultRewardItem>()) {
                kinds.push_back("result");
            }
        }
        return kinds;
    }
    // A tap on the window's tap area, and the page's time to play.
    void Tap() {
        KeepSocketAlive();
        Engine::Transform* area = Window()->_content.Get()->transform().Find("TapArea");
        ASSERT_NE(area, nullptr);
        // A finger at the window's middle, where the tome and the card are drawn.
        Engine::PointerDriver(*runtime, _frameTime).TapOn(area->gameObject());
        Play(4.0);
    }

    // Taps until the result page is on screen; a tap on a page still playing only skips it.
    void TapToResult() {
        for (int tap = 0; tap < 20 && Window()->QueuedPages() > 0; ++tap) {
            Tap();
        }
        ASSERT_EQ(Window()->QueuedPages(), 0U) << "the result is on screen";
    }
    // The tap that takes the rewards: the window lets its chest go.
    void TakeRewards() {
        TapToResult();
        const auto chest = Window()->ChestObservation().Value();
        for (int tap = 0; tap < 3 && Window()->ChestObservation().Value() == chest; ++tap) {
            Tap();
        }
        ASSERT_NE(Window()->ChestObservation().Value(), chest);
    }
    // A finger on the button, as the player presses it: a button made non-interactive takes nothing.
    void Press(const Engine::Button& button) { Engine::PointerDriver(*runtime, _frameTime).TapOn(button.gameObject()); }

    static std::string Guid(const nlohmann::json& record) {
        return record.value("ChestGUID", record.value("chestGUID", std::string()));
    }
    std::size_t StoredChests(const std::string& member) const {
        const nlohmann::json list = Stored(member);
        return list.is_array() ? list.size() : 0;
    }

private:
    double _frameTime;
};

} // namespace VT::Testing
