// A hero stage in one world at 60 frames a second: the texture by device, the presenter's forwarding, sound gate
// and render switch, and the view's delayed content, content lock, modes and zoom.
#include "menu/customization/podium/Podium.h"
#include "menu/customization/podium/PodiumViewers.h"

#include "app/audio/UISound.h"
#include "engine/audio/AudioSystem.h"

#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "menu/customization/podium/test/PodiumTesting.h"
#include "menu/shell/home/HomeScreenAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::MainMenu::Podium {
namespace {

namespace DC = DataContainers::Customization;
using Engine::Vector3;
using Presenter::ContentMode;

// A home screen whose event is fired by the test itself, so a case decides when the presenter
// learns that the screen has shown.
struct HomeScreen : Shell::IHomeScreenAccess {
    Engine::Event<void()> shown;
    Engine::Event<void()>& OnShowAnimationComplete() override { return shown; }
    Engine::Vector3 GetQuestButtonPosition() override { return {}; }
};

// What the presenter asks of its view, in order.
struct RecordingView : View::IPodiumView {
    // One list for everything: the operator below and a test's own subscriber write here too,
    // which lets a single comparison check the order across all of them.
    std::vector<std::string> calls;
    void SetContent(std::string_view id, bool delay) override {
        // Only the delay flag is kept, as the suffix " later"; an immediate content has no suffix.
        calls.push_back("content " + std::string(id) + (delay ? " later" : ""));
    }
    void SetContent(int index, std::string_view id) override {
        calls.push_back("content " + std::to_string(index) + " " + std::string(id));
    }
    void PlayContentChangeSound() override { calls.emplace_back("sound"); }
    void SetContentMode(ContentMode mode) override {
        // Modes are recorded by their numeric value, so reordering the enum changes the expected
        // strings: WEAPON_IN_PREVIEW is expected as "mode 3".
        calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void PlayAnimation(std::string_view animation) override { calls.push_back("play " + std::string(animation)); }
    void PlayAnimation(int index, std::string_view animation) override {
        calls.push_back("play " + std::to_string(index) + " " + std::string(animation));
    }
    void PlayMatchSearchStarted() override { calls.emplace_back("search"); }
    void PlayMatchSearchStarted(int index) override { calls.push_back("search " + std::to_string(index)); }
    void PlayMatchFoundParticle() override { calls.emplace_back("found"); }
    void PlayMatchFoundParticle(int index) override { calls.push_back("found " + std::to_string(index)); }
    // The angle is dropped here and in the two calls below, so the recorded list proves that a
    // turn was forwarded but not by how much.
    void Rotate(const Vector3& /*angle*/) override { calls.emplace_back("rotate"); }
    void SetAngle(const Vector3& /*angle*/) override { calls.emplace_back("angle"); }
    void RotateCharacter(const Vector3& /*angle*/, int index) override {
        calls.push_back("rotate " + std::to_string(index));
    }
    void ShowContent() override { calls.emplace_back("show"); }
    void HideContent() override { calls.emplace_back("hide"); }
    void HideContent(int index) override { calls.push_back("hide " + std::to_string(index)); }
    void ResetTransform() override { calls.emplace_back("reset"); }
};

struct RecordingOperator : View::IPodiumOperator {
    // Borrowed from the view and used without a check: it has to be set before the operator is
    // handed to a presenter, and the view's list has to outlive the operator's use.
    std::vector<std::string>* calls = nullptr;
    // std::to_string writes six decimals, which is why a zoom of 0 is expected as "zoom 0.000000".
    void SetZoom(float zoom) override { calls->push_back("zoom " + std::to_string(zoom)); }
    void SetContentMode(ContentMode mode) override {
        calls->push_back("operator mode " + std::to_string(static_cast<int>(mode)));
    }
};

// Fixture for the cases below. Scene objects are made and touched inside Run, which executes the
// call in the world, while frames advance outside it through harness->Step, one sixtieth of a
// second each.
struct PodiumTest : Testing::SkinWorldTest {
    // A stage with three heroes and a weapon figure, its view on the stage's object.
    struct Stage {
        View::PodiumView* view = nullptr;
        Presenter::PodiumPresenter* presenter = nullptr;
        Model::PodiumModel* model = nullptr;
        View::PodiumOperator* podiumOperator = nullptr;
        Engine::Transform* camera = nullptr;
        std::vector<std::vector<bool>> shown; // per hero, its show and hide hooks
    };
    // Builds the objects and wires by hand the fields the components need, then connects view,
    // model and operator through Construct. Without a home screen the presenter gets null, which
    // it has to accept.
    std::unique_ptr<Stage> MakeStage(Shell::IHomeScreenAccess* home = nullptr) {
        auto stage = std::make_unique<Stage>();
        Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Stage");
            Engine::GameObject& content = Engine::GameObject::Create("Content");
            content.transform().SetParent(&object.transform(), false);
            Engine::GameObject& camera = Engine::GameObject::Create("Camera");
            camera.transform().SetParent(&object.transform(), false);
            // Set after the parenting, so it is relative to the stage. The zoom case measures its
            // expected positions from this point, (0, 1, -4).
            camera.transform().setLocalPosition({0.0F, 1.0F, -4.0F});
            stage->camera = &camera.transform();
            stage->view = object.AddComponent<View::PodiumView>();
            // Sized before the loop because each hero's listener keeps the address of its own
            // list; growing the outer vector later would move the lists and leave those addresses
            // dangling.
            stage->shown.resize(3);
            for (std::size_t i = 0; i < 3; ++i) {
                Engine::GameObject& hero = Engine::GameObject::Create("Hero" + std::to_string(i));
                hero.transform().SetParent(&content.transform(), false);
                auto* figure = hero.AddComponent<View::CharacterManneken>();
                // The hero's own transform takes the turns, so a case can read the angle straight
                // from it.
                figure->_contentRoot = &hero.transform();
                figure->_onShowContent.AddListener([list = &stage->shown[i]](bool shown) { list->push_back(shown); });
                stage->view->_charactersViewList.emplace_back(figure);
            }
            // The three hook lists get one entry per hero, to match the indexes 0 to 2 that the
            // cases pass.
            stage->view->_onSetContentList.resize(3);
            stage->view->_onSearchStartedContentList.resize(3);
            stage->view->_onMatchFoundContentList.resize(3);
            stage->view->_weaponView = content.AddComponent<View::WeaponManneken>();
            stage->model = object.AddComponent<Model::PodiumModel>();
            stage->podiumOperator = object.AddComponent<View::PodiumOperator>();
            stage->podiumOperator->_cameraTransform = &camera.transform();
            stage->presenter = object.AddComponent<Presenter::PodiumPresenter>();
            stage->presenter->_camera = camera.AddComponent<Engine::Camera>();
            // The parent of all heroes, and the object that DontRender switches on and off.
            stage->presenter->_content = &content;
            stage->presenter->Construct(*stage->view, *stage->model, *stage->podiumOperator, home);
        });
        // One frame lets the components start. The zoom case shows that an operator which has not
        // started does not move its camera.
        harness->Step(1);
        return stage;
    }
    // Gives an empty string as long as the hero has no content, which the cases use to prove that
    // a content was held back. The index has to be 0 to 2.
    static std::string RigOf(Stage& stage, int index) {
        return stage.view->_charactersViewList[static_cast<std::size_t>(index)]->CurrentRigId();
    }
};

