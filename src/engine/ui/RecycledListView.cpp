/*
 * Shows a long list with a few row objects that are bound again as the content scrolls. Init fills
 * the pool, SetRowCount sizes the content, and Layout then gives each slot its row, asking
 * FirstVisible where the pool should begin. LateUpdate repeats that cheaply, binding only the
 * slots whose row changed, so new sizes, spacing or gaps need a SetRowCount or RefreshRows to
 * reach every row. Placement, visibility and ScrollToRow all measure from the same start and
 * stride and must stay in agreement.
 */
#include "engine/ui/RecycledListView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <string>

namespace Engine {

void RecycledListView::setPoolSize(int size) {
    _poolSize = Mathf::Max(1, size);
}

void RecycledListView::setOverridePlacement(bool use, Vector2 point) {
    _overridePlacement = use;
    _overridePoint = point;
}

float RecycledListView::StartOffset() const {
    if (!_overridePlacement) {
        return _padding;
    }
    // Anchored y grows upward while the list runs down, so a point at y = -30 means a start offset
    // of 30.
    return _direction == Direction::Vertical ? -_overridePoint.y : _overridePoint.x;
}

// With padding 10, rows of 100, spacing 5 and a gap of 20 at row 2, row 2 starts at 10 + 210 + 20
// = 240.
float RecycledListView::Offset(int index) const {
    return StartOffset() + static_cast<float>(index) * Stride() + SpaceUpTo(index);
}

ScrollRect* RecycledListView::scrollRect() const {
    return GetComponent<ScrollRect>();
}

bool RecycledListView::Init() {
    ScrollRect* scroll = scrollRect();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    // Checked before anything is destroyed, so a failed Init leaves the existing pool and count as
    // they were.
    if (!content || !_factory) {
        Log::Error("RecycledListView on " + gameObject().name() +
                   " needs a scroll rect with content and a row factory");
        return false;
    }
    for (const Row& row : _rows) {
        Object::Destroy(row.gameObject.Get());
    }
    _rows.clear();
    for (int i = 0; i < _poolSize; ++i) {
        GameObject& row = _factory(*content);
        row.SetActive(false);
        _rows.push_back({&row, -1});
    }
    _rowCount = 0;
    _first = -1;
    SetRowCount(0);
    return true;
}

void RecycledListView::SetRowCount(int count) {
    _rowCount = Mathf::Max(0, count);
    ScrollRect* scroll = scrollRect();
    if (RectTransform* content = scroll ? scroll->content() : nullptr) {
        // No spacing follows the last row: three rows of 100 with spacing 5 take 310.
        const float rows = _rowCount > 0 ? static_cast<float>(_rowCount) * Stride() - _spacing : 0.0F;
        const float length = StartOffset() + rows + _endPadding + SpaceUpTo(_rowCount);
        if (_direction == Direction::Vertical) {
            // With anchors and pivot on the top edge the content grows downward, and its anchored
            // y is the scrolled distance that FirstVisible reads.
            content->setAnchorMin({0.0F, 1.0F});
            content->setAnchorMax({1.0F, 1.0F});
            content->setPivot({0.5F, 1.0F});
            content->setSizeDelta({0.0F, length});
        } else {
            content->setAnchorMin({0.0F, 0.0F});
            content->setAnchorMax({0.0F, 1.0F});
            content->setPivot({0.0F, 0.5F});
            content->setSizeDelta({length, 0.0F});
        }
    }
    // Forced, because a new count can leave the first row unchanged while other rows appear,
    // vanish or move.
    Layout(true);
}

void RecycledListView::RefreshRows() {
    Layout(true);
}

GameObject* RecycledListView::RowObject(int index) const {
    for (const Row& row : _rows) {
        // The test for index >= 0 keeps a request for -1 from matching a hidden row.
        if (row.index == index && index >= 0) {
            return row.gameObject.Get();
        }
    }
    return nullptr;
}

Vector2 RecycledListView::RowPosition(int index) const {
    const float offset = Offset(index);
    if (_overridePlacement) {
        return _direction == Direction::Vertical ? Vector2{_overridePoint.x, -offset}
                                                 : Vector2{offset, _overridePoint.y};
    }
    return _direction == Direction::Vertical ? Vector2{0.0F, -offset} : Vector2{offset, 0.0F};
}

void RecycledListView::PlaceRow(GameObject& row, int index) const {
    auto* rect = dynamic_cast<RectTransform*>(&row.transform());
    if (!rect) {
        return;
    }
    if (_direction == Direction::Vertical) {
        rect->setAnchorMin({0.0F, 1.0F});
        rect->setAnchorMax({1.0F, 1.0F});
        rect->setPivot({0.5F, 1.0F});
        rect->setSizeDelta({0.0F, _rowSize});
    } else {
        rect->setAnchorMin({0.0F, 0.0F});
        rect->setAnchorMax({0.0F, 1.0F});
        rect->setPivot({0.0F, 0.5F});
        rect->setSizeDelta({_rowSize, 0.0F});
    }
    Vector2 position = RowPosition(index);
    if (!_overridePlacement) {
        const Vector2 present = rect->anchoredPosition();
        (_direction == Direction::Vertical ? position.x : position.y) =
            _direction == Direction::Vertical ? present.x : present.y;
    }
    rect->setAnchoredPosition(position);
}

void RecycledListView::OnBindRow(GameObject& row, int index) {
    row.setName("item_" + std::to_string(index));
    PlaceRow(row, index);
}

int RecycledListView::FirstVisible() const {
    ScrollRect* scroll = scrollRect();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content || Stride() <= 0.0F) {
        return 0;
    }
    const Vector2 position = content->anchoredPosition();
    // Scrolling forward moves the content up or to the left, hence the minus sign for the
    // horizontal case.
    const float scrolled = _direction == Direction::Vertical ? position.y : -position.x;
    // Scrolled 250 with start 10 and stride 105 gives 2.28, so row 2 comes first.
    int first = static_cast<int>(std::floor((scrolled - StartOffset()) / Stride()));
    if (!_spaces.empty()) {
        // Gaps only push rows further on: the first row whose end is past the scrolled length.
        int low = 0;
        // The search relies on row ends rising with the index, so no gap may pull a row back by a
        // whole stride.
        int high = _rowCount;
        while (low < high) {
            const int middle = (low + high) / 2;
            const float end = Offset(middle) + _rowSize;
            if (end <= scrolled) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        first = low;
    }
    // Near the end the window stops where the pool still covers the last rows: 20 rows and a pool
    // of 6 give at most 14. With fewer rows than slots it is 0.
    return Mathf::Clamp(first, 0, Mathf::Max(0, _rowCount - static_cast<int>(_rows.size())));
}

void RecycledListView::Layout(bool force) {
    if (_rows.empty()) {
        return;
    }
    const int first = FirstVisible();
    if (!force && first == _first) {
        return;
    }
    _first = first;
    const int pool = static_cast<int>(_rows.size());
    std::vector<int> wanted(static_cast<std::size_t>(pool), -1);
    for (int index = first; index < first + pool && index < _rowCount; ++index) {
        // With a pool of 5 and first row 3, rows 3 to 7 take slots 3, 4, 0, 1, 2. Scrolling on to
        // first row 4 only puts row 8 into slot 3, and the other slots keep their rows.
        wanted[static_cast<std::size_t>(index % pool)] = index;
    }
    for (int slot = 0; slot < pool; ++slot) {
        Row& row = _rows[static_cast<std::size_t>(slot)];
        GameObject* object = row.gameObject.Get();
        // A slot whose object is gone is passed over but stays in the pool, since removing it
        // would change the modulo and shift every row.
        if (!object) {
            continue;
        }
        const int index = wanted[static_cast<std::size_t>(slot)];
        if (index < 0) {
            row.index = -1;
            object->SetActive(false);
            continue;
        }
        if (!object->activeSelf()) {
            object->SetActive(true);
        }
        if (force || row.index != index) {
            // Set before the call, so RowObject already finds this row while OnBindRow runs.
            row.index = index;
            OnBindRow(*object, index);
        }
    }
}

void RecycledListView::ScrollToRow(int index) {
    ScrollRect* scroll = scrollRect();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) {
        return;
    }
    // Out of range indices go to the nearest row; an empty list uses 0, the place where the first
    // row would start.
    const int row = Mathf::Clamp(index, 0, Mathf::Max(0, _rowCount - 1));
    const float offset = Offset(row);
    // Stops any scrolling in progress so that it does not carry the content away from the row.
    scroll->StopMovement();
    content->setAnchoredPosition(_direction == Direction::Vertical ? Vector2{content->anchoredPosition().x, offset}
                                                                   : Vector2{-offset, content->anchoredPosition().y});
    // Binds the rows now instead of at the next LateUpdate; rows that remain in the window are not
    // bound again.
    Layout(false);
}

void RecycledListView::AddSpace(int index, float space) {
    _spaces[index] = space;
}

void RecycledListView::ClearSpaces() {
    _spaces.clear();
}

float RecycledListView::SpaceUpTo(int index) const {
    float sum = 0.0F;
    // The map is sorted by row, so the sum can stop at the first later gap. Gaps of 20 at row 2
    // and 5 at row 4 give 20 for row 3 and 25 for row 4.
    for (auto it = _spaces.begin(); it != _spaces.end() && it->first <= index; ++it) {
        sum += it->second;
    }
    return sum;
}

// The scroll place is polled here, and Layout returns early while the first row is the same.
void RecycledListView::LateUpdate() {
    Layout(false);
}

} // namespace Engine
