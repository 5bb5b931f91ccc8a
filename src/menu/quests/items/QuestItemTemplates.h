#pragma once

// How the menu builds a quest row, for every window that lists quests: the row with its texts, buttons, progress
// and reward icons, and the sliding, fading and glowing content it shares with the rows that only stand in a list.

#include "engine/math/Vector2.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {
class ScrollRectEx;
}

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

class QuestItem;
class QuestItemAnimator;
class QuestTipTextBox;

// An animator on the object over a new "Content" child, which it slides and fades and whose glow it drives; the
// content is handed back for the row's own parts. The content starts faded out.
QuestItemAnimator* AddQuestItemAnimator(Engine::GameObject& object, Engine::GameObject*& content);

// A quest row as the last child of the holder, with no quest yet; its overlay dims it while a tip about it is open.
QuestItem* MakeQuestItem(Engine::Transform& holder);

// The vertical list rows scroll in, `size` large, as a new "Scroll" child in the middle of the parent. Its content
// (`content()`, an "Items" child) hangs from its top edge, as wide as the list.
ScrollRectEx& AddQuestList(Engine::GameObject& parent, Engine::Vector2 size);

// The tip bubble, hidden, as the last child of the parent.
QuestTipTextBox& AddQuestTipTextBox(Engine::GameObject& parent);

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