TEST_F(PodiumTest, TheTextureIsSmallerWithEightBitChannelsOnAWeakDevice) {
    const struct {
        int Memory;
        int Side;
        Engine::GraphicsFormat Format;
    } cases[] = {
        {1, 716, Engine::GraphicsFormat::B8G8R8A8_UNorm},
        {1 << 20, 1024, Engine::GraphicsFormat::R16G16B16A16_SFloat},
    };
    for (const auto& entry : cases) {
        // Set before the stage is made, because the presenter sizes its texture while the stage is
        // being set up.
        Run([&] { Engine::SystemInfo::setSystemMemorySize(entry.Memory); });
        auto stage = MakeStage();
        Run([&] {
            const auto& texture = stage->presenter->GetRenderTexture();
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), entry.Side) << entry.Memory;
            EXPECT_EQ(texture->height(), entry.Side) << entry.Memory;
            EXPECT_EQ(texture->graphicsFormat(), entry.Format) << entry.Memory;
            EXPECT_EQ(texture->depth(), 16);
            EXPECT_TRUE(texture->IsCreated());
            EXPECT_EQ(stage->presenter->_camera->targetTexture(), texture);
            // A model already holding a texture of the stage's size keeps it; one of another size gets a new one.
            for (const auto& [width, height] :
                 std::vector<std::pair<int, int>>{{1024, 1024}, {1024, 512}, {512, 1024}}) {
                // With a side of 1024 only the 1024 by 1024 texture is kept; the other two have
                // one side right each, so both sides must be compared. With a side of 716 none of
                // the three is kept.
                Engine::GameObject& other = Engine::GameObject::Create("Other");
                auto* model = other.AddComponent<Model::PodiumModel>();
                // Has to come before Construct, so that the model already holds a texture when the
                // presenter meets it.
                model->Resize(width, height, Engine::RenderTextureFormat::ARGBHalf);
                const auto before = model->GetRenderTexture();
                auto* presenter = other.AddComponent<Presenter::PodiumPresenter>();
                presenter->Construct(*stage->view, *model, *stage->podiumOperator, nullptr);
                const bool kept = model->GetRenderTexture() == before;
                EXPECT_EQ(kept, width == entry.Side && height == entry.Side) << width << " x " << height;
                // This extra presenter shares the stage's view and operator, so it goes before the
                // next size is tried.
                Engine::Object::DestroyImmediate(&other);
            }
            // Resizing tells the stage's users.
            int resized = 0;
            stage->presenter->OnTextureResizedEvent().Subscribe([&resized] { ++resized; });
            stage->model->Resize(512, 256, Engine::RenderTextureFormat::ARGBHalf);
            EXPECT_EQ(resized, 1);
            // The resize replaced the model's texture object, so the camera has to be pointed at
            // the new one or it would go on drawing into the old.
            EXPECT_EQ(stage->presenter->_camera->targetTexture(), stage->model->GetRenderTexture());
        });
    }
}

