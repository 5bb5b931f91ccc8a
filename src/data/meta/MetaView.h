#pragma once

// Read-write views of the meta records: an interface named after the record with an I in front holds a
// getter and a setter per member, in member order.

#include "data/profile/RecordView.h"

// In a view interface: `Type Get<Name>() const` and `void Set<Name>(Type)`.
#define VT_VIEW_RW(Type, Name)                                                                                         \
    virtual Type Get##Name() const = 0;                                                                                \
    virtual void Set##Name(Type value) = 0

// In a record, after the member `Name`: both accessors.
#define VT_VIEW_RW_OF(Name)                                                                                            \
    ::VT::DataContainers::ViewType<decltype(Name)> Get##Name() const override {                                        \
        return Name;                                                                                                   \
    }                                                                                                                  \
    void Set##Name(::VT::DataContainers::ViewType<decltype(Name)> value) override {                                    \
        Name = value;                                                                                                  \
    }
