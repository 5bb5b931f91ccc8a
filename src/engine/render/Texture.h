#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// An image asset. Headless: textures are sized pixel buffers; nothing samples or draws them. Assets are
// shared (std::shared_ptr) and compared by identity.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    int width() const { return _width; }
    int height() const { return _height; }

protected:
    Texture() = default;
    Texture(int width, int height) : _width(width), _height(height) {}
    void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    std::string _name;
    int _width = 0;
    int _height = 0;
};

class RenderTexture;

// What a render texture's colour buffer holds, as it is asked for.
enum class RenderTextureFormat : int { ARGB32 = 0, ARGBHalf = 2 };
// The formats' names in declaration order, for pickers.
inline constexpr const char* RenderTextureFormatNames[] = {"ARGB32", "ARGBHalf"};

// The exact layout of a render texture's colour channels.
enum class GraphicsFormat : int {
    R8G8B8A8_UNorm = 8,
    B8G8R8A8_UNorm = 88,
    R16G16B16A16_SFloat = 48,
};

// A texture whose pixels live in memory (RGBA, 8 bits per channel), rows from the bottom up. New pixels are
// transparent black; their memory is taken at the first write or read of the whole buffer, so a texture made
// ahead of its use costs nothing until then.
class Texture2D : public Texture {
public:
    // Non-positive sizes are refused (logged) and give an empty 0 x 0 texture.
    Texture2D(int width, int height);

    // Coordinates outside the texture are clamped to its edge; an empty texture reads clear.
    Color GetPixel(int x, int y) const;
    // Coordinates outside the texture are ignored.
    void SetPixel(int x, int y, const Color& color);
    const std::vector<Color32>& GetPixels32() const;
    // Refused (logged) when the count differs from width x height.
    bool SetPixels32(std::vector<Color32> pixels);
    // Uploads the changes; headless it only counts the uploads.
    void Apply() { ++_applyCount; }
    int applyCount() const { return _applyCount; }
    // Changes the size; the pixels become transparent black. Non-positive sizes are refused (logged).
    bool Reinitialize(int width, int height);
    // Copies the source rectangle of the active render texture into this texture at (destX, destY); parts
    // falling outside either are skipped. Without an active render texture nothing is copied (logged).
    void ReadPixels(const Rect& source, int destX, int destY);

private:
    // Empty until written: reads see transparent black.
    mutable std::vector<Color32> _pixels;
    int _applyCount = 0;
};

// A render target. Its buffer exists between Create and Release; a camera with a target texture renders
// into it (headless: only sized, cleared to the camera's background colour by Camera::Render). Nothing headless
// draws single pixels into it, so its content is always one colour and is kept as that colour.
class RenderTexture : public Texture {
public:
    // Non-positive sizes are refused (logged) and give a 0 x 0 texture that cannot be created.
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int depth() const { return _depth; }
    RenderTextureFormat format() const { return _format; }
    // The format's own layout until set; headless, the pixels are kept as 8-bit RGBA whatever it is.
    GraphicsFormat graphicsFormat() const { return _graphicsFormat; }
    void setGraphicsFormat(GraphicsFormat value) { _graphicsFormat = value; }
    // Allocates the buffer; true when it exists afterwards.
    bool Create();
    void Release();
    bool IsCreated() const { return _created; }
    void Clear(const Color& color);
    // Transparent black outside the texture or before Create.
    Color GetPixel(int x, int y) const;

    // The render texture that ReadPixels reads from; null for the screen.
    static RenderTexture* active();
    static void setActive(RenderTexture* texture);

private:
    bool _created = false;
    Color32 _fill{};
    int _depth = 24;
    RenderTextureFormat _format = RenderTextureFormat::ARGB32;
    GraphicsFormat _graphicsFormat = GraphicsFormat::R8G8B8A8_UNorm;
};

} // namespace Engine