// Calls the presenter with recording faces and compares the whole list at the end, so a missing,
// extra or misplaced call fails the case.
TEST_F(PodiumTest, ThePresenterForwardsInOrderAndPlaysTheChangeSoundOnlyOnceTheHomeScreenShowed) {
    HomeScreen home;
    RecordingView view;
    RecordingOperator podiumOperator;
    podiumOperator.calls = &view.calls;
    Presenter::PodiumPresenter* presenter = Run([&] {
        Engine::GameObject& object = Engine::GameObject::Create("Stage");
        auto* model = object.AddComponent<Model::PodiumModel>();
        auto* made = object.AddComponent<Presenter::PodiumPresenter>();
        // The expected list opens with "mode 1" although no line below asks for it: setting up the
        // stage already gives the view its first mode.
        made->Construct(view, *model, podiumOperator, &home);
        return made;
    });
    Run([&] {
        // Writes into the same list as the view, which shows that the event is raised before the
        // view receives the angle.
        presenter->OnAngleSet().Subscribe([&](const Vector3&) { view.calls.emplace_back("angle set"); });
        // Neither this content nor the next is followed by "sound" in the list, since the home
        // screen has not reported yet.
        presenter->SetContent("skin_01_01_01", true);
        presenter->SetContent(2, "skin_01_01_01");
        // From here on every content, with or without an index, is followed by "sound".
        home.shown.Invoke();
        presenter->SetContent("weapon_002", false);
        presenter->SetContent(1, "weapon_002");
        presenter->SetContentMode(ContentMode::WEAPON_IN_PREVIEW);
        // One call gives two entries, "play Buy" and then "search"; the indexed call does the same
        // for its hero alone.
        presenter->PlayMatchSearchStarted();
        presenter->PlayMatchSearchStarted(1);
        presenter->SetAngle({0.0F, 30.0F, 0.0F});
        // Reaches both sides: the view is reset and then the operator is sent to zoom 0.
        presenter->ResetTransform();
        // Through the base interface the second argument is a number and not a flag: 0 arrives at
        // the view as an immediate content, 0.5 as a delayed one.
        static_cast<MainMenu::IPodiumPresenter*>(presenter)->SetContent("skin_02_01_01", 0.0F);
        static_cast<MainMenu::IPodiumPresenter*>(presenter)->SetContent("skin_02_01_01", 0.5F);
        EXPECT_EQ(view.calls, (std::vector<std::string>{
                                  "mode 1",
                                  "content skin_01_01_01 later",
                                  "content 2 skin_01_01_01",
                                  "content weapon_002",
                                  "sound",
                                  "content 1 weapon_002",
                                  "sound",
                                  "mode 3",
                                  "operator mode 3",
                                  "play Buy",
                                  "search",
                                  "play 1 Buy",
                                  "search 1",
                                  "angle set",
                                  "angle",
                                  "reset",
                                  "zoom 0.000000",
                                  "content skin_02_01_01",
                                  "sound",
                                  "content skin_02_01_01 later",
                                  "sound",
                              }));
        // The stage goes before the faces it was given.
        Engine::Object::DestroyImmediate(&presenter->gameObject());
    });
}

