#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RenderTexture;
class Texture2D;
} // namespace Engine

namespace VT {

// The recorder's settings (a settings asset).
struct ImageSequenceRecorderData {
    // The pause between two frames, in seconds of game time.
    float RecordRate = 0.0F;
    std::string ScreenshotsFileName = "Screenshot_";
    // Below the persistent data folder.
    std::string DirectoryName = "/Screenshots/";
    // Not read.
    std::int32_t RecordQuality = 0;
    // The JPEG quality of recorded and compressed images.
    std::int32_t CompressQuality = 15;
    // The width in pixels of captured and compressed images.
    std::int32_t OutputWidth = 480;
    // Encoded frames kept in memory before they are written.
    std::int32_t WriteBufferSize = 1000;

    // The persistent data path followed by DirectoryName.
    std::string RecordingFolder() const;
};

// A developer tool: records what the main camera shows as numbered JPEG images in the recording folder
// (ScreenshotsFileName + number + ".jpg", the numbers going on across recordings of one run). One
// recorder lives across scene loads; a later one removes its own object.
class ImageSequenceRecorder : public Engine::MonoBehaviour {
public:
    static ImageSequenceRecorder* Instance() { return _instance->Get(); }

    std::shared_ptr<const ImageSequenceRecorderData> Data = std::make_shared<ImageSequenceRecorderData>();
    bool IsRecording = false;
    std::int32_t RecordingWidth = 0;
    std::int32_t RecordingHeight = 0;

    // Empties the recording folder and starts recording.
    void StartRecord();
    // Stops, writes the frames still held and gives the total size in bytes of the folder's files.
    std::uintmax_t StopRecording();
    std::size_t BufferedFrames() const { return _writeBuffer.size(); }
    float RecordTime() const { return _recordTime; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Record();
    void Capture();
    void Save();

    std::vector<std::vector<std::uint8_t>> _writeBuffer;
    std::int32_t _currentScreenshotIndex = 0;
    float _recordTime = 0.0F;
    std::shared_ptr<Engine::RenderTexture> _renderTexture;
    std::shared_ptr<Engine::Texture2D> _screenshot;
    Engine::TaskHandle _recording;
    static inline Engine::PerWorld<Engine::Ref<ImageSequenceRecorder>> _instance;
};

// Re-encodes the recorded images smaller: OutputWidth wide (height in proportion), at CompressQuality.
class ImageSequenceCompressor : public Engine::MonoBehaviour {
public:
    static ImageSequenceCompressor* Instance() { return _instance->Get(); }

    std::shared_ptr<const ImageSequenceRecorderData> Data = std::make_shared<ImageSequenceRecorderData>();

    // Each file of the recording folder in turn is read, resized, encoded and written over; a file that is
    // not a readable image is logged and left.
    void CompressCurrentImageSequence();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<ImageSequenceCompressor>> _instance;
};

} // namespace VT
