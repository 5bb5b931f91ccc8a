/*
 * Checks the generator that captures the cameras for each window layer and keeps a blurred and a
 * raw picture of it. Generate fills the list of entries up to the requested layer and returns one
 * of the two pictures. The entries live until the last registered window closes. The components
 * that show a picture, and the one that sets the blur strength, are tested against the same
 * generator, which comes with the loaded menu.
 */
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/test/MenuFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>

namespace VT::Shell {
namespace {

struct BlurTest : Testing::MenuFixture {
    // Small pictures keep the read-backs quick.
    BlurTest() {
        LoadMenu();
        Blur().SetResolution({64, 36});
    }
    static BlurImageGenerator& Blur() { return *BlurImageGenerator::Instance(); }
    // The two components make the object count as an open window while it is active, which is what
    // keeps the pictures alive.
    static Engine::GameObject& Window(const std::string& name) {
        Engine::GameObject& window = Engine::GameObject::Create(name);
        window.AddComponent<RegisteredWindow>();
        window.AddComponent<RegisteringWindow>();
        return window;
    }
};

TEST_F(BlurTest, TheFirstRequestForLayerTwoMakesThreeEntriesAndTheLastClosingWindowFreesThem) {
    ASSERT_TRUE(Blur().Initialized);
    Engine::GameObject& first = Window("First");
    Engine::GameObject& second = Window("Second");
    // A request for layer 2 on an empty list also makes the entries for layers 0 and 1. Their
    // textures carry the requested layer in their names, which is why the loop below expects the
    // suffix 2 on each.
    std::shared_ptr<Engine::RenderTexture> picture = Blur().Generate(2, true);
    ASSERT_EQ(Blur().Textures().size(), 3U);
    for (const BlurEffectTextures& entry : Blur().Textures()) {
        EXPECT_EQ(entry.First->name(), "Generate_2");
        EXPECT_EQ(entry.Second->name(), "Screenshot_2");
        EXPECT_EQ(entry.First->depth(), 0);
        EXPECT_EQ(entry.Second->depth(), 24);
    }
    EXPECT_EQ(picture, Blur().Textures()[2].First);
    EXPECT_EQ(Blur().Generate(0, false), Blur().Textures()[0].Second) << "the raw capture";
    // Layer 1 already has an entry, so this must reuse it and not lengthen the list.
    Blur().GenerateHard(1, true);
    EXPECT_EQ(Blur().Textures().size(), 3U);

    second.SetActive(false);
    EXPECT_EQ(Blur().Textures().size(), 3U) << "a window is still open";
    EXPECT_TRUE(picture->IsCreated());
    first.SetActive(false);
    EXPECT_TRUE(Blur().Textures().empty());
    // The test still holds a pointer to the texture object, so its picture has to be released
    // explicitly; dropping the list entry would not be enough.
    EXPECT_FALSE(picture->IsCreated());
    // The list starts from nothing again, so layer 0 needs just one entry.
    Blur().Generate(0, true);
    EXPECT_EQ(Blur().Textures().size(), 1U);
}

TEST_F(BlurTest, TheWorkingSizeIsHalfTheScaledSizeAndExcludedCamerasAreLeftAlone) {
    Blur().SetResolution({1921, 1081});
    // 1921 / 2 and 1081 / 2 are rounded down, giving 960 by 540.
    EXPECT_EQ(Blur()._resWidth, 960);
    EXPECT_EQ(Blur()._resHeight, 540);
    EXPECT_EQ(Blur().Generate(0, true)->width(), 960);

    auto ownTarget = std::make_shared<Engine::RenderTexture>(64, 64);
    Engine::Camera* excluded = Engine::GameObject::Create("PodiumCamera").AddComponent<Engine::Camera>();
    excluded->setTargetTexture(ownTarget);
    excluded->setCullingMask(0b1010);
    Engine::Camera* captured = Engine::GameObject::Create("MainCamera").AddComponent<Engine::Camera>();
    captured->setCullingMask(0b0110);
    captured->setBackgroundColor({1.0F, 0.0F, 0.0F, 1.0F});
    // One camera is left out by its object name. The layer mask applies to the capture alone, so
    // the captured camera must have its own mask, 0b0110, back afterwards.
    Blur()._excludeCameraIds = {"PodiumCamera"};
    Blur()._excludeLayers = 0b0100;
    ownTarget->Create();
    // Filled with blue beforehand, so that a capture drawing through the excluded camera would
    // show in the pixel checked at the end.
    ownTarget->Clear({0.0F, 0.0F, 1.0F, 1.0F});
    std::shared_ptr<Engine::RenderTexture> raw = Blur().Generate(1, false);
    EXPECT_EQ(raw->GetPixel(0, 0), (Engine::Color{1.0F, 0.0F, 0.0F, 1.0F})) << "the included camera drew into it";
    // The capture needs the camera to draw into a texture for a moment; a target left set would
    // keep it from the screen.
    EXPECT_EQ(captured->targetTexture(), nullptr);
    EXPECT_EQ(captured->cullingMask(), 0b0110);
    EXPECT_EQ(excluded->targetTexture(), ownTarget);
    EXPECT_EQ(excluded->cullingMask(), 0b1010);
    EXPECT_EQ(ownTarget->GetPixel(0, 0), (Engine::Color{0.0F, 0.0F, 1.0F, 1.0F}));
}

TEST_F(BlurTest, TheTakeComponentsShowTheLayersPictureAndBlurChangingDrivesItsOwnMaterial) {
    Engine::GameObject& background = Engine::GameObject::Create("Background");
    auto* image = background.AddComponent<Engine::RawImage>();
    auto* take = background.AddComponent<TakeBlur>();
    take->GetBlurredTexture(0);
    EXPECT_TRUE(Blur().Textures().empty()) << "no image set: nothing";
    take->_image = image;
    take->GetBlurredTexture(0);
    // TakeBlur shows the entry's first texture, the blurred one, and TakeTexture below shows the
    // second, the raw capture.
    EXPECT_EQ(image->texture(), Blur().Textures()[0].First);
    auto* raw = background.AddComponent<TakeTexture>();
    raw->_image = image;
    raw->GetTexture(0);
    EXPECT_EQ(image->texture(), Blur().Textures()[0].Second);

    auto shared = std::make_shared<Engine::Material>("UI/Blur");
    Engine::GameObject& blurred = Engine::GameObject::Create("Blurred");
    auto* first = blurred.AddComponent<Engine::Image>();
    first->setMaterial(shared);
    Engine::Image* other = Engine::GameObject::Create("Other").AddComponent<Engine::Image>();
    // Two images share one material, so a change made directly on it would show on both. The
    // component has to give its own image a separate material.
    other->setMaterial(shared);
    auto* changing = blurred.AddComponent<BlurChanging>();
    changing->_image = first;
    changing->_blurCoeff = 3.5F;
    Frames(1);
    EXPECT_NE(first->material(), shared);
    EXPECT_EQ(first->material()->GetFloat("_Size"), 3.5F);
    EXPECT_EQ(other->material(), shared);
    EXPECT_NE(shared->GetFloat("_Size"), 3.5F);
}

} // namespace
} // namespace VT::Shell
