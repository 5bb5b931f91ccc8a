#include "engine/ui/Layout.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLoop.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <unordered_set>

namespace Engine {

namespace {

bool Enabled(const Component& component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour ? behaviour->isActiveAndEnabled() : component.gameObject().activeInHierarchy();
}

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
    return !ForEachComponent<Component>(gameObject, [](const Component& component) {
        return !(dynamic_cast<const ILayoutGroup*>(&component) && Enabled(component));
    });
}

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

// The layout roots waiting for a rebuild, in the order they were marked, and the ids of those marked since the
// last rebuild took them: a menu's build marks thousands of roots before its first frame, and a scan of the list
// per mark made that quadratic.
struct PendingRebuilds {
    std::vector<Ref<RectTransform>> Roots;
    std::unordered_set<InstanceId> Marked;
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
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0F)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0F);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Calculate(rect, true);
    Control(rect, true);
    Calculate(rect, false);
    Control(rect, false);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    for (RectTransform* parent = AsRect(rect.parent()); parent && HasEnabledGroup(parent->gameObject());
         parent = AsRect(parent->parent())) {
        root = parent;
    }
    PendingRebuilds& pending = Pending();
    if (pending.Marked.insert(root->GetInstanceID()).second) {
        pending.Roots.emplace_back(root);
    }
}

bool LayoutRebuilder::HasPendingRebuilds() {
    PendingRebuilds& pending = Pending();
    PruneDestroyed(pending.Roots);
    if (pending.Roots.empty()) {
        pending.Marked.clear();
    }
    return !pending.Roots.empty();
}

void LayoutRebuilder::RebuildPending() {
    // A rebuild may size an element that asks for another rebuild (a fitter under a group); a few rounds
    // settle every layout the frame has.
    for (int round = 0; round < 4 && HasPendingRebuilds(); ++round) {
        std::vector<Ref<RectTransform>> batch;
        batch.swap(Pending().Roots);
        Pending().Marked.clear();
        for (const Ref<RectTransform>& rect : batch) {
            if (RectTransform* r = rect.Get()) {
                ForceRebuildLayoutImmediate(*r);
            }
        }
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
    AddUnique(Detail::LayoutControllers(), static_cast<Behaviour*>(this));
    _signature = LayoutSignature();
    SetDirty();
}

void LayoutControllerBehaviour::OnDisable() {
    SetDirty();
}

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
    const std::vector<Ref<Behaviour>> snapshot = controllers;
    for (const Ref<Behaviour>& ref : snapshot) {
        auto* controller = dynamic_cast<LayoutControllerBehaviour*>(ref.Get());
        if (!controller || !controller->isActiveAndEnabled()) {
            continue;
        }
        const std::size_t signature = controller->LayoutSignature();
        if (signature != controller->_signature) {
            controller->_signature = signature;
            controller->SetDirty();
        }
    }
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
void LayoutElement::setLayoutPriority(int value) {
    _layoutPriority = value;
    SetDirty();
}

} // namespace Engine
