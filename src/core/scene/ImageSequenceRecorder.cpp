/*
 * Records the main camera as numbered JPEG files and can later shrink those files in place. While
 * recording, a coroutine captures and encodes one image per interval into a memory buffer, and
 * Update writes the buffer out when it grows past its limit. StopRecording and OnDestroy write
 * what is left. The recorder and the compressor each keep a single instance and meet only through
 * the files in the folder that their Data names.
 */
#include "core/scene/ImageSequenceRecorder.h"

#include "core/scene/JpegImage.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/resources/Paths.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace VT {

namespace {

namespace fs = std::filesystem;

// Lists the regular files of a folder without throwing; a folder that cannot be opened gives an
// empty list. The list is complete before the caller starts to delete or rewrite files, so the
// directory walk is not disturbed. Paths sort as text, so a name ending in 10.jpg comes before the
// same name ending in 2.jpg.
std::vector<fs::path> FilesIn(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A file that cannot be opened yields no bytes.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine's textures hold rows from the bottom up; JPEG from the top down.
RgbImage ToRgb(const Engine::Texture2D& texture) {
    RgbImage image;
    image.Width = texture.width();
    image.Height = texture.height();
    image.Pixels.reserve(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 3);
    const auto& pixels = texture.GetPixels32();
    // In a 2 x 2 texture the pixels are taken in the order 2, 3, 0, 1. Alpha is dropped.
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const Engine::Color32& pixel = pixels[static_cast<std::size_t>(y * image.Width + x)];
            image.Pixels.insert(image.Pixels.end(), {pixel.r, pixel.g, pixel.b});
        }
    }
    return image;
}

} // namespace

std::string ImageSequenceRecorderData::RecordingFolder() const {
    // Joined as plain text with no separator added, so the directory name has to bring its own if
    // the path does not end in one.
    return Engine::Paths::PersistentDataPath() + DirectoryName;
}

void ImageSequenceRecorder::Awake() {
    // A second recorder removes its whole object and leaves the first registered.
    if (*_instance && _instance->Get() != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    _instance = this;
    Engine::Object::DontDestroyOnLoad(&gameObject());
}

void ImageSequenceRecorder::Start() {
    std::error_code error;
    fs::create_directories(Data->RecordingFolder(), error);
    if (error) {
        KLogger::LogError("[ImageSequenceRecorder] cannot create " + Data->RecordingFolder() + ": " + error.message());
    }
}

void ImageSequenceRecorder::StartRecord() {
    // Set before the coroutine starts, because Record's loop runs only while it is true.
    IsRecording = true;
    _recordTime = 0.0F;
    for (const fs::path& file : FilesIn(Data->RecordingFolder())) {
        std::error_code error;
        fs::remove(file, error);
    }
    // One recording task: one left from an earlier recording would resume into this one.
    StopCoroutine(_recording);
    _recording = StartCoroutine(Record());
}

std::uintmax_t ImageSequenceRecorder::StopRecording() {
    // The capture task is ended before the buffer is saved, and the sizes are summed after that,
    // so the total includes the last images.
    IsRecording = false;
    StopCoroutine(_recording);
    Save();
    std::uintmax_t total = 0;
    for (const fs::path& file : FilesIn(Data->RecordingFolder())) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(file, error);
        // A file whose size cannot be read counts as 0, since the call then returns the largest
        // possible value.
        total += error ? 0 : size;
    }
    return total;
}

void ImageSequenceRecorder::Update() {
    if (!IsRecording) {
        return;
    }
    _recordTime += Engine::Time::deltaTime();
    // Saves once the buffer exceeds the limit: with 5, at the sixth image. The clamp matters
    // because a negative limit would turn into a huge unsigned number and the buffer would not be
    // written from here.
    if (_writeBuffer.size() > static_cast<std::size_t>(std::max(Data->WriteBufferSize, 0))) {
        Save();
    }
}

