/*
 * Checks how the screen's shape is turned into canvas settings and who takes them up. A single
 * ScreenRatioController works out the resolution, match and ratio from the current screen; the
 * appliers copy them to a canvas scaler or an aspect fitter, and a separate checker only picks one
 * of two callbacks. The screen size is static state read when a component starts, so each test
 * sets it before creating one.
 */
#include "menu/shell/widgets/ScreenRatioController.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <string>

namespace VT {
namespace {

struct ScreenRatioControllerTest : Testing::WidgetsFixture {
    // Puts back the size the other tests expect, as Screen outlives the fixture.
    ~ScreenRatioControllerTest() override { Engine::Screen::SetResolution(1920, 1080); }

    // A controller designed for 1920 x 1080 whose scene values are 1920 x 1080 at match 1.
    ScreenRatioController& Make(int width, int height) {
        Engine::Screen::SetResolution(width, height);
        auto* controller = Engine::GameObject::Create("ScreenRatio").AddComponent<ScreenRatioController>();
        driver.Frames();
        return *controller;
    }
};

TEST_F(ScreenRatioControllerTest, FitsTheWidthOnlyOnAClearlyNarrowerScreen) {
    struct Case {
        int width;
        int height;
        Engine::Vector2Int resolution;
        float match;
    };
    // The reference ratio is 1920 / 1080 = 1.7778. 2048 x 1536 is 1.3333, so the width is kept and
    // the height becomes 1920 / 1.3333 = 1440. The last two cases bracket the margin: 1900 x 1075
    // is 0.0103 below the reference and fits the width, with 1920 / 1.7674 = 1086, while 1910 x
    // 1080 is only 0.0093 below and keeps the design size.
    for (const Case c : {Case{2048, 1536, {1920, 1440}, 0.0F}, Case{2340, 1080, {1920, 1080}, 1.0F},
                         Case{1900, 1075, {1920, 1086}, 0.0F}, Case{1910, 1080, {1920, 1080}, 1.0F}}) {
        ScreenRatioController& controller = Make(c.width, c.height);
        ASSERT_EQ(ScreenRatioController::Instance(), &controller);
        EXPECT_TRUE(controller.IsInitialized());
        const auto& settings = controller.RatioSettings();
        EXPECT_EQ(settings.ScreenResolution, c.resolution) << c.width;
        EXPECT_FLOAT_EQ(settings.Match, c.match) << c.width;
        EXPECT_FLOAT_EQ(settings.CurrentRatio, static_cast<float>(c.width) / static_cast<float>(c.height));
        EXPECT_NEAR(settings.ReferenceRatio, 1.7778F, 1e-4F);
        // Destroyed at once and not at the end of the frame, since the next case would otherwise
        // meet a live instance and be refused as a duplicate.
        Engine::Object::DestroyImmediate(&controller.gameObject());
        EXPECT_EQ(ScreenRatioController::Instance(), nullptr);
    }
}

TEST_F(ScreenRatioControllerTest, AppliersTakeTheSettingsAndADuplicateIsRefused) {
    ScreenRatioController& controller = Make(2048, 1536);
    Engine::LogCapture log;
    // The refusal is logged as soon as the component is added, so the capture has to exist before
    // this line.
    Engine::GameObject::Create("Second").AddComponent<ScreenRatioController>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of ScreenRatioController singleton!"));
    EXPECT_EQ(ScreenRatioController::Instance(), &controller);

    Engine::GameObject& canvasGo = Engine::GameObject::Create("Menu");
    auto* scaler = canvasGo.AddComponent<Engine::CanvasScaler>();
    canvasGo.AddComponent<SetCanvasScalerSettings>();
    Engine::GameObject& fitted = Element("Fitted", {100.0F, 100.0F});
    auto* fitter = fitted.AddComponent<Engine::AspectRatioFitter>();
    fitted.AddComponent<SetRatioSettings>()->_aspectRationFitter = fitter;
    driver.Frames();
    EXPECT_EQ(scaler->referenceResolution(), (Engine::Vector2{1920.0F, 1440.0F}));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.0F);
    EXPECT_NEAR(fitter->aspectRatio(), 1.3333F, 1e-4F);
}

TEST_F(ScreenRatioControllerTest, WithoutAControllerTheAppliersLogAndChangeNothing) {
    Engine::LogCapture log;
    Engine::GameObject& fitted = Element("Fitted", {100.0F, 100.0F});
    auto* fitter = fitted.AddComponent<Engine::AspectRatioFitter>();
    // A value that the appliers would overwrite if they had settings to take, so finding it
    // unchanged shows they did nothing.
    fitter->setAspectRatio(0.5F);
    fitted.AddComponent<SetRatioSettings>()->_aspectRationFitter = fitter;
    driver.Frames();
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 0.5F);
    EXPECT_TRUE(log.Contains("ScreenRatioController is null"));
}

TEST_F(ScreenRatioControllerTest, TheCheckerPicksTheLargerVariantOnlyBeyondTheMargin) {
    // At a height of 1080 the widths give 2.0, 1.8 and 1.6 against 1.778. Being 0.022 above the
    // reference is not enough for the larger variant; 0.222 above is.
    for (const auto& [width, larger] : {std::pair{2160, true}, std::pair{1944, false}, std::pair{1728, false}}) {
        Engine::Screen::SetResolution(width, 1080);
        std::string invoked;
        auto* checker = Engine::GameObject::Create("Checker").AddComponent<ScreenRatioChecker>();
        checker->_referenceRatio = 1.778F;
        checker->_currentRatioLargerThanReferenceRatio = [&] { invoked = "larger"; };
        checker->_currentRatioLessThanReferenceRatio = [&] { invoked = "less"; };
        driver.Frames();
        EXPECT_EQ(invoked, larger ? "larger" : "less") << width;
    }
}

} // namespace
} // namespace VT