TEST_F(PodiumTest, DontRenderSwitchesTheContentAndAStageWithoutContentNeverRenders) {
    auto stage = MakeStage();
    Run([&] {
        Presenter::PodiumPresenter& podium = *stage->presenter;
        podium.DontRender(true);
        EXPECT_TRUE(podium.DontRender());
        EXPECT_FALSE(podium._content->activeSelf());
        podium.DontRender(false);
        EXPECT_FALSE(podium.DontRender());
        EXPECT_TRUE(podium._content->activeSelf());
        // With no content there is nothing to draw, so the getter stays true even after rendering
        // was asked for.
        podium._content = nullptr;
        podium.DontRender(false);
        EXPECT_TRUE(podium.DontRender());
    });
}

// The least a viewer can be: it reports its kind, by which the manager picks the stage. Solo
// belongs to the preview stage and Squad to the squad stage.
struct Viewer : Presenter::IPodiumViewerPresenter {
    Presenter::PodiumType type;
    explicit Viewer(Presenter::PodiumType kind) : type(kind) {}
    Presenter::PodiumType Type() const override { return type; }
};

TEST_F(PodiumTest, AStageRendersWhileAnyViewerOfItsKindShows) {
    auto squad = MakeStage();
    auto preview = MakeStage();
    Run([&] {
        // The squad stage comes first and the preview stage second; both have the same type, so
        // the compiler would not notice a swap.
        Presenter::PodiumViewerManager manager(squad->presenter, preview->presenter);
        Viewer first(Presenter::PodiumType::Solo), second(Presenter::PodiumType::Solo);
        Viewer slot(Presenter::PodiumType::Squad);
        // Both stages start switched off, otherwise a stage woken by a viewer would look no
        // different from one left alone.
        squad->presenter->DontRender(true);
        preview->presenter->DontRender(true);

        manager.ShowPodium(first);
        manager.ShowPodium(second);
        EXPECT_FALSE(preview->presenter->DontRender());
        EXPECT_TRUE(squad->presenter->DontRender()) << "a preview viewer woke the squad stage";

        manager.ShowPodium(slot);
        // One Solo viewer is left after this, so the preview stage has to go on rendering; it
        // stops only when the second one hides as well.
        manager.HidePodium(first);
        EXPECT_FALSE(preview->presenter->DontRender()) << "the second preview viewer still shows";
        manager.HidePodium(slot);
        EXPECT_TRUE(squad->presenter->DontRender());
        EXPECT_FALSE(preview->presenter->DontRender()) << "hiding a squad viewer stopped the preview stage";
        manager.HidePodium(second);
        EXPECT_TRUE(preview->presenter->DontRender());
    });
}

