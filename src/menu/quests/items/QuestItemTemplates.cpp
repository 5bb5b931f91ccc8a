/*
 * Builds the object trees of the quest screens in code and stores each part in the component that
 * uses it. MakeQuestItem is the longest path: it makes sure the reward template is registered,
 * lets AddQuestItemAnimator create the content child, lays the background under that content and
 * then adds the row's own parts to it. The looks of the rows are one shared object made on first
 * use. No quest data is bound here; the content, the loading mark and the tip bubble start at
 * alpha zero until something fades them in.
 */
#include "menu/quests/items/QuestItemTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <memory>
#include <string>

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

namespace {

// One key serves both the registration and the rewards block of a row, so the two cannot drift
// apart.
constexpr const char* RewardTemplate = "Menu/Quests/QuestReward";

// Creates a new child on each call and never looks one up by name. The order of the calls
// therefore sets the order of the siblings, and with it what is drawn over what.
template <typename T> T* UiPart(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<T>();
}

// MakeQuestItem calls this for each row, so the Contains check turns every call after the first
// into a no-op.
void RegisterRewardTemplate() {
    if (Engine::ObjectTemplates::Contains(RewardTemplate)) {
        return;
    }
    // The builder captures nothing, so it can be kept and run long after this function has
    // returned. It receives the root object and gives it a fresh set of parts.
    Engine::ObjectTemplates::Register(RewardTemplate, [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        auto* reward = root.AddComponent<QuestReward>();
        reward->_iconImage = UiPart<Engine::Image>(root, "Icon");
        reward->_rewardCount = UiPart<Engine::Text>(root, "Count");
        reward->_rewardType = UiPart<Engine::Text>(root, "Type");
        reward->_btn = UiPart<Engine::Button>(root, "Button");
    });
}

// The rows' looks by quest type: the row tells beginner, standard and special quests apart by their colours.
std::shared_ptr<DataContainers::QuestViewResources> RowLooks() {
    // Made once, on the first call, and then handed to every row as the same pointer: a change to
    // it would reach all rows at their next UpdateView.
    static const std::shared_ptr<DataContainers::QuestViewResources> looks = [] {
        auto made = std::make_shared<DataContainers::QuestViewResources>();
        // The sets differ in two colours only. Their sprite pointers keep the null default, and
        // UpdateView passes that on to the title, progress and frame images.
        made->BeginnerQuestResources.QuestBgColor = Engine::Color(0.55F, 0.8F, 0.55F, 1.0F);
        made->BeginnerQuestResources.ProgressBgBottomRight = Engine::Color(0.35F, 0.6F, 0.35F, 1.0F);
        made->StandartQuestResources.QuestBgColor = Engine::Color(0.75F, 0.75F, 0.8F, 1.0F);
        made->StandartQuestResources.ProgressBgBottomRight = Engine::Color(0.5F, 0.5F, 0.6F, 1.0F);
        made->SpecialQuestResources.QuestBgColor = Engine::Color(0.95F, 0.78F, 0.35F, 1.0F);
        made->SpecialQuestResources.ProgressBgBottomRight = Engine::Color(0.8F, 0.55F, 0.2F, 1.0F);
        return made;
    }();
    return looks;
}

// Under everything else of the row's content.
void AddBackground(Engine::GameObject& row, Engine::GameObject& content) {
    auto* view = row.AddComponent<QuestBackgroundView>();
    view->_resources = RowLooks();
    // Each new layer goes to index 0 and pushes the earlier ones up, so the calls below run from
    // the topmost layer to the lowest. At the end Background is at 0, Frame at 1, TitleBgTop at 2
    // and ProgressBgBotRight at 5, while Glow, created earlier by the animator, has moved from 0
    // to 6.
    const auto underlay = [&content](const std::string& name) {
        Engine::GameObject& object = Engine::CreateUIChild(content, name);
        object.transform().SetSiblingIndex(0);
        auto* image = object.AddComponent<Engine::Image>();
        // The layers are decoration, so they must not catch touches.
        image->setRaycastTarget(false);
        return image;
    };
    view->_progressBgBotRight = underlay("ProgressBgBotRight");
    view->_progressBgBottom = underlay("ProgressBgBottom");
    view->_titleBgTopLeft = underlay("TitleBgTopLeft");
    view->_titleBgTop = underlay("TitleBgTop");
    view->_frameImages.emplace_back(underlay("Frame"));
    view->_background = underlay("Background");
}

} // namespace

// The content pointer is purely an output: whatever it held is overwritten. The two glow groups
// become the first children of the content, so parts added later lie over them.
QuestItemAnimator* AddQuestItemAnimator(Engine::GameObject& object, Engine::GameObject*& content) {
    auto* animator = object.AddComponent<QuestItemAnimator>();
    content = &Engine::CreateUIChild(object, "Content");
    animator->_content = &Engine::RectOf(*content);
    animator->_contentCanvas = content->AddComponent<Engine::CanvasGroup>();
    animator->_contentCanvas->setAlpha(0.0F);
    animator->_glowables = UiPart<Engine::CanvasGroup>(*content, "Glow");
    animator->_buttonGlow = UiPart<Engine::CanvasGroup>(*content, "ButtonGlow");
    return animator;
}

