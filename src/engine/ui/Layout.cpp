/*
 * Works out the sizes of UI rectangles from their layout elements and rebuilds the layouts that
 * were marked as changed. A mark climbs to the topmost rectangle reachable through parents with an
 * enabled group, and that root waits in a per-world list. RebuildPending takes the waiting roots
 * and runs calculation and control for each, first across, then down. CheckLayoutControllers finds
 * changes nobody marked by comparing a stored signature of each controller's size and children.
 * The list of roots and the table of their ids have to be changed together.
 */
#include "engine/ui/Layout.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLoop.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

namespace {

// A behaviour can be switched off by itself; any other component counts as enabled while its
// object is active in the hierarchy.
bool Enabled(const Component& component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour ? behaviour->isActiveAndEnabled() : component.gameObject().activeInHierarchy();
}

// The highest priority with a value of 0 or more wins, and the larger value among equals. A
// negative value means the element has no say: with priority 2 giving -1 and two elements of
// priority 1 giving 50 and 80, the result is 80. The fallback stands when no element answers.
float LayoutProperty(const RectTransform& rect, float (*property)(const ILayoutElement&), float fallback) {
    int bestPriority = INT_MIN;
    float result = fallback;
    ForEachComponent<Component>(rect.gameObject(), [&](const Component& component) {
        const auto* element = dynamic_cast<const ILayoutElement*>(&component);
        if (!element || !Enabled(component)) {
            return true;
        }
        const int priority = element->layoutPriority();
        if (priority < bestPriority) {
            return true;
        }
        const float value = property(*element);
        if (value < 0.0F) {
            return true;
        }
        if (priority > bestPriority) {
            result = value;
            bestPriority = priority;
        } else if (value > result) {
            result = value;
        }
        return true;
    });
    return result;
}

bool HasEnabledGroup(const GameObject& gameObject) {
    // The callback answers false on an enabled group, and the negation turns that into true.
    return !ForEachComponent<Component>(gameObject, [](const Component& component) {
        return !(dynamic_cast<const ILayoutGroup*>(&component) && Enabled(component));
    });
}

// Works from the leaves up, so an element that derives its size from its children finds theirs
// already calculated. An inactive object is left out with everything below it.
void Calculate(RectTransform& rect, bool horizontal) {
    if (!rect.gameObject().activeInHierarchy()) {
        return;
    }
    for (int i = 0; i < rect.childCount(); ++i) {
        if (RectTransform* child = AsRect(rect.GetChild(i))) {
            Calculate(*child, horizontal);
        }
    }
    ForEachComponent<Component>(rect.gameObject(), [horizontal](Component& component) {
        if (auto* element = dynamic_cast<ILayoutElement*>(&component); element && Enabled(component)) {
            horizontal ? element->CalculateLayoutInputHorizontal() : element->CalculateLayoutInputVertical();
        }
        return true;
    });
}

// Works from the root down, the reverse of Calculate: a controller sizes its children before their
// own controllers share out that size.
void Control(RectTransform& rect, bool horizontal) {
    if (!rect.gameObject().activeInHierarchy()) {
        return;
    }
    // Self controllers first, then the rest.
    for (const bool selfPass : {true, false}) {
        ForEachComponent<Component>(rect.gameObject(), [&](Component& component) {
            auto* controller = dynamic_cast<ILayoutController*>(&component);
            if (controller && Enabled(component) &&
                (dynamic_cast<ILayoutSelfController*>(&component) != nullptr) == selfPass) {
                horizontal ? controller->SetLayoutHorizontal() : controller->SetLayoutVertical();
            }
            return true;
        });
    }
    for (int i = 0; i < rect.childCount(); ++i) {
        if (RectTransform* child = AsRect(rect.GetChild(i))) {
            Control(*child, horizontal);
        }
    }
}

// The ids of the roots marked since the last rebuild took them. A menu's build marks thousands of roots before its
// first frame (a scan of the waiting roots per mark made that quadratic), and frames mark a few: an open-addressed
// table whose entries count only when stamped with the current round, so forgetting them all is a new round, and
// nothing is allocated per mark once the table has grown to the most roots a round held.
class MarkedLayoutRoots {
public:
    // False when the id is already marked.
    bool Insert(InstanceId id) {
        // Growing at half full keeps a free slot in the table, without which the endless probe
        // below might not stop. The table starts with no slots, so the first insert also makes the
        // 64 that the mask needs; the 33rd id of a round doubles them.
        if ((_count + 1) * 2 > _slots.size()) {
            Grow();
        }
        // Works as a mask because the size is a power of two: 64, then doubled each time.
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t i = Slot(id) & mask;; i = (i + 1) & mask) {
            Entry& entry = _slots[i];
            // A stamp from an earlier round counts as free and ends the search. Ids are not
            // removed one by one, so none of this round can lie further along the probe.
            if (entry.Round != _round) {
                entry = {id, _round};
                ++_count;
                return true;
            }
            if (entry.Id == id) {
                return false;
            }
        }
    }
    void Clear() {
        if (_count == 0) {
            return;
        }
        _count = 0;
        // At the wrap, stamps of long ago would read as current.
        if (++_round == 0) {
            std::fill(_slots.begin(), _slots.end(), Entry{});
            _round = 1;
        }
    }

private:
    struct Entry {
        InstanceId Id = 0;
        // 0 belongs to slots that were not used yet, which is why _round starts at 1 and skips 0
        // at the wrap.
        std::uint32_t Round = 0;
    };
    // Multiplying by an odd number keeps the low bits one-to-one, so neighbouring ids fall on
    // different slots.
    static std::size_t Slot(InstanceId id) { return static_cast<std::uint32_t>(id) * 2654435761U; }
    void Grow() {
        std::vector<Entry> old = std::move(_slots);
        _slots.assign(std::max<std::size_t>(old.size() * 2, 64), Entry{});
        // Insert counts the entries again as they move over. Entries of older rounds are left
        // behind, and the doubled table has room for the rest without growing again.
        _count = 0;
        for (const Entry& entry : old) {
            if (entry.Round == _round) {
                Insert(entry.Id);
            }
        }
    }

