#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Immediate-mode controls for developer overlays. A pass draws them anew each frame at screen rectangles in
// pixels from the top-left corner; a button answers true in the pass of a frame in which a touch ended over it,
// and one ended touch presses one button only (the first drawn under it). Headless nothing is shown: each pass
// keeps what it drew, for tools and tests to read.
class GUI {
public:
    enum class Kind { Button, Label, Box, ScrollView };
    struct Control {
        Kind kind = Kind::Label;
        // On the screen, a scroll view's offset applied.
        Rect position;
        std::string text;
    };
    struct Style {
        // A width the control keeps whatever its rectangle; 0 for none.
        float fixedWidth = 0.0F;
    };
    struct Skin {
        Style verticalScrollbar;
        Style verticalScrollbarThumb;
    };

    // The controls drawn between these are one pass; a control outside a pass is refused (logged).
    static void BeginPass();
    static void EndPass();
    // What the last finished pass drew, in drawing order.
    static const std::vector<Control>& LastPass();

    static bool Button(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text);
    static void Box(const Rect& position, std::string_view text);
    // Shows the content rectangle `view`, scrolled by `scroll`, within `position`: the controls up to
    // EndScrollView are placed in the content's own coordinates and take touches only inside `position`.
    // Returns the scroll position, kept within the content.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scroll, const Rect& view);
    static void EndScrollView();

    static Skin& skin();
};

} // namespace Engine
