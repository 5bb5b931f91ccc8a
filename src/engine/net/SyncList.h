#pragma once

#include "engine/net/NetworkClass.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkTraits.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncVar.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The kinds of change a synchronised list reports, with their numbers on the wire.
enum class SyncListOperation : std::uint8_t {
    Add = 0,
    Clear = 1,
    Insert = 2,
    Remove = 3,
    RemoveAt = 4,
    Set = 5,
    Dirty = 6,
};

namespace Detail {
// True where the list's object is on a server: its changes travel.
bool SyncListIsServer(const NetworkBehaviour& owner);
std::uint32_t SyncListNetId(const NetworkBehaviour& owner);
// Sends one change message to the object's ready clients and marks the list for the next update.
void SendSyncListChange(NetworkBehaviour& owner, const NetworkSyncVarEntry& entry, const NetworkWriter& message);
} // namespace Detail

// A synchronised list of uint, int or string: a member of a networked class, declared in its table. Each
// change on the server travels to every ready client at once as the list's own change message (applied
// there in order), and the whole list travels in the object's full state and in updates of its dirty bit.
// The callback runs after each change: on the server for its own changes, on a client for every change
// message it applies (not for a full state). A client's own changes stay local.
template <class T> class SyncList {
public:
    using Callback = std::function<void(SyncListOperation op, int index)>;
    using const_iterator = typename std::vector<T>::const_iterator;

    SyncList() = default;
    SyncList(const SyncList&) = delete;
    SyncList& operator=(const SyncList&) = delete;

    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    const T& operator[](std::size_t index) const { return _items[index]; }
    const std::vector<T>& Items() const { return _items; }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item) const {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
    }

    // Counts the changes to the items (made here, applied from the server or read from a full state), so a
    // reader that saw this count has seen these items.
    std::uint64_t Version() const { return _version; }

    const Callback& GetCallback() const { return _callback; }
    void SetCallback(Callback callback) { _callback = std::move(callback); }

    // The items an object starts with, set before its spawn: the spawn's state carries them, so no change
    // message goes out (one could reach a client ahead of the spawn it belongs to, or after it, twice).
    void SetInitialItems(std::vector<T> items) {
        if (items.size() > NetworkWriter::MaxArrayItems) {
            items.resize(NetworkWriter::MaxArrayItems);
        }
        ReplaceItems(std::move(items));
    }

    // False, changing nothing, when the list already holds the most items its wire form can carry.
    bool Add(T item) {
        if (_items.size() >= NetworkWriter::MaxArrayItems) {
            return false;
        }
        _items.push_back(item);
        Changed(SyncListOperation::Add, static_cast<int>(_items.size() - 1), &item);
        return true;
    }
    // index from 0 to Count(); false, changing nothing, outside that range or when full.
    bool Insert(int index, T item) {
        if (index < 0 || static_cast<std::size_t>(index) > _items.size() ||
            _items.size() >= NetworkWriter::MaxArrayItems) {
            return false;
        }
        _items.insert(_items.begin() + index, item);
        Changed(SyncListOperation::Insert, index, &item);
        return true;
    }
    // Removes the first equal item; false when there is none.
    bool Remove(const T& item) {
        int index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        _items.erase(_items.begin() + index);
        Changed(SyncListOperation::Remove, index, &item);
        return true;
    }
    bool RemoveAt(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) {
            return false;
        }
        _items.erase(_items.begin() + index);
        Changed(SyncListOperation::RemoveAt, index, nullptr);
        return true;
    }
    // Replaces the item at the index; false outside the list.
    bool Set(int index, T item) {
        if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) {
            return false;
        }
        _items[static_cast<std::size_t>(index)] = item;
        Changed(SyncListOperation::Set, index, &item);
        return true;
    }
    void Clear() {
        _items.clear();
        Changed(SyncListOperation::Clear, 0, nullptr);
    }

