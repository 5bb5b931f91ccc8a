/*
 * Sends messages by method name and checks which components receive them, through which overload
 * and in what order. Target and ArmouredTarget register their methods with the reflection registry
 * and append each call to a shared list, which the tests compare with the expected calls. The
 * fixture builds a small tree with a disabled behaviour, an inactive branch and an unregistered
 * component, so that one scene covers who receives and who is passed over. Captured log entries
 * show when a message found no receiver or a receiver threw.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {

// Takes "Hit" with no argument or an int, "Heal" with a float only.
class Target : public MonoBehaviour {
    VT_REFLECTABLE(Target);

public:
    // The list is held by reference and shared by all targets of a test, so it shows the order of
    // calls across components.
    Target(std::vector<std::string>& calls, std::string label) : _calls(calls), _label(std::move(label)) {}
    std::function<void()> onHit;

    void Hit() {
        _calls.push_back(_label + ".Hit");
        if (onHit) {
            onHit();
        }
    }
    void Hit(int damage) { _calls.push_back(_label + ".Hit " + std::to_string(damage)); }
    // Cast to int to keep the text short: 3.0F is recorded as "3", where std::to_string of the
    // float would give "3.000000".
    void Heal(float amount) { _calls.push_back(_label + ".Heal " + std::to_string(static_cast<int>(amount))); }
    void Fail() { throw std::runtime_error("no target"); }

private:
    std::vector<std::string>& _calls;
    std::string _label;
};

VT_DESCRIBE(Target) {
    // The cast picks one overload, as the bare address of Hit would be ambiguous. Both are
    // registered under the same name, and the type of the value sent decides between them.
    t.Method<static_cast<void (Target::*)()>(&Target::Hit)>("Hit");
    t.Method<static_cast<void (Target::*)(int)>(&Target::Hit)>("Hit");
    VT_METHOD(Heal);
    VT_METHOD(Fail);
}

// Inherits Hit through the registry's base chain.
class ArmouredTarget : public Target {
    VT_REFLECTABLE(ArmouredTarget);

public:
    using Target::Target;
};

VT_DESCRIBE(ArmouredTarget) {
    // Registers no method of its own; without this link to Target, a message would find nothing on
    // it.
    VT_BASE(Target);
}

namespace {

// Unit ─┬─ Shield (disabled behaviour)
//       └─ Cape (inactive) ── Clasp
struct MessageTest : CoreFixture {
    // Members are initialised in the order declared, and that order matters: calls and unit must
    // exist before body and armour are created from them, and body is added before armour, which
    // makes it the first receiver.
    std::vector<std::string> calls;
    GameObject& unit = GameObject::Create("Unit");
    GameObject& shield = GameObject::Create("Shield");
    GameObject& cape = GameObject::Create("Cape");
    GameObject& clasp = GameObject::Create("Clasp");
    Target& body = *unit.AddComponent<Target>(calls, "body");
    ArmouredTarget& armour = *unit.AddComponent<ArmouredTarget>(calls, "armour");

    MessageTest() {
        unit.AddComponent<Tracer>(trace, "plain"); // unregistered: never a receiver
        shield.transform().SetParent(&unit.transform());
        shield.AddComponent<Target>(calls, "shield")->setEnabled(false);
        cape.transform().SetParent(&unit.transform());
        clasp.transform().SetParent(&cape.transform());
        clasp.AddComponent<Target>(calls, "clasp");
        // Clasp itself is never switched off; it is inactive because its parent Cape is.
        cape.SetActive(false);
    }
};

TEST_F(MessageTest, SendMessageCallsTheOverloadThatTakesTheValueOnEveryComponentOfTheObject) {
    struct Case {
        const char* name;
        // Wrapped in a function so that the send happens in the loop, after the list is cleared
        // and a new log capture is in place.
        std::function<void()> send;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no value", [&] { unit.SendMessage("Hit"); }, {"body.Hit", "armour.Hit"}},
        {"int", [&] { unit.SendMessage("Hit", 5); }, {"body.Hit 5", "armour.Hit 5"}},
        // No overload takes a float: the one without parameter.
        {"float to Hit", [&] { unit.SendMessage("Hit", 2.5F); }, {"body.Hit", "armour.Hit"}},
        {"float to Heal", [&] { unit.SendMessage("Heal", 3.0F); }, {"body.Heal 3", "armour.Heal 3"}},
        // Types match exactly: an int does not reach a float parameter.
        {"int to Heal", [&] { unit.SendMessage("Heal", 3, SendMessageOptions::DontRequireReceiver); }, {}},
        {"from a component", [&] { armour.SendMessage("Hit", 1); }, {"body.Hit 1", "armour.Hit 1"}},
        // Disabled behaviours receive; inactive objects do not.
        {"broadcast", [&] { unit.BroadcastMessage("Hit"); }, {"body.Hit", "armour.Hit", "shield.Hit"}},
        {"broadcast value", [&] { body.BroadcastMessage("Hit", 9); }, {"body.Hit 9", "armour.Hit 9", "shield.Hit 9"}},
        {"to an inactive object", [&] { clasp.SendMessage("Hit", SendMessageOptions::DontRequireReceiver); }, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        LogCapture capture;
        c.send();
        EXPECT_EQ(calls, c.calls) << c.name;
        // Holds for the two cases without calls as well, because they pass DontRequireReceiver.
        EXPECT_EQ(capture.Count(LogLevel::Error), 0U) << c.name;
    }
}

TEST_F(MessageTest, AMessageWithoutReceiverIsAnErrorUnlessToldOtherwise) {
    LogCapture capture;
    unit.SendMessage("Vanish");
    shield.SendMessage("Heal");                 // only a float overload: no receiver without a value
    cape.BroadcastMessage("Hit");               // inactive
    // On an active object a string would fall back to the Hit without parameter, as the float does
    // above, so it is the inactive parent that leaves this one without a receiver.
    clasp.SendMessage("Hit", std::string("x")); // inactive
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SendMessage Vanish has no receiver on 'Unit'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SendMessage Heal has no receiver on 'Shield'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "BroadcastMessage Hit has no receiver on 'Cape'"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 4U);

    unit.SendMessage("Vanish", SendMessageOptions::DontRequireReceiver);
    unit.BroadcastMessage("Vanish", 1, SendMessageOptions::DontRequireReceiver);
    // Still the four from above: the option silences both kinds of send, with and without a value.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4U);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageTest, ReceiversThatFailOrDestroyOthersDoNotStopTheMessage) {
    LogCapture capture;
    unit.SendMessage("Fail");
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Target.Fail of 'Unit' failed: no target"));
    EXPECT_EQ(capture.Count(LogLevel::Exception), 2U); // both receivers were called
    EXPECT_EQ(capture.Count(LogLevel::Error), 0U);

    // The first receiver destroys the second at once and deactivates a child: neither is called.
    body.onHit = [&] {
        Object::DestroyImmediate(&armour);
        shield.SetActive(false);
    };
    // Body, armour and shield could all take Hit when this starts. Whether a receiver still exists
    // and is active is settled when its turn comes, so the list ends after body.
    unit.BroadcastMessage("Hit");
    EXPECT_EQ(calls, (std::vector<std::string>{"body.Hit"}));
}

TEST_F(MessageTest, AMessageSentByAReceiverReachesItsOwnReceiversAndTheFirstGoesOnToTheRest) {
    body.onHit = [&] {
        body.onHit = nullptr;
        unit.SendMessage("Heal", Any(5.0F));
    };
    unit.SendMessage("Hit");
    // The inner message is delivered in full between the two receivers of the outer one, and
    // armour still gets its Hit afterwards.
    EXPECT_EQ(calls, (std::vector<std::string>{"body.Hit", "body.Heal 5", "armour.Heal 5", "armour.Hit"}));
    // The next message has receivers of its own, none left over from the last.
    GameObject& other = GameObject::Create("Other");
    other.AddComponent<Target>(calls, "other");
    calls.clear();
    // The overload is chosen by what the Any holds, here an int, so Hit(int) is called.
    other.SendMessage("Hit", Any(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"other.Hit 2"}));
}

} // namespace
} // namespace Engine::Testing
