/*
 * Keeps shader properties in four tables, one per kind, and builds Material on top of them. The
 * setters go through Put and the getters through Read, which never inserts, so asking for a
 * missing name does not create it. The tables are independent: one name can hold a float and a
 * colour at once, and setting one leaves the other.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace Engine {

namespace {
// The maps compare with std::less<>, so the lookup works on the string_view directly and a
// std::string is built only for a new name.
template <class Map, class Value> void Put(Map& map, std::string_view name, Value value) {
    auto found = map.find(name);
    if (found != map.end()) {
        found->second = std::move(value);
    } else {
        map.emplace(std::string(name), std::move(value));
    }
}
template <class Map, class Value> Value Read(const Map& map, std::string_view name, Value fallback) {
    auto found = map.find(name);
    return found != map.end() ? found->second : fallback;
}
} // namespace

void ShaderProperties::SetFloat(std::string_view name, float value) {
    Put(_floats, name, value);
}
void ShaderProperties::SetColor(std::string_view name, const Color& value) {
    Put(_colors, name, value);
}
void ShaderProperties::SetVector(std::string_view name, const Vector4& value) {
    Put(_vectors, name, value);
}
void ShaderProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Put(_textures, name, std::move(value));
}

bool ShaderProperties::HasFloat(std::string_view name) const {
    return _floats.find(name) != _floats.end();
}
bool ShaderProperties::HasColor(std::string_view name) const {
    return _colors.find(name) != _colors.end();
}
bool ShaderProperties::HasVector(std::string_view name) const {
    return _vectors.find(name) != _vectors.end();
}
bool ShaderProperties::HasTexture(std::string_view name) const {
    return _textures.find(name) != _textures.end();
}

float ShaderProperties::GetFloat(std::string_view name) const {
    return Read(_floats, name, 0.0F);
}
Color ShaderProperties::GetColor(std::string_view name) const {
    return Read(_colors, name, Color::clear);
}
Vector4 ShaderProperties::GetVector(std::string_view name) const {
    return Read(_vectors, name, Vector4::zero);
}
std::shared_ptr<Texture> ShaderProperties::GetTexture(std::string_view name) const {
    return Read(_textures, name, std::shared_ptr<Texture>());
}

void ShaderProperties::Clear() {
    _floats.clear();
    _colors.clear();
    _vectors.clear();
    _textures.clear();
}

Material::Material(std::string shaderName, std::string name) : _shader(std::move(shaderName)), _name(std::move(name)) {}

bool Material::HasProperty(std::string_view name) const {
    // Stops at the first table that has the name, so it does not tell which kind was found.
    return HasFloat(name) || HasColor(name) || HasVector(name) || HasTexture(name);
}

Color Material::color() const {
    // Asks first because GetColor gives clear for a missing name, which would make an unset
    // material transparent instead of white.
    return HasColor("_Color") ? GetColor("_Color") : Color::white;
}

std::shared_ptr<Material> Material::Instantiate() const {
    // The copy constructor duplicates the tables, but texture entries are shared pointers, so both
    // materials refer to the same Texture objects. Instantiating an instance appends the suffix
    // again.
    auto copy = std::make_shared<Material>(*this);
    copy->_name = _name + " (Instance)";
    return copy;
}

} // namespace Engine
