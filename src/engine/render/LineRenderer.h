#pragma once

#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

// A line through a list of points, with widths and a colour gradient along it.
class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    // New points are at the origin; negative counts are refused (logged).
    void setPositionCount(int count);
    // Indices outside the list are refused (logged); reading one gives zero.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    const std::vector<Vector3>& positions() const { return _positions; }

    bool useWorldSpace() const { return _useWorldSpace; }
    void setUseWorldSpace(bool value) { _useWorldSpace = value; }
    bool loop() const { return _loop; }
    void setLoop(bool value) { _loop = value; }
    float startWidth() const { return _startWidth; }
    void setStartWidth(float value) { _startWidth = value; }
    float endWidth() const { return _endWidth; }
    void setEndWidth(float value) { _endWidth = value; }
    float widthMultiplier() const { return _widthMultiplier; }
    void setWidthMultiplier(float value) { _widthMultiplier = value; }

    const Gradient& colorGradient() const { return _gradient; }
    void setColorGradient(const Gradient& gradient) { _gradient = gradient; }
    // The gradient's ends; setting one keeps the other and makes the gradient a two-key blend.
    Color startColor() const { return _gradient.Evaluate(0.0F); }
    void setStartColor(const Color& color);
    Color endColor() const { return _gradient.Evaluate(1.0F); }
    void setEndColor(const Color& color);

    // Around the points (in world space), or the position when there are none.
    Bounds bounds() const override;

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 1.0F;
    float _endWidth = 1.0F;
    float _widthMultiplier = 1.0F;
    Gradient _gradient;
};

// A line left behind by a moving object: every frame while emitting, the object's position is added once it
// has moved minVertexDistance from the last point, and points older than `time` seconds (game time) go.
class TrailRenderer : public Renderer {
public:
    float time() const { return _time; }
    void setTime(float seconds) { _time = seconds; }
    float minVertexDistance() const { return _minVertexDistance; }
    void setMinVertexDistance(float value) { _minVertexDistance = value; }
    bool emitting() const { return _emitting; }
    void setEmitting(bool value) { _emitting = value; }
    float startWidth() const { return _startWidth; }
    void setStartWidth(float value) { _startWidth = value; }
    float endWidth() const { return _endWidth; }
    void setEndWidth(float value) { _endWidth = value; }
    const Gradient& colorGradient() const { return _gradient; }
    void setColorGradient(const Gradient& gradient) { _gradient = gradient; }

    int positionCount() const { return static_cast<int>(_points.size()); }
    // Oldest first; zero outside the list.
    Vector3 GetPosition(int index) const;
    void AddPosition(const Vector3& position);
    void Clear() { _points.clear(); }

    Bounds bounds() const override;

protected:
    void OnEnable() override;

private:
    friend struct TrailPass;
    struct Point {
        Vector3 Position;
        double Time = 0;
    };
    void Step(double now);

    float _time = 5.0F;
    float _minVertexDistance = 0.1F;
    bool _emitting = true;
    float _startWidth = 1.0F;
    float _endWidth = 1.0F;
    Gradient _gradient;
    std::vector<Point> _points;
};

} // namespace Engine
