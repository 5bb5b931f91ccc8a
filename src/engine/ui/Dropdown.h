#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace Engine {

class Text;

// A choice among option texts: the chosen index, shown on the caption text when one is set. Setting the
// value clamps it to the options and raises onValueChanged when it changes.
class Dropdown : public Selectable {
public:
    const std::vector<std::string>& options() const { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);

    int value() const { return _value; }
    void setValue(int value);
    // The chosen option's text; empty without options.
    std::string captionValue() const;

    Text* captionText() const { return _captionText.Get(); }
    void setCaptionText(Text* text);

    UIEvent<int>& onValueChanged() { return _onValueChanged; }

private:
    void RefreshShownValue();

    std::vector<std::string> _options;
    int _value = 0;
    Ref<Text> _captionText;
    UIEvent<int> _onValueChanged;
};

} // namespace Engine