TEST_F(PodiumTest, TurningClicksOncePerFortyFiveDegreesHoweverLargeTheStep) {
    constexpr const char* path = "event:/SOUND/base/ui_stone_roll";
    struct Case {
        std::vector<float> steps;
        int clicks;
        // Degrees left in the accumulator after the last step, with their sign.
        float left;
    };
    // A click needs more than 45 degrees, so exactly 45 stays silent and is kept. A click leaves
    // the distance to the nearest multiple of 45, and a tie goes to the even multiple: 67.5 is 1.5
    // steps, counts as 2 and leaves 67.5 - 90 = -22.5, while 112.5 is 2.5 steps, also counts as 2
    // and leaves 22.5. Steps of 45.5 and 45.5 click at 45.5, keep 0.5, then click again at 46 and
    // keep 1.
    const Case cases[] = {
        {{44.0F}, 0, 44.0F},       {{45.0F}, 0, 45.0F},          {{44.0F, 2.0F}, 1, 1.0F},
        {{135.0F}, 1, 0.0F},       {{67.5F}, 1, -22.5F},         {{-46.0F}, 1, -1.0F},
        {{45.5F, 45.5F}, 2, 1.0F}, {{112.5F}, 1, 22.5F},
    };
    for (const Case& c : cases) {
        View::PodiumSoundView* sound = nullptr;
        Engine::GameObject* sounds = nullptr;
        Run([&] {
            // The play count is global, so each case has to start from zero.
            Engine::AudioSystem::Reset();
            Engine::AudioSystem::RegisterEvent({.path = path, .length = 0.1F});
            sounds = &Engine::GameObject::Create("Sounds");
            // Binds the sound's name to the path whose plays are counted below.
            sounds->AddComponent<UISound>()->_audioEvents.push_back({"ui_stone_roll", AudioEvent(path)});
            sound = sounds->AddComponent<View::PodiumSoundView>();
            sound->_uiSoundPlayer = sounds->AddComponent<UISoundPlayer>();
        });
        harness->Step(1);
        int clicks = 0;
        for (float step : c.steps) {
            Run([&] { sound->AccumulateRotation(step); });
            harness->Step(1);
            // Assigned and not added, because the recorder gives the running total since the
            // reset.
            clicks = Run([&] { return Engine::AudioSystem::Recorder().Played(path); });
        }
        EXPECT_EQ(clicks, c.clicks) << "first step " << c.steps.front();
        EXPECT_FLOAT_EQ(sound->_clickSoundAccumulator, c.left) << "first step " << c.steps.front();
        Run([&] {
            sound->ResetAccumulator();
            EXPECT_EQ(sound->_clickSoundAccumulator, 0.0F);
            // Removes this case's sound objects before the next case creates its own.
            Engine::Object::DestroyImmediate(sounds);
        });
    }
    Run([] { Engine::AudioSystem::Reset(); });
}

// A model that is no scene component, outliving the stage.
struct OutlivingModel : Model::IPodiumModel {
    Engine::Event<void()> resized;
    std::shared_ptr<Engine::RenderTexture> texture;
    Engine::Event<void()>& OnTextureResizedEvent() override { return resized; }
    void Resize(int width, int height, Engine::RenderTextureFormat format) override {
        // The new texture is stored before the event is raised, so a listener that asks for it
        // gets the new one.
        texture = std::make_shared<Engine::RenderTexture>(width, height, 16, format);
        resized.Invoke();
    }
    const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const override { return texture; }
};

