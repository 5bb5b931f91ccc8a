/*
 * Carries one list item's data to the parts that draw it: a presenter keeps its own copy of the
 * item and passes it to the handlers found on its game object. An item given before the object
 * wakes is kept and delivered at wake-up, and one given later goes out at once. The avatar types
 * are item data with a change event of their own.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::Shell {

// One part of a list item's look, fed the item's data.
template <class T> class IItemHandler {
public:
    virtual ~IItemHandler() = default;
    virtual void SetData(const T& item) = 0;
};

template <class T> class IItemPresenter {
public:
    virtual ~IItemPresenter() = default;
    virtual void SetData(const T& item) = 0;
    virtual const T& GetData() const = 0;
    // A member template cannot be virtual, so the search is written once and reaches the
    // implementer's list through the virtual Handlers().
    template <class Handler> Handler* GetItemHandler() const;
    virtual Engine::Transform& GetTransform() = 0;
    virtual void SetActive(bool value) = 0;

protected:
    virtual const std::vector<IItemHandler<T>*>& Handlers() const = 0;
};

// Holds one list item and hands it to every item handler on its object. A list's container makes it with
// its item (Construct); the handlers receive it when the object wakes.
template <class T>
class ItemPresenter : public Engine::MonoBehaviour, public IItemPresenter<T>, public Engine::IInjectable {
    VT_INJECTABLE(ItemPresenter);

public:
    // Only stores the item, as the handlers are not collected until Awake. Once the object is
    // awake, use SetData, or the handlers keep showing the earlier item.
    void Construct(const T& item) {
        _itemData = item;
        _hasData = true;
    }
    void SetData(const T& item) override {
        _itemData = item;
        _hasData = true;
        for (IItemHandler<T>* handler : _itemHandlers) {
            handler->SetData(_itemData);
        }
    }
    // Until an item is given this is a value-initialized T, which is null for a pointer type.
    const T& GetData() const override { return _itemData; }
    Engine::Transform& GetTransform() override { return transform(); }
    void SetActive(bool value) override { gameObject().SetActive(value); }

protected:
    void Awake() override {
        for (IItemHandler<T>* handler : gameObject().template GetComponents<IItemHandler<T>>()) {
            _itemHandlers.push_back(handler);
        }
        if (_hasData) {
            // Passes the stored item to itself, so T's assignment must tolerate self-assignment.
            SetData(_itemData);
        }
    }
    const std::vector<IItemHandler<T>*>& Handlers() const override { return _itemHandlers; }

private:
    std::vector<IItemHandler<T>*> _itemHandlers;
    T _itemData{};
    // Tells a given item from the default one; without it, handlers would be fed a blank item at
    // wake-up.
    bool _hasData = false;
};

template <class T> template <class Handler> Handler* IItemPresenter<T>::GetItemHandler() const {
    // The first handler in list order that casts to Handler wins. The list is empty before Awake,
    // so the result is null then too.
    for (IItemHandler<T>* handler : Handlers()) {
        if (auto* typed = dynamic_cast<Handler*>(handler)) {
            return typed;
        }
    }
    return nullptr;
}

class IAvatarData {
public:
    virtual ~IAvatarData() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::shared_ptr<Engine::Sprite>& Sprite() const = 0;
    virtual bool IsSelected() const = 0;
    virtual bool IsNew() const = 0;
    virtual Engine::Event<void()>& OnDataChanged() = 0;
};

// One entry of the avatar choice list.
class AvatarData final : public IAvatarData {
public:
    const std::string& Id() const override { return _id; }
    const std::shared_ptr<Engine::Sprite>& Sprite() const override { return _sprite; }
    bool IsSelected() const override { return _isSelected; }
    bool IsNew() const override { return _isNew; }
    Engine::Event<void()>& OnDataChanged() override { return _onDataChanged; }
    // The plain setters tell nobody.
    void SetId(std::string id) { _id = std::move(id); }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { _sprite = std::move(sprite); }
    void SetIsSelected(bool value) { _isSelected = value; }
    void SetIsNew(bool value) { _isNew = value; }
    // Choosing or leaving an avatar also marks it seen, and tells the list.
    void SetSelected(bool value) {
        // Both flags are set before the event, so listeners read the final state. It is raised
        // even when the selection stays the same: SetSelected(false) on a new, unselected entry
        // still clears the new mark and tells the list.
        _isSelected = value;
        _isNew = false;
        _onDataChanged.Invoke();
    }

private:
    std::string _id;
    std::shared_ptr<Engine::Sprite> _sprite;
    bool _isSelected = false;
    bool _isNew = false;
    Engine::Event<void()> _onDataChanged;
};

} // namespace VT::Shell
