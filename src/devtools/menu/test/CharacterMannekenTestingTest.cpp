// The mannequin tester on a podium figure built from the game's own skins: the lists it makes, the random dress at
// its start, and the drop-down lists worked by taps through the immediate-mode GUI.

#include "devtools/menu/CharacterMannekenTesting.h"

#include "data/meta/CustomizationContentProvider.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Input.h"
#include "menu/customization/podium/Mannekens.h"
#include "menu/customization/podium/test/PodiumTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::DevTools {
namespace {

using Engine::GUI;
using MainMenu::Podium::View::CharacterManneken;
namespace DC = DataContainers::Customization;

// Both pointers stay null until `Place` has run, so each test calls it first.
struct CharacterMannekenTestingTest : MainMenu::Podium::Testing::SkinWorldTest {
    CharacterManneken* hero = nullptr;
    CharacterMannekenTesting* tester = nullptr;

    // Builds the figure with a separate child as its content root, then the tester. The resolution
    // is fixed because the tests' expected rectangles and tap points are worked out from a width
    // of 1920. The two steps afterwards let the new components run before a test looks at them.
    void Place() {
        Run([this] {
            Engine::Screen::SetResolution(1920, 1080);
            Engine::GameObject& object = Engine::GameObject::Create("Hero");
            Engine::GameObject& content = Engine::GameObject::Create("Content");
            content.transform().SetParent(&object.transform(), false);
            hero = object.AddComponent<CharacterManneken>();
            hero->_contentRoot = &content.transform();
            tester = Engine::GameObject::Create("Tester").AddComponent<CharacterMannekenTesting>();
            tester->_enableGUI = true;
        });
        harness->Step(2);
    }
    // A tap at a point from the screen's top-left corner, seen by the tester's pass two frames on.
    void Tap(Engine::Vector2 at) {
        Run([at] {
            // Touches count y from the bottom of the screen while the tests count from the top, so
            // on a 1080 px high screen a tap at y 60 is sent as 1020.
            const Engine::Vector2 screen{at.x, static_cast<float>(Engine::Screen::height()) - at.y};
            Engine::Input::BeginTouch(1, screen);
            Engine::Input::EndTouch(1);
        });
        harness->Step(3);
    }
    // Gives an empty string when the figure wears no body, so callers check for that before
    // comparing names.
    std::string BodyId() {
        return Run([this] {
            Engine::GameObject* body = hero->Body();
            return body ? body->name() : std::string();
        });
    }
};

TEST_F(CharacterMannekenTestingTest, ItsListsHoldEveryBodySkinAndEveryWeaponAndItsStartDressesTheFigure) {
    Place();
    Run([this] {
        // The expected ids are collected in registry order, so the comparison below checks the
        // order of the tester's list as well as its content.
        std::vector<std::string> bodies;
        for (const auto& skin : RegistryData::GetDataList<DC::SkinServerData>()) {
            if (skin->Slot == DC::SlotType::Body) {
                bodies.push_back(skin->Id);
            }
        }
        // One body would not be enough: further down, a press has to leave the figure with a
        // different body object.
        ASSERT_GT(bodies.size(), 1U);
        EXPECT_EQ(tester->BodyList()->list, bodies);
        std::vector<std::string> weapons;
        for (const auto& skin : Customization::CustomizationContentProvider::GetSkinList("Stuff")) {
            weapons.push_back(skin->Id);
        }
        ASSERT_FALSE(weapons.empty());
        EXPECT_EQ(tester->StuffList()->list, weapons);
        // The pivots lie 300 and 100 px in from the right edge, at x 1620 and 1820.
        EXPECT_EQ(tester->BodyList()->pivot, Engine::Vector2(1920 - 300, 50));
        EXPECT_EQ(tester->StuffList()->pivot, Engine::Vector2(1920 - 100, 50));
        EXPECT_EQ(tester->BodyList()->height, 50.0F);
        EXPECT_NE(hero->Body(), nullptr) << "a random body at its start";
        EXPECT_NE(hero->Stuff(), nullptr) << "and a random weapon";
        // Kept as an address, so the check after the press compares body objects and not skin ids.
        const Engine::GameObject* before = hero->Body();
        tester->RandomBody();
        EXPECT_NE(hero->Body(), before) << "a press dresses the figure in a body of the list";

        // A list built from no items holds the single placeholder "empty", so it still has a first
        // entry to show.
        const CharacterMannekenTesting::DropDownList none({0, 0}, {}, 200, 35, nullptr);
        EXPECT_EQ(none.list, std::vector<std::string>{"empty"});
    });
}

TEST_F(CharacterMannekenTestingTest, TheHeaderOpensTheListAndAnItemChosenDressesTheFigureAndClosesIt) {
    Place();
    const std::vector<std::string> bodies = Run([this] { return tester->BodyList()->list; });
    // The test later picks index 2, which needs at least three bodies.
    ASSERT_GT(bodies.size(), 2U);
    // Closed: the header button and the chosen item's label at 20 px in.
    Run([&bodies] {
        const std::vector<GUI::Control>& drawn = GUI::LastPass();
        // Four controls are enough for a header and a label from both closed lists; the body list
        // is drawn first.
        ASSERT_GE(drawn.size(), 4U);
        // The pivot is the list's right edge: 1620 minus the width of 200 puts the left edge at
        // 1420.
        EXPECT_EQ(drawn[0].position, Engine::Rect(1920 - 300 - 200, 50, 200, 50));
        EXPECT_EQ(drawn[1].kind, GUI::Kind::Label);
        EXPECT_EQ(drawn[1].position, Engine::Rect(1920 - 300 - 200 + 20, 50, 200, 50));
        EXPECT_EQ(drawn[1].text, bodies[0]) << "nothing chosen yet shows the list's first item";
    });
    // The point (1470, 60) lies inside the header, which covers x 1420 to 1620 and y 50 to 100.
    Tap({1920 - 300 - 150, 60});
    Run([this] {
        EXPECT_TRUE(tester->BodyList()->show);
        const std::vector<GUI::Control>& drawn = GUI::LastPass();
        const auto view = std::find_if(drawn.begin(), drawn.end(),
                                       [](const GUI::Control& c) { return c.kind == GUI::Kind::ScrollView; });
        ASSERT_NE(view, drawn.end());
        // The open list begins at y 100, the header's top of 50 plus its height of 50, and its 300
        // px show six rows of 50.
        EXPECT_EQ(view->position, Engine::Rect(1920 - 300 - 200, 100, 200, 300));
        // The scrollbar's width follows the screen: 4% of 1920 is 76.8 px.
        EXPECT_EQ(GUI::skin().verticalScrollbar.fixedWidth, 1920 * 0.04F);
    });
    // The third item: 2 × 50 px down the open list, which starts under the header.
    Tap({1920 - 300 - 150, 100 + 2 * 50 + 10});
    Run([this, &bodies] {
        EXPECT_FALSE(tester->BodyList()->show);
        // The tap at y 210 falls in the row from 200 to 250, after those from 100 and 150, which
        // is index 2 counted from zero.
        EXPECT_EQ(tester->BodyList()->indexNumber, 2);
    });
    const std::string shown = BodyId();
    ASSERT_FALSE(shown.empty());
    // The same skin put on another figure by hand shows the same model.
    Run([&bodies] {
        Engine::GameObject& object = Engine::GameObject::Create("Other");
        Engine::GameObject& content = Engine::GameObject::Create("Content");
        content.transform().SetParent(&object.transform(), false);
        auto* other = object.AddComponent<CharacterManneken>();
        other->_contentRoot = &content.transform();
        other->SetBody(bodies[2]);
    });
    // The second figure gets the same two steps as the first before its body is read.
    harness->Step(2);
    // A missing object, component or body gives an empty string here, which cannot match because
    // `shown` was asserted to be non-empty.
    EXPECT_EQ(shown, Run([] {
                  Engine::GameObject* other = Engine::GameObject::Find("Other");
                  auto* figure = other ? other->GetComponent<CharacterManneken>() : nullptr;
                  Engine::GameObject* body = figure ? figure->Body() : nullptr;
                  return body ? body->name() : std::string();
              }));
}

} // namespace
} // namespace VT::DevTools