// Checks unsubscribing from both ends. The first stage loses its model and home screen before it
// is destroyed itself; the second is destroyed while its model and home screen live on and still
// raise events.
TEST_F(PodiumTest, AStageLeavesWhatItListensToWhetherThatWentFirstOrOutlivesIt) {
    OutlivingModel outliving;
    RecordingView view;
    RecordingOperator podiumOperator;
    podiumOperator.calls = &view.calls;
    int heard = 0;
    Presenter::PodiumPresenter* early = nullptr;
    Presenter::PodiumPresenter* late = nullptr;
    Model::PodiumModel* model = nullptr;
    Shell::HomeScreenAccess* access = nullptr;
    HomeScreen outlivingHome;
    // Destroyed without ever being constructed, so its teardown has to cope with having no view,
    // model, operator or home screen.
    Presenter::PodiumPresenter* unconstructed = nullptr;
    Run([&] {
        // A model and a home screen that are scene components and go before the stage.
        access = Engine::GameObject::Create("Home").AddComponent<Shell::HomeScreenAccess>();
        Engine::GameObject& first = Engine::GameObject::Create("First");
        model = first.AddComponent<Model::PodiumModel>();
        early = first.AddComponent<Presenter::PodiumPresenter>();
        early->Construct(view, *model, podiumOperator, access);
        // A model that is none and outlives the stage.
        late = Engine::GameObject::Create("Second").AddComponent<Presenter::PodiumPresenter>();
        late->Construct(view, outliving, podiumOperator, &outlivingHome);
        unconstructed = Engine::GameObject::Create("Third").AddComponent<Presenter::PodiumPresenter>();
        // Subscribes to the presenter and not to the model, so the count moves only if the
        // presenter passes the model's event on.
        late->OnTextureResizedEvent().Subscribe([&heard] { ++heard; });
    });
    harness->Step(1);
    Run([&] {
        // Proves that the link works first; without this, the unchanged count at the end would say
        // nothing.
        outliving.Resize(8, 8, Engine::RenderTextureFormat::ARGB32);
        EXPECT_EQ(heard, 1);
        // The order matters: model and home screen go before the presenter that listens to them.
        Engine::Object::DestroyImmediate(model);
        Engine::Object::DestroyImmediate(access);
        Engine::Object::DestroyImmediate(early);
        Engine::Object::DestroyImmediate(late);
        Engine::Object::DestroyImmediate(unconstructed);
        // Both events now have no living stage behind them. A subscription left over from the
        // second stage would run into a destroyed presenter here.
        outliving.Resize(8, 8, Engine::RenderTextureFormat::ARGB32);
        outlivingHome.shown.Invoke();
        EXPECT_EQ(heard, 1) << "the destroyed stage no longer listens";
    });
}

TEST_F(PodiumTest, OfTwoDelayedContentsWithinTheDelayOnlyTheSecondIsAppliedOnce) {
    auto stage = MakeStage();
    Run([&] { stage->view->SetContent("skin_01_01_01", true); });
    harness->Step(6); // 0.1 s
    // Restarts the wait. The checks below bracket the delay between 0.183 and 0.217 seconds,
    // counted from this request.
    Run([&] { stage->view->SetContent("skin_04_01_01", true); });
    harness->Step(11); // 0.183 s after the second
    // By now 17 frames, about 0.283 seconds, have passed since the first request. It would have
    // been applied already if the second had not dropped it.
    EXPECT_TRUE(Run([&] { return RigOf(*stage, 0); }).empty());
    EXPECT_TRUE(stage->shown[0].empty());
    harness->Step(2); // 0.217 s
    EXPECT_EQ(Run([&] { return RigOf(*stage, 0); }), "Female");
    EXPECT_EQ(stage->shown[0], std::vector<bool>{true});
    // Another half second shows that the content is applied once and does not come back.
    harness->Step(30);
    EXPECT_EQ(stage->shown[0], std::vector<bool>{true});

    // Without delay the content comes at once and cancels a pending one.
    Run([&] {
        stage->view->SetContent("skin_01_01_01", true);
        stage->view->SetContent("skin_02_01_01", false);
        // The skin that was cancelled gives the same rig, so this line proves only that a content
        // came at once; the count below settles which requests were applied.
        EXPECT_EQ(RigOf(*stage, 0), "universal");
    });
    harness->Step(30);
    // One show from the first part and one from the immediate content. A third entry would be the
    // cancelled request arriving late.
    EXPECT_EQ(stage->shown[0], (std::vector<bool>{true, true}));
}

