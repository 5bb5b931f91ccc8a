#include "core/scene/ImageSequenceRecorder.h"
#include "core/scene/JpegImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/Paths.h"
#include "engine/time/Clock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

namespace fs = std::filesystem;

struct RecorderTest : ::testing::Test {
    Engine::Testing::TempDir dir;
    const fs::path& root = dir.Path();
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    std::shared_ptr<ImageSequenceRecorderData> data = std::make_shared<ImageSequenceRecorderData>();

    RecorderTest() {
        Engine::Paths::SetPersistentDataPath(root.string());
        Engine::Screen::SetResolution(800, 600);
        Engine::GameObject& camera = Engine::GameObject::Create("Main Camera");
        camera.setTag("MainCamera");
        camera.AddComponent<Engine::Camera>()->setBackgroundColor(Engine::Color(0.2F, 0.4F, 0.6F, 1.0F));
        data->RecordRate = 0.05F;
        data->OutputWidth = 40;
    }
    ~RecorderTest() override { Engine::Paths::SetPersistentDataPath(""); }

    ImageSequenceRecorder& MakeRecorder() {
        auto* recorder = Engine::GameObject::Create("Recorder").AddComponent<ImageSequenceRecorder>();
        recorder->Data = data;
        Frames(1); // started: the folder exists
        return *recorder;
    }
    void Frames(int count) { runtime.RunFrames(count, 0.02); }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / "Screenshots")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::optional<RgbImage> Image(const std::string& name) const {
        std::ifstream in(root / "Screenshots" / name, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return JpegImage::Decode(bytes);
    }
};

TEST_F(RecorderTest, RecordingsWriteNumberedImagesAndTheNumbersGoOn) {
    ImageSequenceRecorder& recorder = MakeRecorder();
    recorder.StartRecord();
    Frames(8);                    // a frame every 0.06 s of 0.02 s frames: 2 frames
    EXPECT_TRUE(Files().empty()); // held until stopped
    EXPECT_GT(recorder.StopRecording(), 0u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Screenshot_0.jpg", "Screenshot_1.jpg"}));
    EXPECT_EQ(recorder.RecordingWidth, 40);
    EXPECT_EQ(recorder.RecordingHeight, 30);
    auto image = Image("Screenshot_0.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 40);
    EXPECT_EQ(image->Height, 30);
    EXPECT_NEAR(image->Pixels[2], 153, 12); // the camera's background blue

    std::ofstream(root / "Screenshots" / "stray.txt") << "left over";
    recorder.StartRecord();
    Frames(8);
    recorder.StopRecording();
    EXPECT_EQ(Files(), (std::vector<std::string>{"Screenshot_2.jpg", "Screenshot_3.jpg"}));
}

TEST_F(RecorderTest, AFullBufferIsWrittenWhileRecording) {
    data->WriteBufferSize = 1;
    ImageSequenceRecorder& recorder = MakeRecorder();
    recorder.StartRecord();
    Frames(9);
    EXPECT_EQ(Files().size(), 2u);
    recorder.StopRecording();
    EXPECT_EQ(recorder.BufferedFrames(), 0u);
}

TEST_F(RecorderTest, OneRecorderLivesAcrossLoadsAndALaterOneRemovesItself) {
    ImageSequenceRecorder& recorder = MakeRecorder();
    EXPECT_EQ(ImageSequenceRecorder::Instance(), &recorder);
    EXPECT_EQ(recorder.gameObject().scene().name(), "DontDestroyOnLoad");
    Engine::GameObject& second = Engine::GameObject::Create("Second");
    Engine::Ref<Engine::GameObject> secondRef(second);
    second.AddComponent<ImageSequenceRecorder>();
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ImageSequenceRecorder::Instance(), &recorder);
}

TEST_F(RecorderTest, CompressingReencodesEveryImageNarrowerAndSkipsWhatIsNoImage) {
    ImageSequenceRecorder& recorder = MakeRecorder();
    recorder.StartRecord();
    Frames(4);
    recorder.StopRecording();
    std::ofstream(root / "Screenshots" / "notes.txt") << "not an image";

    auto* compressor = Engine::GameObject::Create("Compressor").AddComponent<ImageSequenceCompressor>();
    auto narrow = std::make_shared<ImageSequenceRecorderData>(*data);
    narrow->OutputWidth = 20;
    compressor->Data = narrow;
    compressor->CompressCurrentImageSequence();
    auto image = Image("Screenshot_0.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 20);
    EXPECT_EQ(image->Height, 15);
}

TEST(JpegImageTest, EncodedImagesDecodeToTheSameSizeAndGarbageDoesNot) {
    RgbImage image{4, 2, std::vector<std::uint8_t>(4 * 2 * 3, 200)};
    auto encoded = JpegImage::Encode(image, 90);
    ASSERT_TRUE(encoded);
    auto decoded = JpegImage::Decode(*encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width, 4);
    EXPECT_EQ(decoded->Height, 2);
    EXPECT_NEAR(decoded->Pixels[0], 200, 3);

    const std::vector<std::uint8_t> garbage{0xFF, 0xD8, 0x00, 0x01, 0x02};
    EXPECT_FALSE(JpegImage::Decode(garbage));
    EXPECT_FALSE(JpegImage::Decode(std::vector<std::uint8_t>(encoded->begin(), encoded->begin() + 20)));
    EXPECT_FALSE(JpegImage::Encode(RgbImage{}, 50));
    EXPECT_EQ(image.Resized(2, 1).Pixels, std::vector<std::uint8_t>(6, 200));
}

} // namespace
} // namespace VT
