#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace DesignPatterns::NextObservables {

struct SecondLevel {
    VT_REFLECTABLE(SecondLevel);
    float onlyField = 0;
};

struct FirstLevel {
    VT_REFLECTABLE(FirstLevel);
    std::shared_ptr<SecondLevel> firstField;
    std::shared_ptr<SecondLevel> secondField;
    std::vector<std::shared_ptr<SecondLevel>> collection;
};

// How the polled observables follow a tree of plain objects: it observes its own deepObject, and whenever
// that points to another root it moves its observers of the root's fields and list to the new root; every
// element of the list has its onlyField observed. The innermost handlers do nothing.
class ExampleBehavior : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ExampleBehavior);

public:
    using Root = std::shared_ptr<FirstLevel>;
    using Nested = std::shared_ptr<SecondLevel>;

    Root deepObject;

    void DeepObject_ChangedHandler(ExampleBehavior* sender, const std::string& fieldName, Root oldValue, Root newValue);
    void DeepObject_FirstField_ChangedHandler(FirstLevel* sender, const std::string& fieldName, Nested oldValue,
                                              Nested newValue);
    void DeepObject_SecondField_ChangedHandler(FirstLevel* sender, const std::string& fieldName, Nested oldValue,
                                               Nested newValue);
    void DeepObject_Collection_ItemAddedHandler(FirstLevel* target, const std::string& collectionName, Nested item);
    void DeepObject_Collection_ItemRemovedHandler(FirstLevel* target, const std::string& collectionName, Nested item);
    void DeepObject_Collection_ItemsClearedHandler(FirstLevel* target, const std::string& collectionName);
    void DeepObject_FirstField_OnlyField_ChangedHandler(SecondLevel* sender, const std::string& fieldName,
                                                        float oldValue, float newValue);
    void DeepObject_SecondField_OnlyField_ChangedHandler(SecondLevel* sender, const std::string& fieldName,
                                                         float oldValue, float newValue);
    void DeepObject_Collection_OnlyField_ChangedHandler(SecondLevel* sender, const std::string& fieldName,
                                                        float oldValue, float newValue);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DesignPatterns::NextObservables
