/*
 * Records calls meant for Java and answers the boolean ones from a per-world table. The opposite
 * direction, SendMessage, bypasses that state and goes straight to a scene object found by name.
 */
#include "sdk/native/NativeLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeInfo.h"

#include <map>

namespace Sdk {

namespace {
struct State {
    std::vector<JavaCall> Calls;
    // Keyed by method name alone, so methods of the same name in two classes share an answer. The
    // transparent comparator lets find take a string_view without building a string.
    std::map<std::string, bool, std::less<>> Answers;
};
Engine::PerWorld<State> s_state;
} // namespace

void NativeLibrary::CallStatic(std::string_view className, std::string_view method,
                               std::vector<JavaArgument> arguments) {
    s_state->Calls.push_back({std::string(className), std::string(method), std::move(arguments)});
}

bool NativeLibrary::CallStaticBool(std::string_view className, std::string_view method,
                                   std::vector<JavaArgument> arguments) {
    CallStatic(className, method, std::move(arguments));
    auto found = s_state->Answers.find(method);
    return found != s_state->Answers.end() && found->second;
}

const std::vector<JavaCall>& NativeLibrary::Calls() {
    return s_state->Calls;
}

void NativeLibrary::SetBoolAnswer(std::string_view method, bool answer) {
    s_state->Answers[std::string(method)] = answer;
}

bool NativeLibrary::SendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
    Engine::GameObject* target = Engine::GameObject::Find(objectName);
    if (!target) {
        return false;
    }
    // True means only that the object was found, not that anything handled the method.
    target->SendMessage(method, Engine::Any(std::string(text)));
    return true;
}

void NativeLibrary::Reset() {
    *s_state = State();
}

} // namespace Sdk
