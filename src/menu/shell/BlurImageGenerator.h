#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Material;
class RawImage;
} // namespace Engine

namespace VT::Shell {

class RegisteringPanelController;

// One stacking layer's pictures: the blurred one and the raw capture.
struct BlurEffectTextures {
    std::shared_ptr<Engine::RenderTexture> First;
    std::shared_ptr<Engine::RenderTexture> Second;
};

// Captures the scene behind a menu window into a picture per stacking layer, blurred in two passes; every
// picture is freed when the menu's last window closes.
class BlurImageGenerator : public Engine::MonoBehaviour {
public:
    static BlurImageGenerator* Instance() { return _instance->Get(); }
    static void Instance(BlurImageGenerator* value) { _instance = value; }

    int _resWidth = 960;
    int _resHeight = 540;
    std::vector<std::string> _excludeCameraIds;
    std::shared_ptr<Engine::Material> _material;
    std::shared_ptr<Engine::Material> _hardMaterial;
    float _qualityCoeff = 0.5F;
    int _excludeLayers = 0;
    bool Initialized = false;

    std::shared_ptr<Engine::RenderTexture> Generate(int layer, bool blur) { return GenerateBlur(layer, true, blur); }
    std::shared_ptr<Engine::RenderTexture> GenerateHard(int layer, bool blur) {
        return GenerateBlur(layer, false, blur);
    }
    void SetResolution(std::pair<int, int> size);
    const std::vector<BlurEffectTextures>& Textures() const { return _blurEffectTextures; }
    void ReleaseTextures();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::RenderTexture> GenerateBlur(int layer, bool soft, bool blur);
    void TakeScreenshot(const BlurEffectTextures& entry);
    void RegistryChanged(RegisteringPanelController* sender, RegisteringPanelController* oldValue,
                         RegisteringPanelController* newValue);
    void WindowClosed(Engine::GameObject* window, bool isPopupWindow);

    std::unique_ptr<Engine::Texture2D> _screenShot;
    std::unique_ptr<Engine::Texture2D> _newScreenshot;
    std::vector<BlurEffectTextures> _blurEffectTextures;
    Engine::Ref<RegisteringPanelController> _registry;
    bool _observing = false;
    static inline Engine::PerWorld<Engine::Ref<BlurImageGenerator>> _instance;
};

// Shows the blurred picture of a layer in its image; called by windows as they open.
class TakeBlur : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RawImage> _image;
    void GetBlurredTexture(int layer);
    void GetHardBlurredTexture(int layer);
};

// Shows the raw capture of a layer in its image.
class TakeTexture : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RawImage> _image;
    void GetTexture(int layer);
};

// Drives the blur strength ("_Size") of its image's own copy of the material.
class BlurChanging : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _image;
    float _blurCoeff = 0.0F;

protected:
    void Update() override;

private:
    std::shared_ptr<Engine::Material> _materialCash;
};

} // namespace VT::Shell
