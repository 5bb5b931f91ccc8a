/*
 * Builds small physics scenes for tests and turns what happens in them into text that can be
 * compared. The fixture holds the clock, runtime and world, while its static helpers create a
 * placed object, then add a collider or a body to it and return references. A recorder component
 * appends the callbacks it receives to a caller's trace, which can then be joined into one string
 * for a single equality check.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

constexpr int WallLayer = 19;

// Poses of an object standing at `at`, each with one part not finite, so that each part is refused by itself.
struct NonFinitePose {
    const char* part;
    Vector3 position;
    Quaternion rotation;
};
inline std::vector<NonFinitePose> NonFinitePoses(const Vector3& at) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN component is enough to spoil a pose; the others stay finite, so a check that looks
    // at x alone would miss both cases.
    return {{"position", {at.x, nan, at.z}, Quaternion::identity}, {"rotation", at, Quaternion(0, nan, 0, 1)}};
}

// A runtime on a manual clock with a physics world; one frame is one fixed step of 0.02 s.
struct PhysicsFixture : ::testing::Test {
    static constexpr double Dt = 0.02;
    // Declared before the runtime and world, so it is destroyed after them and recorders that
    // refer to it never outlive it during teardown.
    std::vector<std::string> trace;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    // Must follow the runtime, whose loop it takes: members are initialised in declaration order.
    PhysicsWorld physics{runtime.Loop()};

    PhysicsFixture() { LayerMask::SetLayerName(WallLayer, "Wall"); }

    // Steps(5) advances five frames, 0.1 s in all.
    void Steps(int count = 1) { runtime.RunFrames(count, Dt); }

    static GameObject& Object(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject& go = GameObject::Create(name);
        go.transform().setPosition(position);
        go.setLayer(layer);
        return go;
    }
    static BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
        BoxCollider* box = Object(name, position, layer).AddComponent<BoxCollider>();
        box->setSize(size);
        return *box;
    }
    static SphereCollider& Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
        SphereCollider* sphere = Object(name, position, layer).AddComponent<SphereCollider>();
        sphere->setRadius(radius);
        return *sphere;
    }
    static Rigidbody& Body(Collider& collider, bool kinematic, bool gravity = true) {
        Rigidbody* body = collider.gameObject().AddComponent<Rigidbody>();
        // Both flags are set before the test gets the body back, so no later step sees the
        // defaults.
        body->setIsKinematic(kinematic);
        body->setUseGravity(gravity);
        return *body;
    }
};

// Writes every physics report it receives as "<label>.<Callback>:<other>" to a trace.
class Recorder : public MonoBehaviour, public ITriggerCallbacks, public ICollisionCallbacks {
public:
    // Keeps a reference to the trace, so several recorders can share one and their reports
    // interleave in call order.
    Recorder(std::vector<std::string>& trace, std::string label) : _trace(trace), _label(std::move(label)) {}

    // When false, stays are left out of both the trace and the collisions list.
    bool recordStays = true;
    std::vector<Collision> collisions; // every contact report, in order

    void OnTriggerEnter(Collider& other) override { Record("OnTriggerEnter", other); }
    void OnTriggerStay(Collider& other) override {
        if (recordStays) {
            Record("OnTriggerStay", other);
        }
    }
    void OnTriggerExit(Collider& other) override { Record("OnTriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Contact("OnCollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override {
        if (recordStays) {
            Contact("OnCollisionStay", c);
        }
    }
    void OnCollisionExit(const Collision& c) override { Contact("OnCollisionExit", c); }

private:
    void Record(const char* call, Collider& other) { _trace.push_back(_label + "." + call + ":" + other.name()); }
    // Needs a collider set in the report, as its name goes into the trace.
    void Contact(const char* call, const Collision& c) {
        Record(call, *c.collider);
        collisions.push_back(c);
    }

    std::vector<std::string>& _trace;
    std::string _label;
};

inline std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        // The separator depends on the text so far: {"a", "b"} gives "a b", and leading empty
        // items add no space.
        text += (text.empty() ? "" : " ") + item;
    }
    return text;
}

} // namespace Engine::Testing