private:
    template <class> friend class NetworkClassBuilder;

    static bool CarriesItem(SyncListOperation op) {
        return op == SyncListOperation::Add || op == SyncListOperation::Insert || op == SyncListOperation::Remove ||
               op == SyncListOperation::Set;
    }

    void Changed(SyncListOperation op, int index, const T* item) {
        ++_version;
        if (NetworkBehaviour* owner = _binding.Owner; owner && Detail::SyncListIsServer(*owner)) {
            NetworkWriter message;
            message.StartMessage(MessageTypes::SyncList);
            message.WritePackedUInt32(Detail::SyncListNetId(*owner));
            message.WriteOperationId(_binding.Entry->ListId);
            message.WriteByte(static_cast<std::uint8_t>(op));
            message.WritePackedUInt32(static_cast<std::uint32_t>(index));
            if (item) {
                NetworkTraits<T>::Write(message, *item);
            }
            message.FinishMessage();
            Detail::SendSyncListChange(*owner, *_binding.Entry, message);
        }
        if (_callback) {
            _callback(op, index);
        }
    }

    void WriteState(NetworkWriter& writer) const {
        // Add and Insert keep the list within what a 16-bit count can carry.
        writer.WriteUInt16(static_cast<std::uint16_t>(_items.size()));
        for (const T& item : _items) {
            NetworkTraits<T>::Write(writer, item);
        }
    }

    static std::vector<T> ReadState(NetworkReader& reader) {
        std::uint16_t count = reader.ReadUInt16();
        if (reader.Ok() && count > reader.Remaining()) {
            reader.Fail(ReadError::Short); // every item takes at least one byte
            return {};
        }
        std::vector<T> items;
        items.reserve(reader.Ok() ? count : 0);
        for (std::uint16_t i = 0; i < count && reader.Ok(); ++i) {
            items.push_back(NetworkTraits<T>::Read(reader));
        }
        return reader.Ok() ? items : std::vector<T>{};
    }

    // A change message from the server; nothing changes when it is invalid.
    bool ApplyChange(NetworkReader& reader) {
        std::uint8_t rawOp = reader.ReadByte();
        std::uint32_t rawIndex = reader.ReadPackedUInt32();
        if (!reader.Ok() || rawOp > static_cast<std::uint8_t>(SyncListOperation::Dirty)) {
            reader.Fail(ReadError::Malformed);
            return false;
        }
        auto op = static_cast<SyncListOperation>(rawOp);
        T item{};
        if (CarriesItem(op)) {
            item = NetworkTraits<T>::Read(reader);
        }
        if (!reader.Ok()) {
            return false;
        }
        if (!reader.AtEnd()) {
            reader.Fail(ReadError::Oversized);
            return false;
        }
        std::size_t size = _items.size();
        std::size_t index = rawIndex;
        bool valid = true;
        switch (op) {
        case SyncListOperation::Add:
            valid = size < NetworkWriter::MaxArrayItems;
            index = size;
            break;
        case SyncListOperation::Insert:
            valid = index <= size && size < NetworkWriter::MaxArrayItems;
            break;
        case SyncListOperation::Remove: {
            int found = IndexOf(item);
            valid = found >= 0;
            index = valid ? static_cast<std::size_t>(found) : 0;
            break;
        }
        case SyncListOperation::RemoveAt:
        case SyncListOperation::Set:
            valid = index < size;
            break;
        case SyncListOperation::Clear:
            index = 0;
            break;
        case SyncListOperation::Dirty:
            valid = index < size;
            break;
        }
        if (!valid) {
            reader.Fail(ReadError::Malformed);
            return false;
        }
        switch (op) {
        case SyncListOperation::Add:
            _items.push_back(std::move(item));
            break;
        case SyncListOperation::Insert:
            _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
            break;
        case SyncListOperation::Remove:
        case SyncListOperation::RemoveAt:
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
            break;
        case SyncListOperation::Set:
            _items[index] = std::move(item);
            break;
        case SyncListOperation::Clear:
            _items.clear();
            break;
        case SyncListOperation::Dirty:
            break;
        }
        ++_version;
        if (_callback) {
            _callback(op, static_cast<int>(index));
        }
        return true;
    }

    void ReplaceItems(std::vector<T> items) {
        _items = std::move(items);
        ++_version;
    }

    std::vector<T> _items;
    std::uint64_t _version = 0;
    Callback _callback;
    Detail::SyncMemberBinding _binding;
};

using SyncListUInt = SyncList<std::uint32_t>;
using SyncListInt = SyncList<std::int32_t>;
using SyncListString = SyncList<std::string>;

} // namespace Engine
