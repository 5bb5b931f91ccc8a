/*
 * Records immediate-mode controls in a per-world list and answers button presses from the touches
 * that ended this frame. BeginPass empties the working list and collects those touches, the
 * control calls append to it in screen coordinates, and EndPass moves it to where LastPass reads
 * it. Open scroll views form a stack: the innermost places the controls, while the whole stack
 * decides whether a touch counts.
 */
#include "engine/ui/ImmediateGui.h"

#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Input.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace Engine {

namespace {

struct ScrollArea {
    Rect position;
    Vector2 offset; // content point = screen point - offset
};

struct GuiState {
    bool inPass = false;
    std::vector<GUI::Control> drawing;
    std::vector<GUI::Control> last;
    std::vector<ScrollArea> scrolls;
    // The touches that ended this frame and have not pressed a button yet, in GUI coordinates.
    std::vector<Vector2> endedTouches;
    GUI::Skin skin;
};

PerWorld<GuiState> GuiPass;

bool Drawing(const char* control) {
    if (!GuiPass->inPass) {
        Log::Error(std::string("GUI.") + control + " outside a GUI pass is ignored");
        return false;
    }
    return true;
}

// The rectangle on the screen, for a rectangle in the innermost scroll view's content.
Rect OnScreen(const Rect& position) {
    if (GuiPass->scrolls.empty()) {
        return position;
    }
    const Vector2 offset = GuiPass->scrolls.back().offset;
    return {position.x + offset.x, position.y + offset.y, position.width, position.height};
}

// Inside every open scroll view's visible rectangle.
bool Visible(const Vector2& point) {
    // A nested view can stick out of the one around it, so the point is tested against each open
    // view and not just the innermost. With none open the answer is true.
    return std::all_of(GuiPass->scrolls.begin(), GuiPass->scrolls.end(),
                       [&point](const ScrollArea& area) { return area.position.Contains(point); });
}

void Record(GUI::Kind kind, const Rect& position, std::string_view text) {
    GuiPass->drawing.push_back({kind, OnScreen(position), std::string(text)});
}

} // namespace

void GUI::BeginPass() {
    GuiState& state = *GuiPass;
    state.inPass = true;
    state.drawing.clear();
    state.scrolls.clear();
    state.endedTouches.clear();
    const float height = static_cast<float>(Screen::height());
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Ended) {
            // Touches measure y from the bottom edge and GUI rectangles from the top: on a screen
            // 1000 high, a touch at y 900 becomes GUI y 100.
            state.endedTouches.push_back({touch.position.x, height - touch.position.y});
        }
    }
}

void GUI::EndPass() {
    GuiState& state = *GuiPass;
    if (!state.scrolls.empty()) {
        Log::Error("GUI: a scroll view was left open at the end of the pass");
    }
    state.inPass = false;
    state.scrolls.clear();
    state.last = std::move(state.drawing);
    // A moved-from vector is valid but not guaranteed to be empty.
    state.drawing.clear();
}

const std::vector<GUI::Control>& GUI::LastPass() {
    return GuiPass->last;
}

bool GUI::Button(const Rect& position, std::string_view text) {
    if (!Drawing("Button")) {
        return false;
    }
    Record(Kind::Button, position, text);
    const Rect shown = OnScreen(position);
    std::vector<Vector2>& touches = GuiPass->endedTouches;
    const auto pressed = std::find_if(touches.begin(), touches.end(),
                                      [&shown](const Vector2& point) { return shown.Contains(point) && Visible(point); });
    if (pressed == touches.end()) {
        return false;
    }
    touches.erase(pressed);
    return true;
}

void GUI::Label(const Rect& position, std::string_view text) {
    if (Drawing("Label")) {
        Record(Kind::Label, position, text);
    }
}

void GUI::Box(const Rect& position, std::string_view text) {
    if (Drawing("Box")) {
        Record(Kind::Box, position, text);
    }
}

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scroll, const Rect& view) {
    if (!Drawing("BeginScrollView")) {
        return scroll;
    }
    Record(Kind::ScrollView, position, {});
    // Taken before the push below, so that the enclosing view's offset places this view's own
    // rectangle.
    const Rect shown = OnScreen(position);
    // std::clamp needs its low bound not above its high one, hence the inner max: content smaller
    // than the window pins the scroll to 0. Content 500 wide in a window 200 wide scrolls from 0
    // to 300.
    scroll.x = std::clamp(scroll.x, 0.0F, std::max(0.0F, view.width - position.width));
    scroll.y = std::clamp(scroll.y, 0.0F, std::max(0.0F, view.height - position.height));
    // With shown.x 100, view.x 0 and scroll.x 30 the offset is 70, so content x 30 lands on the
    // window's left edge at 100. The outer offset is already part of `shown`, which is why
    // OnScreen reads the top entry alone.
    GuiPass->scrolls.push_back({shown, {shown.x - view.x - scroll.x, shown.y - view.y - scroll.y}});
    return scroll;
}

void GUI::EndScrollView() {
    if (!Drawing("EndScrollView")) {
        return;
    }
    if (GuiPass->scrolls.empty()) {
        Log::Error("GUI.EndScrollView without an open scroll view is ignored");
        return;
    }
    GuiPass->scrolls.pop_back();
}

GUI::Skin& GUI::skin() {
    return GuiPass->skin;
}

} // namespace Engine
