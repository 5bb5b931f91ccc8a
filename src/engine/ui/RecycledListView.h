#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <map>
#include <vector>

namespace Engine {

class GameObject;
class RectTransform;
class ScrollRect;

// A long list shown through a fixed pool of row objects under a scroll rect's content: the content is
// sized to every row, and each pooled row is bound to the row index that falls on it (row i goes to pool
// slot i modulo the pool size) as the list scrolls, so scrolling by one row rebinds one object. Rows are
// placed along the direction at padding + i x (row size + spacing) plus the extra spaces at or before i,
// stretched across the content; across the list a row keeps its own position. With override placement
// row 0 sits at the override point instead (both axes) and later rows follow along the direction.
class RecycledListView : public MonoBehaviour {
public:
    enum class Direction : int { Vertical = 0, Horizontal = 1 };
    using RowFactory = std::function<GameObject&(RectTransform& content)>;
    struct Row {
        Ref<GameObject> gameObject;
        // -1 while the row shows nothing (hidden).
        int index = -1;
    };

    // Makes a row object under the content; set before Init.
    void setRowFactory(RowFactory factory) { _factory = std::move(factory); }
    int poolSize() const { return _poolSize; }
    // At least 1; takes effect at Init.
    void setPoolSize(int size);
    Direction direction() const { return _direction; }
    void setDirection(Direction direction) { _direction = direction; }
    float rowSize() const { return _rowSize; }
    void setRowSize(float size) { _rowSize = size; }
    float spacing() const { return _spacing; }
    void setSpacing(float spacing) { _spacing = spacing; }
    float padding() const { return _padding; }
    // Before the first row and after the last; setPadding sets both ends.
    void setPadding(float padding) {
        _padding = padding;
        _endPadding = padding;
    }
    float endPadding() const { return _endPadding; }
    // After the last row only; takes effect at the next SetRowCount.
    void setEndPadding(float padding) { _endPadding = padding; }
    bool overridePlacement() const { return _overridePlacement; }
    Vector2 overridePoint() const { return _overridePoint; }
    // Places row 0 at the point (anchored position in the content) in place of the padding and the row's
    // own cross position. Takes effect at the next SetRowCount or RefreshRows.
    void setOverridePlacement(bool use, Vector2 point = {});

    // Builds the pool (hidden rows) and empties the list. The scroll rect on the same object supplies the
    // content; false (logged) without one, its content or a row factory.
    bool Init();
    int rowCount() const { return _rowCount; }
    // Sizes the content and rebinds the rows at the current scroll place.
    void SetRowCount(int count);
    // Rebinds every shown row at its index.
    void RefreshRows();
    // Pooled rows in pool order.
    const std::vector<Row>& rows() const { return _rows; }
    // The row object showing the index, or null.
    GameObject* RowObject(int index) const;
    // Where row i's pivot sits in the content (anchored position of a row); without override placement the
    // cross coordinate is 0 and a bound row keeps its own.
    Vector2 RowPosition(int index) const;
    // Scrolls so that the row is at the start of the viewport.
    void ScrollToRow(int index);
    // An extra gap before row i (i = the row count puts it after the last row), replacing an earlier gap at
    // the same i; rows from i on move along by it. Takes effect at the next SetRowCount or RefreshRows.
    void AddSpace(int index, float space);
    void ClearSpaces();
    // The sum of the gaps at or before the row.
    float SpaceUpTo(int index) const;
    ScrollRect* scrollRect() const;

protected:
    // Gives the pooled row the row index; the default names it "item_<i>" and places it. Overrides that
    // bind their own data call PlaceRow themselves (or the base).
    virtual void OnBindRow(GameObject& row, int index);
    void PlaceRow(GameObject& row, int index) const;
    void LateUpdate() override;

private:
    void Layout(bool force);
    int FirstVisible() const;
    float Stride() const { return _rowSize + _spacing; }
    // Distance along the direction from the content's start to row 0.
    float StartOffset() const;
    float Offset(int index) const;

    RowFactory _factory;
    int _poolSize = 10;
    Direction _direction = Direction::Vertical;
    float _rowSize = 100.0F;
    float _spacing = 0.0F;
    float _padding = 0.0F;
    float _endPadding = 0.0F;
    bool _overridePlacement = false;
    Vector2 _overridePoint;
    int _rowCount = 0;
    int _first = -1;
    std::vector<Row> _rows;
    std::map<int, float> _spaces;
};

} // namespace Engine