    std::vector<Entry> _slots;
    std::size_t _count = 0;
    std::uint32_t _round = 1;
};

// The layout roots waiting for a rebuild, in the order they were marked; the list a rebuild took them in, kept
// for the next one with its capacity.
struct PendingRebuilds {
    std::vector<Ref<RectTransform>> Roots;
    std::vector<Ref<RectTransform>> Taken;
    MarkedLayoutRoots Marked;
};

PendingRebuilds& Pending() {
    static PerWorld<PendingRebuilds> pending;
    return pending.Get();
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0F)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0F);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred = axis == 0 ? LayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0F)
                                      : LayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0F);
    // The preferred size does not fall below the minimum: a minimum of 100 with a preferred size
    // of 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0F)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0F);
}

// Widths are set before heights are calculated, so an element whose height depends on its width,
// such as wrapped text, works from the width it was just given.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Calculate(rect, true);
    Control(rect, true);
    Calculate(rect, false);
    Control(rect, false);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    // The climb ends at the first parent without an enabled group. For a label in group B inside
    // group A, with no group above A, the mark goes to A, because a new label size can change B
    // and through it A.
    for (RectTransform* parent = AsRect(rect.parent()); parent && HasEnabledGroup(parent->gameObject());
         parent = AsRect(parent->parent())) {
        root = parent;
    }
    PendingRebuilds& pending = Pending();
    // The id and the list entry are added together: an id marked without an entry would make later
    // marks of that root go unheard.
    if (pending.Marked.Insert(root->GetInstanceID())) {
        pending.Roots.emplace_back(root);
    }
}

bool LayoutRebuilder::HasPendingRebuilds() {
    PendingRebuilds& pending = Pending();
    PruneDestroyed(pending.Roots);
    if (pending.Roots.empty()) {
        // When all waiting roots were destroyed, the pruning empties the list but leaves their ids
        // marked, so they are forgotten here.
        pending.Marked.Clear();
    }
    return !pending.Roots.empty();
}

