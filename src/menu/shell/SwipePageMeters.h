#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Component;
}

namespace VT::Shell {

// A page of a swipe menu: its place among the pages and whether it is the one open now.
class ISwipeMenuPage {
public:
    virtual ~ISwipeMenuPage() = default;
    virtual int Index() const = 0;
    virtual bool Opened() const = 0;
    // Raised with true when the page opens and with false when it closes.
    virtual Engine::Event<void(bool)>& OnPageOpened() = 0;
};

// The page component of an object, kept by handle so that a page destroyed first is not touched.
class SwipePageLink {
public:
    ISwipeMenuPage* Get() const { return _component.Get() ? _page : nullptr; }
    // Takes the object's page; false when it has none.
    bool Take(const Engine::GameObject& object);

private:
    Engine::Ref<Engine::Component> _component;
    ISwipeMenuPage* _page = nullptr;
};

// How long the page of its object stayed open on its last visit (0 while it is open). It starts measuring
// once the main menu has loaded, so the load itself is not counted.
class SwipePageTimer : public Engine::MonoBehaviour {
public:
    float Seconds() const { return _seconds; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> SubscribeOnceMenuLoaded();
    void PageOpened(bool opened);

    float _seconds = 0.0F;
    float _openTime = 0.0F;
    SwipePageLink _swipePage;
    bool _subscribed = false;
};

// How many touches were made on the last visit of the page of its object.
class SwipePageTouchCounter : public Engine::MonoBehaviour {
public:
    int TouchCount() const { return _touchCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PageOpened(bool opened);
    static int TouchTotal();

    int _touchCount = 0;
    int _openTouchCount = 0;
    SwipePageLink _swipePage;
};

} // namespace VT::Shell