QuestItem* MakeQuestItem(Engine::Transform& holder) {
    RegisterRewardTemplate();
    Engine::GameObject& object = Engine::CreateUIObject("QuestItem", &holder);
    // The row stays inactive while its components are added and wired, and is switched on as the
    // last step, so it is never active with some of its fields still unset.
    object.SetActive(false);
    Engine::GameObject* content = nullptr;
    // Has to come before everything that follows, since it creates the content that the background
    // and the row's parts are attached to.
    QuestItemAnimator* animator = AddQuestItemAnimator(object, content);
    AddBackground(object, *content);
    auto* row = object.AddComponent<QuestItem>();
    row->_questItemAnimator = animator;
    row->_icon = UiPart<Engine::Image>(*content, "Icon");
    // A long press on the icon asks for the quest's description.
    row->_button3DTouch = row->_icon->gameObject().AddComponent<Button3DTouch>();
    row->_nameText = UiPart<Engine::Text>(*content, "Name");
    row->_descText = UiPart<Engine::Text>(*content, "Description");
    row->_timeText = UiPart<Engine::Text>(*content, "Time");
    // Running, Completed and New each gather the parts of one group under their own object, so
    // that a whole group can be switched through a single reference.
    Engine::GameObject& running = Engine::CreateUIChild(*content, "Running");
    row->_itemContent = &running;
    row->_progressText = UiPart<Engine::Text>(running, "Progress");
    row->_progressSlider = UiPart<Engine::Slider>(running, "ProgressSlider");
    Engine::GameObject& completed = Engine::CreateUIChild(*content, "Completed");
    row->_completeContent = &completed;
    row->_takeRewardBtn = UiPart<Engine::Button>(completed, "TakeRewardButton");
    row->_disabledTakeRewardImage = UiPart<Engine::Image>(completed, "TakeRewardDisabled");
    // Starts inactive, otherwise it would lie over the take button created just before it.
    row->_disabledTakeRewardImage->gameObject().SetActive(false);
    Engine::GameObject& fresh = Engine::CreateUIChild(*content, "New");
    row->_newContent = &fresh;
    // The animator and the row share this object and its text: the row holds the object, the
    // animator its canvas group.
    animator->_isNewContent = fresh.AddComponent<Engine::CanvasGroup>();
    row->_newText = UiPart<Engine::Text>(fresh, "NewText");
    animator->_isNewText = row->_newText;
    row->_retakeQuestBtn = UiPart<Engine::Button>(*content, "RetakeButton");
    row->_infoBtn = UiPart<Engine::Button>(*content, "InfoButton");
    row->_goBtn = UiPart<Engine::Button>(*content, "GoButton");
    row->_loadingContent = UiPart<Engine::CanvasGroup>(*content, "Loading");
    // Hidden by alpha alone; the object itself stays active.
    row->_loadingContent->setAlpha(0.0F);
    auto* rewards = UiPart<QuestItemRewards>(*content, "Rewards");
    rewards->_rewardTemplate = RewardTemplate;
    row->_rewards = rewards;
    auto* overlay = object.AddComponent<QuestTipOverlayView>();
    overlay->_overlayImage = UiPart<Engine::Image>(*content, "TipOverlay");
    // The overlay's fades change only the alpha, so the black set here is the tint of the dimming:
    // from 0 to the default 0.6 it becomes black at 60 percent.
    overlay->_overlayImage->setColor(Engine::Color(0.0F, 0.0F, 0.0F, 0.0F));
    // The overlay is created last and lies over the whole content, so it has to let touches
    // through to the buttons below.
    overlay->_overlayImage->setRaycastTarget(false);
    object.SetActive(true);
    return row;
}

ScrollRectEx& AddQuestList(Engine::GameObject& parent, Engine::Vector2 size) {
    Engine::GameObject& view = Engine::PinToParent(Engine::CreateUIChild(parent, "Scroll"), {0.5F, 0.5F}, size);
    auto* scroll = view.AddComponent<ScrollRectEx>();
    Engine::RectTransform& content = Engine::RectOf(Engine::CreateUIChild(view, "Items"));
    // Both anchors are the same point, the middle of the top edge, so the size delta below is the
    // size itself. With a size of 600 by 400 the content is 600 wide and 0 high, and with the
    // pivot on the top edge any height given to it later extends downwards.
    content.setAnchorMin({0.5F, 1.0F});
    content.setAnchorMax({0.5F, 1.0F});
    content.setPivot({0.5F, 1.0F});
    content.setAnchoredPosition({0.0F, 0.0F});
    content.setSizeDelta({size.x, 0.0F});
    // The scroll object is its own viewport; no separate child is made for it.
    scroll->setViewport(&Engine::RectOf(view));
    scroll->setContent(&content);
    scroll->setHorizontal(false);
    return *scroll;
}

QuestTipTextBox& AddQuestTipTextBox(Engine::GameObject& parent) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, "QuestTipTextBox");
    auto* box = object.AddComponent<QuestTipTextBox>();
    box->_canvasGroup = object.AddComponent<Engine::CanvasGroup>();
    box->_canvasGroup->setAlpha(0.0F);
    // Alpha zero hides the bubble but does not stop it from catching touches, so that is switched
    // off as well. Show turns it on again once the bubble has faded in.
    box->_canvasGroup->setBlocksRaycasts(false);
    box->_leftArrow = &Engine::CreateUIChild(object, "LeftArrow");
    box->_rightArrow = &Engine::CreateUIChild(object, "RightArrow");
    box->_text = UiPart<Engine::Text>(object, "Text");
    return *box;
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