TEST_F(PodiumTest, AFoundMatchLocksTheContentAndHidesEveryHeroAfterItsDelay) {
    auto stage = MakeStage();
    Run([&] {
        // Given before the lock, so hero 1 has a rig that a later content could wrongly replace.
        stage->view->SetContent(1, "skin_01_01_01");
        // Only hero 1 is named, yet the lock covers all three: none of the next three contents
        // gets through, by index or without one.
        stage->view->PlayMatchFoundParticle(1);
        stage->view->SetContent("skin_04_01_01", false);
        stage->view->SetContent(1, "skin_04_01_01");
        stage->view->SetContent(2, "skin_04_01_01");
        EXPECT_TRUE(RigOf(*stage, 0).empty());
        // The refused skin would have changed this rig to "Female".
        EXPECT_EQ(RigOf(*stage, 1), "universal");
        EXPECT_TRUE(RigOf(*stage, 2).empty());
    });
    harness->Step(35); // 0.583 s
    // Hero 1 has been shown and not yet hidden, so the hide falls between 0.583 and 0.617 seconds
    // after the match was found.
    EXPECT_EQ(stage->shown[1], std::vector<bool>{true});
    harness->Step(2); // 0.617 s
    for (std::size_t i = 0; i < 3; ++i) {
        // Heroes 0 and 2 never had a content, but their hooks still have to report the hide.
        ASSERT_FALSE(stage->shown[i].empty()) << i;
        EXPECT_FALSE(stage->shown[i].back()) << i;
    }
}

TEST_F(PodiumTest, TheModeChoosesWhichFigureTakesContentTurnsAndTriggers) {
    Run([] {
        auto controller = std::make_shared<Engine::AnimatorController>("Podium");
        controller->AddParameter("Buy", Engine::AnimatorControllerParameterType::Trigger);
        controller->AddLayer("Base").AddState("Idle", 1.0F, true);
        DC::IdentifableAnimatorController entry;
        entry.Id = "skin_01_01";
        entry.Value = controller;
        // Replaces the whole animator list in data shared by the process; TearDown clears the
        // registry so that later tests do not see this entry.
        MetaRegistryData::CustomizationServerData()->Animators = std::vector{entry};
    });
    auto stage = MakeStage();
    Run([&] {
        View::PodiumView& view = *stage->view;
        view.SetContentMode(ContentMode::WEAPON_IN_PREVIEW);
        EXPECT_EQ(view.CurrentView(), static_cast<View::IPodiumViewContent*>(view._weaponView.Get()));
        view.SetContent("weapon_008", false);
        EXPECT_NE(view._weaponView->Weapon(), nullptr);
        // Has to pass without an exception, as the weapon is the current figure.
        view.PlayAnimation("Buy"); // nothing to animate on a weapon
        // Back in a character mode, content without an index goes to hero 0 again.
        view.SetContentMode(ContentMode::CHARACTER_SOLO);
        view.SetContent("skin_01_01_01", false);
        EXPECT_EQ(RigOf(*stage, 0), "universal");
        // A negative index is silently ignored here, whereas index 3, one past the last hero,
        // throws; RotateCharacter throws for a negative index too.
        view.PlayAnimation(-1, "Buy");
        EXPECT_FALSE(view._charactersViewList[0]->CurrentAnimator()->IsTriggerSet("Buy"));
        view.PlayAnimation(0, "Buy");
        EXPECT_TRUE(view._charactersViewList[0]->CurrentAnimator()->IsTriggerSet("Buy"));
        EXPECT_THROW(view.PlayAnimation(3, "Buy"), std::out_of_range);
        EXPECT_THROW(view.SetContent(3, "skin_01_01_01"), std::out_of_range);
        EXPECT_THROW(view.RotateCharacter({0.0F, 10.0F, 0.0F}, -1), std::out_of_range);
        // The first and the last valid index. Hero 2 has no content and turns all the same.
        for (int index : {0, 2}) {
            view.RotateCharacter({0.0F, 10.0F, 0.0F}, index);
            EXPECT_NEAR(view._charactersViewList[static_cast<std::size_t>(index)]->_contentRoot->localEulerAngles().y,
                        10.0F, 1e-3F)
                << index;
        }
    });
}

