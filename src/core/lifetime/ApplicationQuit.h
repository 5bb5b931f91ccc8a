#pragma once

namespace VT {

// Whether the application has begun to quit. The application shell reports it once, when the platform says
// the application is quitting and before the objects go; from then on singletons are neither created nor
// handed out. Main thread only.
class ApplicationQuit {
public:
    static bool IsQuitting() { return _isQuitting; }
    static void Begin() { _isQuitting = true; }
    // A new run of the application in the same process (each test runs one).
    static void Clear() { _isQuitting = false; }

private:
    static inline bool _isQuitting = false;
};

} // namespace VT
