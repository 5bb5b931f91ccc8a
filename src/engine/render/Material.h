#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Texture;

// Named shader properties: floats, colours, vectors and textures, each kind in its own table.
class ShaderProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);

    bool HasFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    bool HasVector(std::string_view name) const;
    bool HasTexture(std::string_view name) const;
    // Missing names read 0, clear, zero and null.
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    bool empty() const { return _floats.empty() && _colors.empty() && _vectors.empty() && _textures.empty(); }
    void Clear();

private:
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, Vector4, std::less<>> _vectors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

// A shader and its property values. Shared between users (std::shared_ptr); copying makes an independent
// material, which is how renderers and text labels get their own instances. A property exists once set.
class Material : public ShaderProperties {
public:
    explicit Material(std::string shaderName = "Default", std::string name = {});

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& shader() const { return _shader; }
    void setShader(std::string shaderName) { _shader = std::move(shaderName); }
    // Any kind of property of that name.
    bool HasProperty(std::string_view name) const;

    // The main colour and texture: "_Color" (white until set) and "_MainTex".
    Color color() const;
    void setColor(const Color& value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> value) { SetTexture("_MainTex", std::move(value)); }

    // An independent copy named after this one plus " (Instance)".
    std::shared_ptr<Material> Instantiate() const;

private:
    std::string _shader;
    std::string _name;
};

// Per-renderer overrides of material properties, applied over every material of the renderer.
class MaterialPropertyBlock : public ShaderProperties {
public:
    bool isEmpty() const { return empty(); }
};

} // namespace Engine
