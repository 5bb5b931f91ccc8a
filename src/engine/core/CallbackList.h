#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {
void LogHandlerFailure(const char* what);
}

// The engine's own events (scene changes, load completion): handlers in subscription order, removed by
// the id Add gave. A notification calls the list as it was when the notification began, so handlers may
// add or remove handlers (themselves included) while it runs. An exception escaping a handler is logged
// and the rest still run.
template <class... Args> class CallbackList {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // Empty handlers are ignored (id 0).
    Id Add(Handler handler) {
        if (!handler) {
            return 0;
        }
        auto next = std::make_shared<Entries>(_entries ? *_entries : Entries{});
        Id id = ++_lastId;
        next->push_back({id, std::make_shared<Handler>(std::move(handler))});
        _entries = std::move(next);
        return id;
    }
    bool Remove(Id id) {
        if (!_entries) {
            return false;
        }
        auto next = std::make_shared<Entries>(*_entries);
        for (auto it = next->begin(); it != next->end(); ++it) {
            if (it->first == id) {
                next->erase(it);
                _entries = std::move(next);
                return true;
            }
        }
        return false;
    }
    void Clear() { _entries.reset(); }
    std::size_t Count() const { return _entries ? _entries->size() : 0; }

    void Invoke(const Args&... args) const {
        std::shared_ptr<const Entries> snapshot = _entries;
        if (!snapshot) {
            return;
        }
        for (const auto& entry : *snapshot) {
            try {
                (*entry.second)(args...);
            } catch (const std::exception& e) {
                Detail::LogHandlerFailure(e.what());
            } catch (...) {
                Detail::LogHandlerFailure("unknown exception");
            }
        }
    }

private:
    using Entries = std::vector<std::pair<Id, std::shared_ptr<Handler>>>;
    std::shared_ptr<const Entries> _entries;
    Id _lastId = 0;
};

} // namespace Engine
