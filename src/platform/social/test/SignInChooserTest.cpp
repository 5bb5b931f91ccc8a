/*
 * Checks with a table of version strings which iOS versions the chooser lets through.
 */
#include "platform/social/SignInChooser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

TEST(SignInChooserTest, OnlyAMajorVersionFromTheMinimumIsAllowed) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    auto* chooser = Engine::GameObject::Create("Chooser").AddComponent<Social::SignInChooser>();
    // The table below is written for a minimum of 13, so another default stops the test here.
    ASSERT_EQ(chooser->_minimalIosVersion, 13);
    // A whole number must stand before a dot: "14.2.1" gives 14 and passes, while "13" has no dot
    // and "13a.0" is no number.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"12.9", false}, {"13.0", true}, {"14.2.1", true}, {"", false},
        {"13", false},   {"x.1", false}, {".13", false},   {"13a.0", false},
    };
    for (const auto& [version, allowed] : cases) {
        EXPECT_EQ(chooser->IsAllowedVersion(version), allowed) << '"' << version << '"';
    }
}

} // namespace
} // namespace VT
