#pragma once

namespace VT::Shell {

// What shows and hides a window; the windows hand their animation to it.
class IWindowAnimator {
public:
    virtual ~IWindowAnimator() = default;
    virtual void ShowWindow() = 0;
    virtual void ShowWindowImmediately() = 0;
    virtual void HideWindow() = 0;
};

} // namespace VT::Shell
