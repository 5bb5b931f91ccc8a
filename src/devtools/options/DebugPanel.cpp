#include "devtools/options/DebugPanel.h"

#include "devtools/options/DebugPanelOptions.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <string>
#include <vector>

namespace VT::DevTools {

namespace {

using Engine::GUI;
using Entry = DebugPanelOptions::Entry;

struct Group {
    std::string_view Category;
    std::vector<const Entry*> Entries;
};

// The entries by category, each category where its first entry stands; those of none come first.
const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = [] {
        std::vector<Group> grouped{{.Category = {}}};
        for (const Entry& entry : DebugPanelOptions::Entries()) {
            auto group = std::find_if(grouped.begin(), grouped.end(),
                                      [&entry](const Group& g) { return g.Category == entry.Category; });
            if (group == grouped.end()) {
                group = grouped.insert(grouped.end(), Group{.Category = entry.Category});
            }
            group->Entries.push_back(&entry);
        }
        return grouped;
    }();
    return groups;
}

std::string Labelled(std::string_view name, std::string_view value) {
    std::string text(name);
    text += ": ";
    text += value;
    return text;
}

} // namespace

void DebugPanel::Open() {
    if (_open) {
        return;
    }
    _open = true;
    Engine::EventSystem* input = Engine::EventSystem::current();
    if (input && input->enabled()) {
        input->setEnabled(false);
        _heldInput = input;
    }
}

void DebugPanel::Close() {
    _open = false;
    if (Engine::EventSystem* input = _heldInput.Get()) {
        input->setEnabled(true);
    }
    _heldInput = nullptr;
}

void DebugPanel::OnDisable() {
    Close();
}

void DebugPanel::LateUpdate() {
    GUI::BeginPass();
    Draw();
    GUI::EndPass();
}

void DebugPanel::Draw() {
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    if (!_open) {
        if (GUI::Button({0.0F, height - RowHeight, OpenWidth, RowHeight}, OpenText)) {
            Open();
        }
        return;
    }
    // The title row, a heading per category and a row per entry, shrunk to the screen's height when needed.
    std::size_t rows = 1;
    for (const Group& group : Groups()) {
        rows += group.Entries.size() + (group.Category.empty() ? 0 : 1);
    }
    const float row = std::min(RowHeight, height / static_cast<float>(rows));
    const float full = width - 2.0F * Indent;
    GUI::Box({0.0F, 0.0F, width, height}, OpenText);
    if (GUI::Button({width - OpenWidth, 0.0F, OpenWidth, row}, CloseText)) {
        Close();
        return;
    }
    DebugPanelOptions& options = DebugPanelOptions::Current();
    float y = row;
    for (const Group& group : Groups()) {
        if (!group.Category.empty()) {
            GUI::Label({0.0F, y, width, row}, group.Category);
            y += row;
        }
        for (const Entry* entry : group.Entries) {
            switch (entry->Type) {
            case Entry::Kind::Switch: {
                const bool on = (options.*entry->ReadSwitch)();
                if (GUI::Button({Indent, y, full, row}, Labelled(entry->Name, on ? "On" : "Off"))) {
                    (options.*entry->SetSwitch)(!on);
                }
                break;
            }
            case Entry::Kind::Integer: {
                const int value = (options.*entry->ReadInteger)();
                GUI::Label({Indent, y, full - 2.0F * StepWidth, row}, Labelled(entry->Name, std::to_string(value)));
                if (GUI::Button({width - Indent - 2.0F * StepWidth, y, StepWidth, row}, "-")) {
                    (options.*entry->SetInteger)(value - 1);
                }
                if (GUI::Button({width - Indent - StepWidth, y, StepWidth, row}, "+")) {
                    (options.*entry->SetInteger)(value + 1);
                }
                break;
            }
            case Entry::Kind::Action:
                if (GUI::Button({Indent, y, full, row}, entry->Name)) {
                    (options.*entry->Run)();
                }
                break;
            }
            y += row;
        }
    }
}

} // namespace VT::DevTools
