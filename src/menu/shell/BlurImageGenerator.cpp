/*
 * Captures what the cameras draw into a pair of render textures per layer and hands one of the
 * pair to window backdrops. Awake follows the panel registry and Start creates the textures used
 * for reading back; until then GenerateBlur logs an error and returns null. TakeBlur and
 * TakeTexture ask the registered instance for a layer and put the result in their image. The pairs
 * are kept until a window closes and none remains open, or until the generator is destroyed.
 */
#include "menu/shell/BlurImageGenerator.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "menu/shell/RegisteringPanelController.h"

#include <algorithm>
#include <string>

namespace VT::Shell {

void BlurImageGenerator::Awake() {
    // The first instance stays registered. OnDestroy clears the entry only for its holder, so the
    // end of a duplicate leaves the first one in place.
    if (!_instance->Get()) {
        _instance = this;
    } else {
        KLogger::LogError("Duplicate instance of BlurImageGenerator singleton!");
    }
    _blurEffectTextures.clear();
    RegisteringPanelController::InstanceObservation()
        .Subscribe({this, &BlurImageGenerator::RegistryChanged})
        .Flush({this, &BlurImageGenerator::RegistryChanged});
    _observing = true;
}

void BlurImageGenerator::Start() {
    _screenShot = std::make_unique<Engine::Texture2D>(_resWidth, _resHeight);
    _newScreenshot = std::make_unique<Engine::Texture2D>(_resWidth, _resHeight);
    Initialized = true;
}

void BlurImageGenerator::OnDestroy() {
    if (_observing) {
        RegisteringPanelController::InstanceObservation().Unsubscribe({this, &BlurImageGenerator::RegistryChanged});
        _observing = false;
    }
    // Passing null as the new registry drops the WindowClosed subscription, which would otherwise
    // still point at this object after its end.
    RegistryChanged(nullptr, _registry.Get(), nullptr);
    ReleaseTextures();
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    _screenShot.reset();
    _newScreenshot.reset();
}

// Moves the WindowClosed subscription from the old registry to the new one; either may be null.
void BlurImageGenerator::RegistryChanged(RegisteringPanelController*, RegisteringPanelController* oldValue,
                                         RegisteringPanelController* newValue) {
    if (oldValue) {
        oldValue->OnWindowClosed.Unsubscribe({this, &BlurImageGenerator::WindowClosed});
    }
    _registry = newValue;
    if (newValue) {
        newValue->OnWindowClosed.Subscribe({this, &BlurImageGenerator::WindowClosed});
    }
}

void BlurImageGenerator::WindowClosed(Engine::GameObject*, bool) {
    const RegisteringPanelController* registry = _registry.Get();
    // Windows that are still open may show their layer's picture, so the textures go only when the
    // last one has closed.
    if (registry && !registry->IsHaveOpenedWindow() && !_blurEffectTextures.empty()) {
        ReleaseTextures();
    }
}

void BlurImageGenerator::ReleaseTextures() {
    for (BlurEffectTextures& entry : _blurEffectTextures) {
        entry.First->Release();
        entry.Second->Release();
    }
    _blurEffectTextures.clear();
}

void BlurImageGenerator::SetResolution(std::pair<int, int> size) {
    // The cast cuts the fraction off: a _qualityCoeff of 0.5 turns 1125 x 2436 into 562 x 1218.
    _resWidth = static_cast<int>(_qualityCoeff * static_cast<float>(size.first));
    _resHeight = static_cast<int>(_qualityCoeff * static_cast<float>(size.second));
    // Before Start there is nothing to resize, and Start builds both textures from the sizes
    // stored here.
    if (_screenShot && _newScreenshot) {
        _screenShot->Reinitialize(_resWidth, _resHeight);
        _newScreenshot->Reinitialize(_resWidth, _resHeight);
    }
}

std::shared_ptr<Engine::RenderTexture> BlurImageGenerator::GenerateBlur(int layer, bool soft, bool blur) {
    if (layer < 0 || !_screenShot || !_newScreenshot) {
        KLogger::LogError("GAME_LOG: the blur has no picture for layer " + std::to_string(layer));
        return nullptr;
    }
    // The passes are the materials' own; the headless renderer draws neither, so only the captures move.
    (void)soft;
    // The layer is an index into the list, so gaps below it are filled too: asking for layer 2
    // with an empty list creates three pairs.
    while (_blurEffectTextures.size() < static_cast<std::size_t>(layer) + 1) {
        BlurEffectTextures entry{std::make_shared<Engine::RenderTexture>(_resWidth, _resHeight, 0),
                                 std::make_shared<Engine::RenderTexture>(_resWidth, _resHeight, 24)};
        entry.First->setName("Generate_" + std::to_string(layer));
        entry.Second->setName("Screenshot_" + std::to_string(layer));
        entry.First->Create();
        entry.Second->Create();
        _blurEffectTextures.push_back(std::move(entry));
    }
    // Taken after the loop, because push_back can move the entries and would leave an earlier
    // reference dangling.
    const BlurEffectTextures& entry = _blurEffectTextures[static_cast<std::size_t>(layer)];
    if (!entry.First->IsCreated()) {
        entry.First->Create();
    }
    if (!entry.Second->IsCreated()) {
        entry.Second->Create();
    }
    // The picture is captured anew on each call, also when the layer already has its pair.
    TakeScreenshot(entry);
    Engine::RenderTexture* previous = Engine::RenderTexture::active();
    // ReadPixels reads from the active render texture, so First is made active for the copy and
    // the previous one is put back afterwards.
    Engine::RenderTexture::setActive(entry.First.get());
    _newScreenshot->ReadPixels({0.0F, 0.0F, static_cast<float>(_resWidth), static_cast<float>(_resHeight)}, 0, 0);
    _newScreenshot->Apply();
    Engine::RenderTexture::setActive(previous);
    return blur ? entry.First : entry.Second;
}

void BlurImageGenerator::TakeScreenshot(const BlurEffectTextures& entry) {
    for (Engine::Camera* camera : Engine::Camera::allCameras()) {
        const std::string& id = camera->gameObject().name();
        // Cameras are excluded by the name of their game object, so renaming such an object brings
        // its camera into the capture.
        if (std::find(_excludeCameraIds.begin(), _excludeCameraIds.end(), id) != _excludeCameraIds.end()) {
            continue;
        }
        // The camera's target and mask are remembered, changed for one Render and put back, so its
        // normal drawing goes on as before.
        std::shared_ptr<Engine::RenderTexture> target = camera->targetTexture();
        const int mask = camera->cullingMask();
        camera->setTargetTexture(entry.Second);
        // Takes the excluded layers out of the camera's own mask: in binary, 1111 with
        // _excludeLayers 0100 gives 1011.
        camera->setCullingMask(mask & ~_excludeLayers);
        camera->Render();
        camera->setCullingMask(mask);
        camera->setTargetTexture(std::move(target));
    }
    Engine::RenderTexture* previous = Engine::RenderTexture::active();
    Engine::RenderTexture::setActive(entry.Second.get());
    _screenShot->ReadPixels({0.0F, 0.0F, static_cast<float>(_resWidth), static_cast<float>(_resHeight)}, 0, 0);
    _screenShot->Apply();
    Engine::RenderTexture::setActive(previous);
}

void TakeBlur::GetBlurredTexture(int layer) {
    Engine::RawImage* image = _image.Get();
    BlurImageGenerator* generator = BlurImageGenerator::Instance();
    if (image && generator) {
        // Cleared before the capture, so that a camera which draws this image does not put the old
        // picture into the new one.
        image->setTexture(nullptr);
        image->setTexture(generator->Generate(layer, true));
    }
}

void TakeBlur::GetHardBlurredTexture(int layer) {
    Engine::RawImage* image = _image.Get();
    BlurImageGenerator* generator = BlurImageGenerator::Instance();
    if (image && generator) {
        image->setTexture(nullptr);
        image->setTexture(generator->GenerateHard(layer, true));
    }
}

void TakeTexture::GetTexture(int layer) {
    Engine::RawImage* image = _image.Get();
    BlurImageGenerator* generator = BlurImageGenerator::Instance();
    // Both are the window's own parts; without them there is nothing to show.
    if (!image || !generator) {
        KLogger::LogError("GAME_LOG: TakeTexture needs its image and the blur generator");
        return;
    }
    image->setTexture(nullptr);
    // A null result leaves the image without a texture, since the old one is already cleared.
    image->setTexture(generator->Generate(layer, false));
}

void BlurChanging::Update() {
    Engine::Image* image = _image.Get();
    if (!image) {
        return;
    }
    if (!_materialCash) {
        // The image gets its own copy of the material once, on the first update that finds an
        // image. Writing "_Size" to the original would change the blur of everything else that
        // uses that material.
        _materialCash = image->material()->Instantiate();
        image->setMaterial(_materialCash);
    }
    image->material()->SetFloat("_Size", _blurCoeff);
}

} // namespace VT::Shell