void ImageSequenceRecorder::OnDestroy() {
    Save();
    // A duplicate being destroyed must not clear the slot that the first recorder holds.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

Engine::Task<> ImageSequenceRecorder::Record() {
    while (IsRecording) {
        // Waits before capturing, so the first image comes one interval after the start.
        co_await Engine::WaitForSeconds(Data->RecordRate);
        Capture();
    }
}

void ImageSequenceRecorder::Capture() {
    Engine::Camera* camera = Engine::Camera::main();
    const int width = Data->OutputWidth;
    const int screenWidth = Engine::Screen::width();
    if (!camera || width <= 0 || screenWidth <= 0) {
        return;
    }
    // Keeps the screen's proportions: 640 wide on a 1920 x 1080 screen gives 360. A very flat
    // screen would round down to 0, hence the minimum of 1.
    const int height = std::max(1, width * Engine::Screen::height() / screenWidth);
    // The two textures are made together, so their sizes agree when the pixels are copied from one
    // to the other.
    if (!_renderTexture || _renderTexture->width() != width || _renderTexture->height() != height) {
        _renderTexture = std::make_shared<Engine::RenderTexture>(width, height, 16);
        _screenshot = std::make_shared<Engine::Texture2D>(width, height);
    }
    _renderTexture->Create();
    // The camera's target and the active render texture are borrowed for one render and put back,
    // so the game's own drawing goes on as before.
    std::shared_ptr<Engine::RenderTexture> previousTarget = camera->targetTexture();
    camera->setTargetTexture(_renderTexture);
    camera->Render();
    camera->setTargetTexture(std::move(previousTarget));
    Engine::RenderTexture* previousActive = Engine::RenderTexture::active();
    Engine::RenderTexture::setActive(_renderTexture.get());
    _screenshot->ReadPixels({0.0F, 0.0F, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    _screenshot->Apply();
    Engine::RenderTexture::setActive(previousActive);
    RecordingWidth = width;
    RecordingHeight = height;
    if (auto encoded = JpegImage::Encode(ToRgb(*_screenshot), Data->CompressQuality)) {
        _writeBuffer.push_back(std::move(*encoded));
    }
}

void ImageSequenceRecorder::Save() {
    const fs::path folder = Data->RecordingFolder();
    for (const auto& image : _writeBuffer) {
        WriteFile(folder / (Data->ScreenshotsFileName + std::to_string(_currentScreenshotIndex) + ".jpg"), image);
        // Counts on across saves, so a later batch does not overwrite an earlier one.
        ++_currentScreenshotIndex;
    }
    _writeBuffer.clear();
}

void ImageSequenceCompressor::Start() {
    if (*_instance && _instance->Get() != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    _instance = this;
    Engine::Object::DontDestroyOnLoad(&gameObject());
}

void ImageSequenceCompressor::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void ImageSequenceCompressor::CompressCurrentImageSequence() {
    // Each file is replaced under its own name. JPEG loses detail with every encoding, so running
    // this again on the same folder degrades the images further.
    for (const fs::path& file : FilesIn(Data->RecordingFolder())) {
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        std::optional<RgbImage> image = JpegImage::Decode(bytes);
        if (!image) {
            KLogger::LogError("[ImageSequenceCompressor] not a readable image: " + file.string());
            // The unreadable file stays as it is, and the rest are still processed.
            continue;
        }
        const int width = Data->OutputWidth;
        // The cast makes the whole product floating point. Shrinking 640 x 361 to a width of 320
        // gives 180.5, which rounds to 181.
        const int height = static_cast<int>(std::lround(static_cast<double>(width) * image->Height / image->Width));
        const RgbImage resized = image->Resized(width, std::max(height, 1));
        // Encoding finishes before the file is truncated, so a failed encode leaves the old image
        // intact.
        if (auto encoded = JpegImage::Encode(resized, Data->CompressQuality)) {
            WriteFile(file, *encoded);
        }
    }
}

} // namespace VT
