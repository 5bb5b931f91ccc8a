#pragma once

// Recycled lists of long data: the engine's recycled list view with typed records, typed row binding and
// queries over the rows on screen. The screens' rows derive from the row bases below.

#include "data/messages/ChatTypeHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/RecycledListView.h"
#include "sdk/signin/SignIn.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class ShortProfileModel;

namespace Models {
class ClanInfoModel;
}
namespace MainMenuClasses::View {
class ActivityView;
}

// A row of the engine list bound to typed records: the base keeps the row index it was given.
template <class TList, class TData> class InfinityItem : public Engine::MonoBehaviour {
public:
    // data is null for a row index past the data.
    virtual void Reload(TList& list, int index, const TData* data) {
        (void)list;
        (void)data;
        _index = index;
    }
    int Index() const { return _index; }

private:
    int _index = -1;
};

// The engine list with an array of records and typed rows (TItem, found on each row object).
template <class TData, class TItem> class InfinityScrollView : public Engine::RecycledListView {
public:
    void Setup(std::vector<TData> data) {
        _data = std::move(data);
        SetRowCount(static_cast<int>(_data.size()));
    }
    const std::vector<TData>& Data() const { return _data; }

protected:
    void OnBindRow(Engine::GameObject& row, int index) override {
        Engine::RecycledListView::OnBindRow(row, index);
        if (TItem* item = row.GetComponent<TItem>()) {
            const bool inData = index >= 0 && static_cast<std::size_t>(index) < _data.size();
            item->Reload(static_cast<typename TItem::List&>(*this), index,
                         inData ? &_data[static_cast<std::size_t>(index)] : nullptr);
        }
    }
    // The live row objects among the first `limit` pool slots, with their typed rows (may be null).
    template <class F> void ForLiveRows(std::size_t limit, F&& visit) const {
        const auto& pool = rows();
        for (std::size_t k = 0; k < pool.size() && k < limit; ++k) {
            Engine::GameObject* object = pool[k].gameObject.Get();
            if (object && pool[k].index >= 0) {
                visit(*object, pool[k].index, object->template GetComponent<TItem>());
            }
        }
    }
    // Has the row object bind itself again at its index.
    void Rebind(Engine::GameObject& row, int index) { OnBindRow(row, index); }

    std::vector<TData> _data;
    std::vector<std::string> _visiblePlayerIds;
};

// A friend, invitation or activity row.
struct InfinityShortProfileData {
    std::shared_ptr<ShortProfileModel> Profile;
    std::optional<Sdk::UserData> FacebookData;
    DataContainers::PlayerStatus PlayerStatus = DataContainers::PlayerStatus::Unknown;
    bool IsFriendGiftSent = false;
    int Index = 0;
    bool IsInvited = false;
    // The activity or gift shown in the row, none for a plain player row.
    std::shared_ptr<const MainMenuClasses::View::ActivityView> ActivityView;
    bool IsLoadingItem = false;
    bool Interactable = true;
    bool IsDuplicate = false;
    int RealPlace = 0;

    InfinityShortProfileData() = default;
    // Copies every field but the place, which the friends tab sets after copying.
    InfinityShortProfileData(const InfinityShortProfileData& other);
    InfinityShortProfileData& operator=(const InfinityShortProfileData&) = default;
    InfinityShortProfileData(InfinityShortProfileData&&) = default;
    InfinityShortProfileData& operator=(InfinityShortProfileData&&) = default;
};

class InfinityShortProfileScrollView;

// A short player card's record holder: each piece of the card redraws from the record it is given.
class InfinityShortProfileDataView : public Engine::MonoBehaviour {
public:
    Engine::Event<void(const InfinityShortProfileData&)> OnDataChanged;

    const InfinityShortProfileData& Data() const { return _data; }
    // Stores the record with its index, then tells the pieces.
    void DataChanged(int index, InfinityShortProfileData data);
    // Redraws every piece with the stored record.
    void TestRedrawElement() { DataChanged(_data.Index, _data); }

private:
    InfinityShortProfileData _data;
};

// The short-profile row: keeps its record and shows a status, and hands each bound record to the card's data
// holder when it has one; the friends rows derive from it.
class InfinityItemToShortProfileData : public InfinityItem<InfinityShortProfileScrollView, InfinityShortProfileData> {
public:
    using List = InfinityShortProfileScrollView;
    Engine::Ref<InfinityShortProfileDataView> _shortProfileDataView;
    void Reload(List& list, int index, const InfinityShortProfileData* data) override;
    // The record shown, empty for a row past the data.
    const std::optional<InfinityShortProfileData>& Record() const { return _record; }
    // The shown player's id, empty without a record or profile.
    std::string UserId() const;
    virtual void SetStatus(DataContainers::PlayerStatus status) { _status = status; }
    DataContainers::PlayerStatus Status() const { return _status; }

private:
    std::optional<InfinityShortProfileData> _record;
    DataContainers::PlayerStatus _status = DataContainers::PlayerStatus::Unknown;
};

// The friends tabs' list of short profiles.
class InfinityShortProfileScrollView : public InfinityScrollView<InfinityShortProfileData, InfinityItemToShortProfileData> {
public:
    // The rows, then, with data, the rows re-shown from the present scroll place.
    virtual void SetupData(std::vector<InfinityShortProfileData> data);
    // The shown players' ids (a list reused by every call).
    const std::vector<std::string>& GetVisiblePlayerIds();
    // Has the row showing the player bind itself again.
    void Reload(const std::string& userId, const InfinityShortProfileData& itemData);
    // Gives every live row its player's status from the map; a player missing from it is asked of the
    // player service, and the answer goes to the row if it still shows that player.
    void SetStatuses(const std::map<std::string, DataContainers::PlayerStatus>& playersStatuses);

protected:
    void OnDestroy() override { *_alive = false; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class InfinityClanInfoScrollView;

class InfinityClanInfoItem : public InfinityItem<InfinityClanInfoScrollView, std::shared_ptr<Models::ClanInfoModel>> {
public:
    using List = InfinityClanInfoScrollView;
};

// The all-clans tab's list.
class InfinityClanInfoScrollView
    : public InfinityScrollView<std::shared_ptr<Models::ClanInfoModel>, InfinityClanInfoItem> {
public:
    // The shown clans' ids, over every live row (a list reused by every call).
    const std::vector<std::string>& GetVisibleCellPlayerIds();
};

} // namespace VT
