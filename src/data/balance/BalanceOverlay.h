#pragma once

// Lays records of a backend document over built-in records with the reflection merge, all or nothing.
//
// Each step merges a document record into a built-in record in place (MergeUtility), so every holder of the
// built-in record sees the new values. Two rules come on top of the merge:
// - What the document does not carry is kept: a member the document's JSON leaves out, or one that has no JSON
//   form at all (a private field without a JSON name), keeps the built-in value instead of taking the
//   document record's constructor default. Nested records and records in lists matched by GUID are treated
//   the same way, member by member. Without the document's JSON only the members without a JSON form count
//   as not carried.
// - Apply first runs every step on deep copies of the built-in records; only when all of them succeed are the
//   built-in records merged and the commit actions run. A failing step leaves every record as it was.

#include "engine/json/Json.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {

struct [[nodiscard]] OverlayResult {
    bool Applied = true;
    std::string Error;
    explicit operator bool() const { return Applied; }
};

class BalanceOverlay {
public:
    // `carried` is the document's JSON object of `source` (kept by the caller until Apply returns), or null
    // when the document's JSON is not known.
    template <class T>
    void Add(const std::shared_ptr<T>& target, const std::shared_ptr<T>& source, const Engine::JsonNode* carried) {
        if (target && source) {
            AddStep(Engine::ObjectRef::Of(*target), target, Engine::ObjectRef::Of(*source), source, carried);
        }
    }
    void AddStep(Engine::ObjectRef target, std::shared_ptr<const void> keepTarget, Engine::ObjectRef source,
                 std::shared_ptr<const void> keepSource, const Engine::JsonNode* carried);
    // Runs, in the order given, after every step was merged.
    void Then(std::function<void()> commit) { _commits.push_back(std::move(commit)); }

    std::size_t StepCount() const { return _steps.size(); }
    OverlayResult Apply();

    // The value the JSON object carries for the member under the names the JSON reader matches (its JSON name,
    // its former names, then its JSON name ignoring case); null when it carries none or the member has no
    // JSON form.
    static const Engine::JsonNode* CarriedValue(const Engine::JsonNode& object, const Engine::MemberInfo& member);

private:
    struct Step {
        Engine::ObjectRef Target;
        std::shared_ptr<const void> KeepTarget;
        Engine::ObjectRef Source;
        std::shared_ptr<const void> KeepSource;
        const Engine::JsonNode* Carried = nullptr;
    };

    std::vector<Step> _steps;
    std::vector<std::function<void()>> _commits;
};

} // namespace VT
