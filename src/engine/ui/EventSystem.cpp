/*
 * Turns touches into interface events. ProcessEventSystems first brings the canvases up to date
 * and then lets the current EventSystem process its input: the selected object is updated, and
 * every tracked touch is raycast, then run through press or release, hover and drag. Enabled
 * raycasters and event systems list themselves in per-world registries, which RaycastAll and
 * EventSystem::current read. Each finger has its own PointerEventData, kept from one frame to the
 * next, and the press, hover and drag steps communicate through it, so their order matters.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiLoop.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

namespace Engine {

namespace {
std::vector<Ref<BaseRaycaster>>& Raycasters() {
    static PerWorld<std::vector<Ref<BaseRaycaster>>> list;
    return list.Get();
}
std::vector<Ref<EventSystem>>& EventSystems() {
    static PerWorld<std::vector<Ref<EventSystem>>> list;
    return list.Get();
}
bool SameObject(const Ref<GameObject>& a, const GameObject* b) {
    return a.Get() == b;
}
// Keeps equal elements in their order; each element moves past the greater ones before it.
template <class T, class Less> void InsertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) {
            items[j] = std::move(items[j - 1]);
        }
        items[j] = std::move(item);
    }
}
} // namespace

namespace Detail {

// An inactive object gives no receivers at all. On an active one, disabled behaviours are left
// out, while components that are not behaviours have no enabled state and stay in.
std::vector<Component*> EventComponents(const GameObject& gameObject) {
    std::vector<Component*> result;
    if (!gameObject.activeInHierarchy()) {
        return result;
    }
    for (Component* component : gameObject.GetComponents<Component>()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->isActiveAndEnabled()) {
            continue;
        }
        result.push_back(component);
    }
    return result;
}

void ProcessEventSystems() {
    // Raycasts test the rects, so placement and layout must be current before any touch is
    // processed.
    Canvas::ForceUpdateCanvases();
    if (EventSystem* system = EventSystem::current()) {
        system->Process();
    }
}

} // namespace Detail

GameObject* ExecuteEvents::Parent(const GameObject& gameObject) {
    Transform* parent = gameObject.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// Whatever the call throws is logged and goes no further, so the caller carries on as if the
// handler had returned.
void ExecuteEvents::Guard(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Event handler failed: ") + e.what());
    } catch (...) {
        Log::Error("Event handler failed: unknown exception");
    }
}

// Null both when the press hit nothing and when it hit an overlay canvas, whose raycaster has no
// event camera.
Camera* PointerEventData::pressEventCamera() const {
    const BaseRaycaster* module = pointerPressRaycast.module.Get();
    return module ? module->eventCamera() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
    const BaseRaycaster* module = pointerCurrentRaycast.module.Get();
    return module ? module->eventCamera() : nullptr;
}

void BaseRaycaster::OnEnable() {
    Detail::EnsureUiLoop();
    AddUnique(Raycasters(), this);
}

void BaseRaycaster::OnDisable() {
    auto& list = Raycasters();
    list.erase(std::remove(list.begin(), list.end(), Ref<BaseRaycaster>(this)), list.end());
}

// Searches from the back, so of several enabled systems the one enabled last is current. Destroyed
// entries are pruned first because the loop dereferences each ref without a check.
EventSystem* EventSystem::current() {
    auto& systems = EventSystems();
    PruneDestroyed(systems);
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if ((*it)->isActiveAndEnabled()) {
            return it->Get();
        }
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    Detail::EnsureUiLoop();
    auto& systems = EventSystems();
    // Removing before appending moves a system that is already listed to the back, where current()
    // looks first.
    systems.erase(std::remove(systems.begin(), systems.end(), Ref<EventSystem>(this)), systems.end());
    systems.emplace_back(this);
}

void EventSystem::OnDisable() {
    auto& systems = EventSystems();
    systems.erase(std::remove(systems.begin(), systems.end(), Ref<EventSystem>(this)), systems.end());
}

// Handlers may not change the selection while it is changing: a nested call from OnDeselect or
// OnSelect is logged and refused. Selecting the object that is already selected raises no events.
void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (_selecting) {
        Log::Error("EventSystem.SetSelectedGameObject: already selecting " +
                   std::string(selected ? selected->name() : std::string("nothing")));
        return;
    }
    if (SameObject(_selected, selected)) {
        return;
    }
    _selecting = true;
    BaseEventData data;
    ExecuteEvents::Execute<IDeselectHandler>(_selected.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Assigned between the two events, so OnDeselect still sees the old selection and OnSelect the
    // new one.
    _selected = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    _selecting = false;
}

// Replaces the contents of results with the hits of all enabled raycasters, topmost first, so the
// front element is what the pointer is over.
void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    auto& raycasters = Raycasters();
    PruneDestroyed(raycasters);
    static PerWorld<std::vector<Ref<BaseRaycaster>>> room;
    ForEachListed(raycasters, room.Get(), [&](const Ref<BaseRaycaster>& raycaster) {
        if (raycaster && raycaster->isActiveAndEnabled()) {
            raycaster->Raycast(eventData, results);
        }
    });
    // Stable, in place: a sort with a buffer would allocate at each raycast, and the hits under a point are few.
    InsertionSort(results, [](const RaycastResult& a, const RaycastResult& b) {
        const BaseRaycaster* ma = a.module.Get();
        const BaseRaycaster* mb = b.module.Get();
        // Hits from different raycasters are compared by canvas first: an overlay with order 0
        // goes before a camera canvas with order 10. Hits of one raycaster skip this, as their
        // canvas is the same.
        if (ma != mb && ma && mb) {
            if (ma->isOverlay() != mb->isOverlay()) {
                return ma->isOverlay();
            }
            if (ma->sortOrderPriority() != mb->sortOrderPriority()) {
                return ma->sortOrderPriority() > mb->sortOrderPriority();
            }
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        // A higher depth was drawn later and so lies on top; distance matters only between hits
        // equal in order and depth.
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return a.index < b.index;
    });
}

// Answers from the raycast of the last Process call. A finger that has lifted is no longer tracked
// and gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, pointer] : _pointers) {
        if (id == pointerId) {
            return pointer.data.pointerCurrentRaycast.isValid();
        }
    }
    return false;
}

// The result points into _pointers, whose entries Process adds and erases, so it should not be
// kept across frames.
const PointerEventData* EventSystem::LastPointerEventData(int pointerId) const {
    for (const auto& [id, pointer] : _pointers) {
        if (id == pointerId) {
            return &pointer.data;
        }
    }
    return nullptr;
}

// An EventSystem on the module's own object takes precedence over the current one.
const PointerEventData* StandaloneInputModule::GetLastPointerEventData(int pointerId) const {
    const EventSystem* events = GetComponent<EventSystem>();
    if (!events) {
        events = EventSystem::current();
    }
    return events ? events->LastPointerEventData(pointerId) : nullptr;
}

void EventSystem::Process() {
    // Runs before the touches, so the update goes to the object selected before this frame's
    // presses change anything.
    if (GameObject* selected = _selected.Get()) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(selected,
                                                       [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        auto found = std::find_if(_pointers.begin(), _pointers.end(),
                                  [&](const auto& entry) { return entry.first == touch.fingerId; });
        if (found == _pointers.end()) {
            // A finger first seen as it lifts has no press to release, so no pointer is made for
            // it.
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                continue;
            }
            _pointers.push_back({touch.fingerId, Pointer{}});
            found = std::prev(_pointers.end());
        }
        ProcessTouch(found->second, touch);
    }
    // Runs after the touches are processed, so a lifted finger has had its release events before
    // its entry goes. Touches no longer reported are dropped as well.
    _pointers.erase(std::remove_if(_pointers.begin(), _pointers.end(),
                                   [&](const auto& entry) {
                                       return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
                                           return t.fingerId == entry.first && t.phase != TouchPhase::Ended &&
                                                  t.phase != TouchPhase::Canceled;
                                       });
                                   }),
                    _pointers.end());
}

void EventSystem::ProcessTouch(Pointer& pointer, const Touch& touch) {
    PointerEventData& data = pointer.data;
    const bool pressed = touch.phase == TouchPhase::Began;
    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    data.Reset();
    data.pointerId = touch.fingerId;
    data.button = PointerButton::Left;
    // Must be computed before position is overwritten: moving from (100, 200) to (110, 195) gives
    // (10, -5). A new touch has no earlier position to measure from, so it starts at zero.
    data.delta = pressed ? Vector2::zero : touch.position - data.position;
    data.position = touch.position;
    data.pressure = touch.pressure;
    std::vector<RaycastResult> results;
    // The raycast is repeated on release too, because a click depends on what lies under the
    // finger when it lifts.
    RaycastAll(data, results);
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    pointer.active = true;

    ProcessPress(data, pressed, released);
    // On release ProcessPress has already ended the hover and the drag; running these would enter
    // the object again.
    if (!released) {
        ProcessMove(data);
        ProcessDrag(data);
    }
}

// Clears the selection when the press lands outside it. Pressing a child of the selected object
// keeps it, since the child's nearest select handler is still that object. Nothing new is selected
// here.
void EventSystem::DeselectIfChanged(GameObject* currentOver) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver);
    if (selectHandler != _selected.Get()) {
        SetSelectedGameObject(nullptr);
    }
}

// Handles both ends of a touch. A press records where it began and which objects take the press
// and the drag; a release sends up, then click, then end drag, and clears those records for the
// next touch.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* currentOver = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero;
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Has to come before the down event; otherwise it could clear a selection that a handler
        // makes in OnPointerDown.
        DeselectIfChanged(currentOver);
        if (!SameObject(data.pointerEnter, currentOver)) {
            HandleEnterExit(data, currentOver);
            data.pointerEnter = currentOver;
        }
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOver, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // When nothing handles the down event, the nearest click handler takes the press, so an
        // object that handles clicks alone can still be clicked.
        if (!newPressed) {
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
        }
        const float now = Time::unscaledTime();
        if (newPressed && SameObject(data.lastPress, newPressed)) {
            data.clickCount = now - data.clickTime < 0.3F ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.lastPress = newPressed;
        data.pointerPress = newPressed;
        data.rawPointerPress = currentOver;
        data.clickTime = now;
        // Looked up apart from the press target: a finger on a button inside a draggable list
        // presses the button while the list is ready to drag.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOver);
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
        // A click needs the finger to lift over the same handler it pressed, with no drag having
        // taken the press away in between.
        if (data.pointerPress && SameObject(data.pointerPress, clickHandler) && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress.Get(),
                                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        // Checking dragging pairs the end event with an earlier begin; a press that stayed below
        // the threshold gets neither.
        if (data.pointerDrag && data.dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                                    [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
        data.dragging = false;
        data.pointerDrag = nullptr;
        // A lifted finger leaves whatever it was over.
        HandleEnterExit(data, nullptr);
        data.pointerEnter = nullptr;
    }
}

// Runs for a finger at rest as well, since the interface can move or change beneath it.
void EventSystem::ProcessMove(PointerEventData& data) {
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) {
        return;
    }
    if (!data.dragging) {
        const float threshold = static_cast<float>(_pixelDragThreshold);
        // Compares squares, which saves a square root. With a threshold of 10, a move of (6, 8)
        // from the press gives 36 + 64 = 100 and starts the drag.
        if (!data.useDragThreshold || (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(),
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // Set after the event, so OnBeginDrag still sees dragging as false. The first OnDrag
            // follows in the same call.
            data.dragging = true;
        }
    }
    if (data.dragging) {
        // Once another object drags, the pressed one is released and loses its click, so scrolling
        // a list does not click the button under the finger. An object that is both pressed and
        // dragged keeps its press and can still be clicked.
        if (data.pointerPress.Get() != data.pointerDrag.Get()) {
            ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Moves the hover from the old object to newEnter, sending events just to the objects whose state
// changes. data.hovered lists those that were entered and not yet exited, and a null newEnter
// exits them all.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Iterates over a copy so that a handler touching data.hovered cannot disturb the loop.
        const std::vector<Ref<GameObject>> hovered = data.hovered;
        for (const Ref<GameObject>& object : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(object.Get(),
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (SameObject(data.pointerEnter, newEnter) && newEnter) {
        return;
    }
    // Exit up to the common ancestor, enter down from it.
    auto ancestors = [](GameObject* object) {
        std::vector<GameObject*> chain;
        for (GameObject* current = object; current;) {
            chain.push_back(current);
            Transform* parent = current->transform().parent();
            current = parent ? &parent->gameObject() : nullptr;
        }
        return chain;
    };
    const std::vector<GameObject*> newChain = ancestors(newEnter);
    GameObject* common = nullptr;
    // Moving from A to B under one panel exits A, finds the panel in both chains and stops, so the
    // panel gets neither exit nor enter.
    if (GameObject* old = data.pointerEnter.Get()) {
        for (GameObject* candidate : ancestors(old)) {
            if (std::find(newChain.begin(), newChain.end(), candidate) != newChain.end()) {
                common = candidate;
                break;
            }
            ExecuteEvents::Execute<IPointerExitHandler>(candidate,
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), Ref<GameObject>(candidate)),
                               data.hovered.end());
        }
    }
    data.pointerEnter = newEnter;
    // The chain runs upward from newEnter, so enter events go to the innermost object first.
    // Without a common ancestor they reach the root.
    for (GameObject* candidate : newChain) {
        if (candidate == common) {
            break;
        }
        ExecuteEvents::Execute<IPointerEnterHandler>(candidate,
                                                     [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.emplace_back(candidate);
    }
}

} // namespace Engine