void LayoutRebuilder::RebuildPending() {
    // A rebuild may size an element that asks for another rebuild (a fitter under a group); a few rounds
    // settle every layout the frame has.
    for (int round = 0; round < 4 && HasPendingRebuilds(); ++round) {
        PendingRebuilds& pending = Pending();
        // The two lists trade places, so that neither is allocated again; roots marked while these rebuild
        // wait for the next round.
        std::vector<Ref<RectTransform>> batch = std::move(pending.Taken);
        batch.swap(pending.Roots);
        // Cleared before the batch runs, not after, so that a root marked again during its own
        // rebuild gets into the next round.
        pending.Marked.Clear();
        for (const Ref<RectTransform>& rect : batch) {
            // Rebuilding one root runs component code that may destroy a later one, so each is
            // looked up at its turn.
            if (RectTransform* r = rect.Get()) {
                ForceRebuildLayoutImmediate(*r);
            }
        }
        batch.clear();
        pending.Taken = std::move(batch);
    }
}

// Controllers.

RectTransform* LayoutControllerBehaviour::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

void LayoutControllerBehaviour::SetDirty() {
    if (RectTransform* rect = rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

void LayoutControllerBehaviour::OnEnable() {
    Detail::EnsureUiLoop();
    // OnDisable does not take the controller off this list; CheckLayoutControllers passes over it
    // while it is disabled.
    AddUnique(Detail::LayoutControllers(), static_cast<Behaviour*>(this));
    // Stored now because SetDirty already covers the present state; the next check should report
    // only what changes after it.
    _signature = LayoutSignature();
    SetDirty();
}

// The layout differs without this controller, so going away is marked like a change.
void LayoutControllerBehaviour::OnDisable() {
    SetDirty();
}

// Covers the controller's own width and height and, in order, each child's id and active flag.
// Resizing it, or adding, removing, reordering or toggling a child, therefore shows as a new
// value; a child's own size does not take part.
std::size_t LayoutControllerBehaviour::LayoutSignature() const {
    std::size_t hash = 1469598103934665603ULL;
    auto mix = [&](std::size_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    if (const RectTransform* rect = rectTransform()) {
        const Rect r = rect->rect();
        mix(std::hash<float>()(r.width));
        mix(std::hash<float>()(r.height));
    }
    for (int i = 0; i < transform().childCount(); ++i) {
        const GameObject& child = transform().GetChild(i)->gameObject();
        mix(static_cast<std::size_t>(child.GetInstanceID()));
        mix(child.activeSelf() ? 1U : 2U);
    }
    return hash;
}

void Detail::CheckLayoutControllers() {
    auto& controllers = Detail::LayoutControllers();
    PruneDestroyed(controllers);
    static PerWorld<std::vector<Ref<Behaviour>>> room;
    ForEachListed(controllers, room.Get(), [](const Ref<Behaviour>& ref) {
        auto* controller = dynamic_cast<LayoutControllerBehaviour*>(ref.Get());
        if (!controller || !controller->isActiveAndEnabled()) {
            return;
        }
        const std::size_t signature = controller->LayoutSignature();
        // The new value is stored before marking, so one change marks once. A rebuild that resizes
        // the controller itself shows up as another change at the next check, until the size
        // settles.
        if (signature != controller->_signature) {
            controller->_signature = signature;
            controller->SetDirty();
        }
    });
}

// LayoutElement.

void LayoutElement::SetDirty() {
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}
void LayoutElement::OnEnable() {
    Detail::EnsureUiLoop();
    SetDirty();
}
void LayoutElement::OnDisable() {
    SetDirty();
}
// Setting the same value marks the layout again; a root that is already waiting is not queued
// twice.
void LayoutElement::setIgnoreLayout(bool value) {
    _ignoreLayout = value;
    SetDirty();
}
void LayoutElement::setMinWidth(float value) {
    _minWidth = value;
    SetDirty();
}
void LayoutElement::setPreferredWidth(float value) {
    _preferredWidth = value;
    SetDirty();
}
void LayoutElement::setFlexibleWidth(float value) {
    _flexibleWidth = value;
    SetDirty();
}
void LayoutElement::setMinHeight(float value) {
    _minHeight = value;
    SetDirty();
}
void LayoutElement::setPreferredHeight(float value) {
    _preferredHeight = value;
    SetDirty();
}
void LayoutElement::setFlexibleHeight(float value) {
    _flexibleHeight = value;
    SetDirty();
}
// Priority alone can change which element LayoutProperty listens to, so it needs a rebuild even
// when no size changed.
void LayoutElement::setLayoutPriority(int value) {
    _layoutPriority = value;
    SetDirty();
}

} // namespace Engine
