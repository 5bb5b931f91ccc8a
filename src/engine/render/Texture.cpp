/*
 * Keeps texture contents in ordinary memory: a Texture2D holds an array of pixels, a RenderTexture
 * one fill colour that stands for its whole surface. The two meet in ReadPixels, which copies from
 * whichever render texture was last passed to setActive. That active pointer is shared by the
 * whole program and does not own its target. A render texture gives its colour only between Create
 * and Release, so Create, Clear and setActive have to come before a copy.
 */
#include "engine/render/Texture.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace Engine {

namespace {
// Returns the pointer by reference, so that setActive and the destructor assign to the same static
// variable that active() reads.
RenderTexture*& ActiveRenderTexture() {
    static RenderTexture* active = nullptr;
    return active;
}

bool ValidSize(int width, int height, const char* what) {
    if (width > 0 && height > 0) {
        return true;
    }
    Log::Error(std::string(what) + ": " + std::to_string(width) + " x " + std::to_string(height) +
               " is not a valid size");
    return false;
}

// Each factor is widened before multiplying, since the product of two large ints could overflow
// int.
std::size_t Area(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}
} // namespace

Texture2D::Texture2D(int width, int height) {
    Reinitialize(width, height);
}

bool Texture2D::Reinitialize(int width, int height) {
    // A refused size returns before anything is touched, so an existing texture keeps its old size
    // and pixels.
    if (!ValidSize(width, height, "Texture2D")) {
        return false;
    }
    SetSize(width, height);
    // An empty array stands for all transparent black, so the new size needs no fill. clear()
    // alone may keep the old capacity allocated.
    _pixels.clear();
    _pixels.shrink_to_fit();
    return true;
}

const std::vector<Color32>& Texture2D::GetPixels32() const {
    if (_pixels.empty()) {
        _pixels.assign(Area(width(), height()), Color32{});
    }
    return _pixels;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (_pixels.empty()) {
        return Color::clear;
    }
    // A non-empty array implies a width and height of at least 1, which clamp needs for a valid
    // range. In a texture 4 wide, (1, 2) is then index 2 * 4 + 1 = 9.
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return;
    }
    // Called only to bring the array to full size; without it the index below would point into an
    // empty vector.
    GetPixels32();
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)] = color;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != Area(width(), height())) {
        Log::Error("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a texture of " +
                   std::to_string(Area(width(), height())));
        return false;
    }
    _pixels = std::move(pixels);
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    const RenderTexture* from = RenderTexture::active();
    if (!from || !from->IsCreated()) {
        Log::Error("Texture2D.ReadPixels: no active render texture to read from");
        return;
    }
    const int sx = static_cast<int>(source.x);
    const int sy = static_cast<int>(source.y);
    const int w = static_cast<int>(source.width);
    const int h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int fx = sx + x;
            const int fy = sy + y;
            // GetPixel would return clear here, and writing that would erase destination pixels
            // the source does not cover.
            if (fx < 0 || fy < 0 || fx >= from->width() || fy >= from->height()) {
                continue;
            }
            SetPixel(destX + x, destY + y, from->GetPixel(fx, fy));
        }
    }
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : _depth(depth), _format(format),
      _graphicsFormat(format == RenderTextureFormat::ARGBHalf ? GraphicsFormat::R16G16B16A16_SFloat
                                                              : GraphicsFormat::R8G8B8A8_UNorm) {
    if (ValidSize(width, height, "RenderTexture")) {
        SetSize(width, height);
    }
}

RenderTexture::~RenderTexture() {
    // Without this the active pointer would dangle, and the next ReadPixels would dereference a
    // destroyed object.
    if (ActiveRenderTexture() == this) {
        ActiveRenderTexture() = nullptr;
    }
}

bool RenderTexture::Create() {
    if (Area(width(), height()) == 0) { // a refused size leaves the texture 0 x 0
        Log::Error("RenderTexture.Create: the texture has no size");
        return false;
    }
    // A repeated Create keeps the current colour; one after Release starts again from transparent
    // black.
    if (!_created) {
        _created = true;
        _fill = Color32{};
    }
    return true;
}

void RenderTexture::Release() {
    _created = false;
}

void RenderTexture::Clear(const Color& color) {
    if (_created) {
        _fill = Color32(color);
    }
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (!_created || x < 0 || y < 0 || x >= width() || y >= height()) {
        return Color::clear;
    }
    return _fill;
}

RenderTexture* RenderTexture::active() {
    return ActiveRenderTexture();
}

void RenderTexture::setActive(RenderTexture* texture) {
    ActiveRenderTexture() = texture;
}

} // namespace Engine
