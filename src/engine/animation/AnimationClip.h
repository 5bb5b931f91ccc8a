#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/reflect/TypeInfo.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

// A call by name at a time of a clip, sent to the components of the animator's object as SendMessage
// sends it: to the receiver's overload taking the event itself, else its float, int or string parameter
// (in that order), else the one without parameter. An event no component takes is logged as an error.
struct AnimationEvent {
    float time = 0.0F; // seconds into the clip
    std::string functionName;
    float floatParameter = 0.0F;
    int intParameter = 0;
    std::string stringParameter;
};

// What an animator state plays: curves that drive float members of components over the clip's time, and
// events at set times. A curve names the object by its path below the animator's object ("" for that object
// itself, "Body/Staff" for a grandchild, see Transform::Find), the component by type (the first of that type
// on the object) and the member by the name the reflection registry gives it (a field or a property with a
// setter, of type float). The clip lasts until its last key or event.
class AnimationClip {
public:
    struct CurveBinding {
        std::string path;
        const std::type_info* type;
        Detail::ComponentMatcher matcher;
        std::string propertyName;
        AnimationCurve curve;
    };

    explicit AnimationClip(std::string name = {}) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    float length() const { return _length; }

    template <class T> void SetCurve(std::string relativePath, std::string propertyName, AnimationCurve curve) {
        static_assert(std::is_base_of_v<Component, T>, "curves drive components");
        AddCurve({std::move(relativePath), &typeid(T), &Detail::IsComponentOf<T>, std::move(propertyName),
                  std::move(curve)});
    }
    // Events are kept in time order (equal times in the order added). A negative or non-finite time is
    // refused (logged).
    void AddEvent(AnimationEvent event);

    const std::vector<CurveBinding>& curves() const { return _curves; }
    const std::vector<AnimationEvent>& events() const { return _events; }
    // What events()[index] is sent with: the event, then its float, int and string parameters. Made once, as the
    // event is added, so that firing it copies nothing.
    std::span<const Any> eventArguments(std::size_t index) const { return _eventArguments[index]; }

private:
    void AddCurve(CurveBinding binding);

    std::string _name;
    float _length = 0.0F;
    std::vector<CurveBinding> _curves;
    std::vector<AnimationEvent> _events;
    std::vector<std::array<Any, 4>> _eventArguments; // in the order of _events
};

} // namespace Engine
