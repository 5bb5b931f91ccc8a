// A bar's floating numbers on the manual clock, read by what they show: the font of each kind and the pop.
#include "match/hud/bars/DamageView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

// Members are built in declaration order: the runtime needs the clock, and the view is created
// once the runtime exists. A frame lasts 0.05 s.
struct DamageNumbersTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    DamageView* view = Engine::CreateUIObject("DamageView").AddComponent<DamageView>();

    void Frames(int count) { runtime.RunFrames(count, 0.05); }
};

TEST_F(DamageNumbersTest, EachKindShowsInItsOwnFontAndStatusWordsInThePlayersCriticalOne) {
    using Type = DamageInfo::Type;
    struct Case {
        Type Of;
        const char* Font;
    };
    for (const Case& c : std::vector<Case>{{Type::PlayerDamage, "PlayerDamage"},
                                           {Type::PlayerDamageCrit, "PlayerDamageCrit"},
                                           {Type::EnemyDamage, "EnemyDamage"},
                                           {Type::EnemyDamageCrit, "EnemyDamageCrit"},
                                           {Type::EnvironmentDamage, "EnvironmentDamage"},
                                           {Type::Heal, "Heal"},
                                           {Type::HealCrit, "HealCrit"},
                                           {Type::Status, "PlayerDamageCrit"}}) {
        // Each call takes the next number of the ring, so a case does not read the font left by
        // the one before it.
        DamageInfo& number = view->GetDamageInfo();
        number.Show(7, c.Of, "");
        EXPECT_EQ(number.text->fontSharedMaterial()->name(), c.Font) << static_cast<int>(c.Of);
    }
    DamageInfo& word = view->GetDamageInfo();
    // The overload for words takes the text first; its amount of 0 must not appear in the result.
    word.Show("Immune", 0, Type::Status, "");
    EXPECT_EQ(word.text->text(), "Immune") << "no sprites around a word";
    EXPECT_FLOAT_EQ(word.text->characterSpacing(), word._lettersSpacing);
}

TEST_F(DamageNumbersTest, ANumberPopsRisesHoldsAndFadesAndAReusedOneStartsOver) {
    // A fresh ring hands out its front entry first, so this is the number that the ShowHeal below
    // will use. It has to be picked by position, since ShowHeal is not asked for the number.
    DamageInfo& number = *view->Pool().front();
    DamagePunchAnimation& pop = *number._punchAnimation;
    auto& rect = static_cast<Engine::RectTransform&>(number.transform());
    view->ShowHeal(30, false, "HealthPack");
    // Read before any frame runs: showing the number itself sets the full alpha and the start
    // scale.
    EXPECT_FLOAT_EQ(pop._canvasGroup->alpha(), 1);
    EXPECT_FLOAT_EQ(number.transform().localScale().x, pop._startScale);
    // Four frames make 0.2 s, inside the hold, while the rise is already between its two ends.
    Frames(4);
    EXPECT_FLOAT_EQ(pop._canvasGroup->alpha(), 1) << "held for the first 0.3 s";
    EXPECT_GT(rect.anchoredPosition().y, pop._startPositionY);
    EXPECT_LT(rect.anchoredPosition().y, pop._finalPositionY);
    // Now 24 frames, or 1.2 s, have passed, and the pop must have come to rest.
    Frames(20);
    EXPECT_FLOAT_EQ(pop._canvasGroup->alpha(), 0);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, pop._finalPositionY);
    EXPECT_NEAR(number.transform().localScale().x, 1, 1e-4F) << "the curve's end";
    // The ring comes round to the first number again: its pop restarts.
    for (int i = 0; i < view->_poolSize; ++i) {
        // The front entry is already used once, so the first _poolSize - 1 calls take the others
        // and the last call lands on it again.
        view->ShowHeal(5, false, "HealthPack");
    }
    EXPECT_FLOAT_EQ(pop._canvasGroup->alpha(), 1);
    Frames(1);
    // One frame after the restart the number must be in the lower half of its rise. Had the old
    // pop merely been made visible again, it would still stand at the final height.
    EXPECT_LT(rect.anchoredPosition().y, pop._finalPositionY / 2);
}

} // namespace
} // namespace VT::Hud
