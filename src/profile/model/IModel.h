#pragma once

namespace VT {

// An element model: a client model filled from one record, read through the record's interface T. The
// lists and keyed collections of the profile model keep their elements in step through it.
template <class T> class IModel {
public:
    virtual ~IModel() = default;
    // Copies the record's values into the model.
    virtual void UpdateFrom(const T& data) = 0;
};

} // namespace VT