TEST_F(PodiumTest, ResettingTheStageTurnsTheHeroBackAndPutsTheCameraAtZoomZero) {
    auto stage = MakeStage();
    Run([&] {
        // The camera ends at its start position minus ten times the curves' values. At zoom 1 that
        // gives y = 1 - 10 * 0.2 = -1 and z = -4 + 10 * 0.3 = -1; at zoom 0 it gives x = -10 * 0.1
        // = -1 and z = -4 + 10 * 0.05 = -3.5.
        stage->podiumOperator->_x = Engine::AnimationCurve::Linear(0.0F, 0.1F, 1.0F, 0.0F);
        stage->podiumOperator->_y = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 0.2F);
        stage->podiumOperator->_z = Engine::AnimationCurve::Linear(0.0F, -0.05F, 1.0F, -0.3F);
        stage->presenter->Zoom(1.5F);
        const Vector3 full = stage->camera->localPosition();
        EXPECT_NEAR(full.y, 1.0F - 2.0F, 1e-4F) << "clamped to 1";
        EXPECT_NEAR(full.z, -4.0F + 3.0F, 1e-4F);
        stage->presenter->Rotate({0.0F, 40.0F, 0.0F});
        // Leaves the camera at zoom 0, which these curves place away from the start position in x
        // and z.
        stage->presenter->ResetTransform();
        const Vector3 zero = stage->camera->localPosition();
        EXPECT_NEAR(zero.x, -1.0F, 1e-4F);
        EXPECT_NEAR(zero.y, 1.0F, 1e-4F);
        EXPECT_NEAR(zero.z, -4.0F + 0.5F, 1e-4F);
        EXPECT_NEAR(stage->view->_charactersViewList[0]->_contentRoot->localEulerAngles().y, 0.0F, 1e-3F);

        stage->presenter->Zoom(1.0F);
        // Unlike zoom 0, this ignores the curves: z returns to -4 and not to -3.5.
        stage->podiumOperator->Unzoom();
        EXPECT_NEAR(stage->camera->localPosition().z, -4.0F, 1e-4F) << "back at the start position";

        // An operator that has not started moves nothing.
        Engine::GameObject& camera = Engine::GameObject::Create("Unstarted camera");
        camera.transform().setLocalPosition({0.0F, 1.0F, -4.0F});
        // No frame passes between creating this operator and using it, so it has not started and
        // has no start position to move from.
        auto* unstarted = Engine::GameObject::Create("Unstarted").AddComponent<View::PodiumOperator>();
        unstarted->_cameraTransform = &camera.transform();
        // With this curve a started operator would take z from -4 to -1 at zoom 1, so the check
        // below would notice any movement.
        unstarted->_z = stage->podiumOperator->_z;
        unstarted->SetZoom(1.0F);
        unstarted->Unzoom();
        EXPECT_NEAR(camera.transform().localPosition().z, -4.0F, 1e-4F);
        EXPECT_NEAR(camera.transform().localPosition().y, 1.0F, 1e-4F);
    });
}

} // namespace
} // namespace VT::MainMenu::Podium
