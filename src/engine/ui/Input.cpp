/*
 * Turns device reports that arrive between frames into one steady picture per frame. The reporting
 * calls only queue: touches go into one queue per finger, key presses and text into pending
 * buffers. SampleInput then applies at most one report per finger and moves the pending presses
 * and text into the state the getters read. Virtual axes stay outside this cycle: a value written
 * to one is seen by the next read, without waiting for a sample.
 */
#include "engine/ui/Input.h"

#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/time/Time.h"
#include "engine/ui/UiLoop.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace Engine {

namespace {

struct TouchReport {
    enum class Kind { Begin, Move, End, Cancel } kind = Kind::Move;
    Vector2 position;
    float pressure = 1.0F;
    float maximumPressure = 1.0F;
};

struct InputState {
    std::vector<Touch> touches;
    // Reports not sampled yet, by finger. A queue that runs empty stays in the map.
    std::map<int, std::deque<TouchReport>> reports;
    std::vector<int> reportOrder; // fingers in the order they were first reported
    std::set<int> held;
    std::set<int> down;
    std::set<int> up;
    std::vector<int> pendingPresses;
    std::string pendingText;
    std::string inputString;
    bool pressureSupported = false;
    bool multiTouchEnabled = false;
    std::set<std::string, std::less<>> warnedAxes;
};

InputState& State() {
    static PerWorld<InputState> state;
    return state.Get();
}

// The transparent comparator lets a string_view be looked up without building a string. The axes
// are kept apart from InputState, so Input::Reset leaves them registered.
std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>>& Axes() {
    static PerWorld<std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>>> axes;
    return axes.Get();
}

// Lists the finger once in reportOrder however many reports it has waiting; SampleInput relies on
// that to take a single report per finger and frame.
void Report(int fingerId, TouchReport report) {
    Detail::EnsureUiLoop();
    InputState& state = State();
    state.reports[fingerId].push_back(report);
    if (std::find(state.reportOrder.begin(), state.reportOrder.end(), fingerId) == state.reportOrder.end()) {
        state.reportOrder.push_back(fingerId);
    }
}

// The pointer leads into the touches vector and is good only until that vector grows or shrinks.
// SampleInput adds a touch only where this returned null.
Touch* FindTouch(int fingerId) {
    for (Touch& touch : State().touches) {
        if (touch.fingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

} // namespace

namespace Detail {

void SampleInput() {
    InputState& state = State();
    const float dt = Time::unscaledDeltaTime();
    // A finished touch stays readable for one frame and is dropped before new reports are applied,
    // so the same finger id can begin again in this very sample.
    state.touches.erase(
        std::remove_if(state.touches.begin(), state.touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        state.touches.end());
    // A finger without a report this frame stands still, and its deltaTime adds up frame by frame
    // until a Move report sets it back to 0.
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::zero;
        touch.deltaTime += dt;
    }
    std::vector<int> order;
    // The swap leaves the shared list empty, so the loop can list fingers for the next frame while
    // it walks the old order.
    order.swap(state.reportOrder);
    for (int fingerId : order) {
        auto& queue = state.reports[fingerId];
        if (queue.empty()) {
            continue;
        }
        const TouchReport report = queue.front();
        queue.pop_front();
        if (!queue.empty()) {
            // Whatever is left waits its turn: three reports queued at once take three samples to
            // play out.
            state.reportOrder.push_back(fingerId);
        }
        Touch* touch = FindTouch(fingerId);
        switch (report.kind) {
        case TouchReport::Kind::Begin:
            if (touch) {
                Log::Warning("Input: finger " + std::to_string(fingerId) + " began while it was down; moved instead");
                touch->deltaPosition = report.position - touch->position;
                touch->position = report.position;
                touch->phase = TouchPhase::Moved;
                break;
            }
            state.touches.push_back(Touch{fingerId, report.position, Vector2::zero, 0.0F, 1, TouchPhase::Began,
                                          report.pressure, report.maximumPressure});
            break;
        case TouchReport::Kind::Move:
            // A move for a finger that is not down is dropped without a log, as are an end and a
            // cancel below.
            if (!touch) {
                break;
            }
            touch->deltaPosition = report.position - touch->position;
            touch->position = report.position;
            touch->pressure = report.pressure;
            // A report of the same place counts as standing still, not as a move.
            touch->phase = touch->deltaPosition.sqrMagnitude() > 0.0F ? TouchPhase::Moved : TouchPhase::Stationary;
            touch->deltaTime = 0.0F;
            break;
        case TouchReport::Kind::End:
        case TouchReport::Kind::Cancel:
            if (touch) {
                touch->phase = report.kind == TouchReport::Kind::End ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        }
    }

    state.down.clear();
    state.up.clear();
    // A press is held for one frame, so what was held goes up now unless it was pressed again, in
    // which case the loop below takes it back out of `up`. Escape pressed before frames 1 and 2 is
    // down in both and up in frame 3 only.
    for (int key : state.held) {
        state.up.insert(key);
    }
    state.held.clear();
    for (int key : state.pendingPresses) {
        state.down.insert(key);
        state.held.insert(key);
        state.up.erase(key);
    }
    state.pendingPresses.clear();
    state.inputString.swap(state.pendingText);
    // After the swap this holds the previous frame's text, which would otherwise be delivered
    // again.
    state.pendingText.clear();
}

} // namespace Detail

int Input::touchCount() {
    Detail::EnsureUiLoop();
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    Detail::EnsureUiLoop();
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is outside the " +
                   std::to_string(touches.size()) + " touches");
        return {};
    }
    return touches[static_cast<std::size_t>(index)];
}

// Gives the live list, not a copy: the next sample changes it under whoever keeps the reference.
const std::vector<Touch>& Input::touches() {
    Detail::EnsureUiLoop();
    return State().touches;
}

bool Input::touchPressureSupported() {
    return State().pressureSupported;
}

void Input::setTouchPressureSupported(bool supported) {
    State().pressureSupported = supported;
}

bool Input::multiTouchEnabled() {
    return State().multiTouchEnabled;
}

void Input::setMultiTouchEnabled(bool enabled) {
    State().multiTouchEnabled = enabled;
}

bool Input::GetKey(KeyCode key) {
    Detail::EnsureUiLoop();
    return State().held.count(static_cast<int>(key)) > 0;
}

bool Input::GetKeyDown(KeyCode key) {
    Detail::EnsureUiLoop();
    return State().down.count(static_cast<int>(key)) > 0;
}

bool Input::GetKeyUp(KeyCode key) {
    Detail::EnsureUiLoop();
    return State().up.count(static_cast<int>(key)) > 0;
}

const std::string& Input::inputString() {
    Detail::EnsureUiLoop();
    return State().inputString;
}

float Input::GetAxis(std::string_view name) {
    if (auto axis = VirtualAxes::Get(name)) {
        return axis->GetValue();
    }
    auto& warned = State().warnedAxes;
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        Log::Error("Input.GetAxis: no axis named '" + std::string(name) + "' is registered");
    }
    return 0.0F;
}

void Input::BeginTouch(int fingerId, const Vector2& position, float pressure, float maximumPossiblePressure) {
    Report(fingerId, {TouchReport::Kind::Begin, position, pressure, maximumPossiblePressure});
}

void Input::MoveTouch(int fingerId, const Vector2& position, float pressure) {
    Report(fingerId, {TouchReport::Kind::Move, position, pressure, 1.0F});
}

// Carries no position, and the sample reads none for an end: the touch finishes where its last
// report left it.
void Input::EndTouch(int fingerId) {
    Report(fingerId, {TouchReport::Kind::End, {}, 1.0F, 1.0F});
}

void Input::CancelTouch(int fingerId) {
    Report(fingerId, {TouchReport::Kind::Cancel, {}, 1.0F, 1.0F});
}

// Two presses of one key before the same sample merge into one, since the sample gathers them in
// sets.
void Input::PressKey(KeyCode key) {
    Detail::EnsureUiLoop();
    State().pendingPresses.push_back(static_cast<int>(key));
}

void Input::TypeText(std::string_view text) {
    Detail::EnsureUiLoop();
    State().pendingText.append(text);
}

void Input::Reset() {
    // The whole state is replaced below, so a setting that must outlive a reset has to be saved
    // and put back as these two are.
    const bool pressure = State().pressureSupported;
    const bool multiTouch = State().multiTouchEnabled;
    State() = InputState();
    State().pressureSupported = pressure;
    State().multiTouchEnabled = multiTouch;
}

bool VirtualAxes::AxisExists(std::string_view name) {
    return Axes().find(name) != Axes().end();
}

bool VirtualAxes::Register(std::shared_ptr<VirtualAxis> axis) {
    if (!axis) {
        return false;
    }
    // Tested up front because emplace would keep the first axis without a word.
    if (AxisExists(axis->name())) {
        Log::Error("VirtualAxes: an axis named '" + axis->name() + "' is already registered");
        return false;
    }
    // The key is copied out before the pointer is moved into the map, so it does not depend on
    // `axis` afterwards.
    const std::string name = axis->name();
    Axes().emplace(name, std::move(axis));
    return true;
}

// Only the registry's share is given up: code that still holds the axis can go on writing to it,
// but GetAxis no longer finds it. An unknown name does nothing.
void VirtualAxes::Unregister(std::string_view name) {
    auto found = Axes().find(name);
    if (found != Axes().end()) {
        Axes().erase(found);
    }
}

std::shared_ptr<VirtualAxis> VirtualAxes::Get(std::string_view name) {
    auto found = Axes().find(name);
    return found != Axes().end() ? found->second : nullptr;
}

void VirtualAxes::Clear() {
    Axes().clear();
}

} // namespace Engine
