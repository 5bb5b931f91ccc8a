/*
 * Describes an axis-aligned rectangle by one corner and a signed size. The far edges, centre and
 * corners are computed from those four floats on each call, so no derived value can go stale.
 * Contains and Overlaps use the size as it stands, and a rectangle with a negative side contains
 * no point; the allowInverse overloads go through Normalized() first.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// 2D rectangle from (x, y) with width and height; y grows upwards. Contains includes the min edges and
// excludes the max edges. Width and height may be negative ("inverted"); the allowInverse forms accept
// that. Equality is exact.
struct Rect {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;
    // The arguments are not sorted: xmin 5 with xmax 2 gives a width of -3.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr void setPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr void setSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    constexpr Vector2 center() const { return {x + width / 2.0F, y + height / 2.0F}; }
    // Moves the rectangle, keeping its size.
    constexpr void setCenter(const Vector2& c) {
        x = c.x - width / 2.0F;
        y = c.y - height / 2.0F;
    }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Edge setters keep the opposite edge in place.
    constexpr void setXMin(float value) {
        // Read before x changes, since xMax() depends on x. With x 2 and width 3, setXMin(4) keeps
        // the edge at 5 and leaves a width of 1; a value beyond 5 makes the width negative.
        const float oldXMax = xMax();
        x = value;
        width = oldXMax - x;
    }
    constexpr void setYMin(float value) {
        const float oldYMax = yMax();
        y = value;
        height = oldYMax - y;
    }
    constexpr void setXMax(float value) { width = value - x; }
    constexpr void setYMax(float value) { height = value - y; }
    // Resizes, as the max corner stays where it is; setPosition() moves the rectangle instead.
    constexpr void setMin(const Vector2& value) {
        setXMin(value.x);
        setYMin(value.y);
    }
    constexpr void setMax(const Vector2& value) {
        setXMax(value.x);
        setYMax(value.y);
    }

    constexpr bool Contains(const Vector2& point) const {
        // With half-open ranges, a point on the edge shared by two neighbours belongs to one of
        // them only: x = 5 is outside 0 to 5 and inside 5 to 10.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // z is ignored.
    constexpr bool Contains(const Vector3& point) const { return Contains(Vector2{point.x, point.y}); }
    constexpr bool Contains(const Vector3& point, bool allowInverse) const {
        // The excluded edges are those of the normalised rectangle: x 5 with width -3 covers 2 up
        // to but not including 5, so its own x is outside.
        return allowInverse ? Normalized().Contains(point) : Contains(point);
    }
    // Touching edges do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        // A rectangle of zero width or height still overlaps when it lies strictly inside the
        // other.
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        return allowInverse ? Normalized().Overlaps(other.Normalized()) : Overlaps(other);
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;

private:
    // The same area with non-negative width and height.
    constexpr Rect Normalized() const {
        Rect r = *this;
        if (r.width < 0.0F) {
            // The corner must move before the sign flips: x 5, width -3 becomes x 2, width 3.
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0F) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
};

// Defined out here because Rect is still incomplete inside its own body.
inline constexpr Rect Rect::zero{0.0F, 0.0F, 0.0F, 0.0F};

} // namespace Engine
