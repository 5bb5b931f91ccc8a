/*
 * Keeps one string for the whole process behind a mutex; Text returns a copy made under the lock,
 * so callers hold no reference to it.
 */
#include "engine/ui/Clipboard.h"

#include <mutex>
#include <utility>

namespace Engine {

namespace {

std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

std::string& Held() {
    static std::string held;
    return held;
}

} // namespace

void Clipboard::SetText(std::string text) {
    const std::lock_guard lock(Guard());
    Held() = std::move(text);
}

std::string Clipboard::Text() {
    const std::lock_guard lock(Guard());
    return Held();
}

} // namespace Engine
