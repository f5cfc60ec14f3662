/*
 * Plays a looping list of pictures, each with an optional face rectangle, and builds such a list
 * from a description file. Load parses line by line, decodes each picture into a registered
 * texture and appends it with AddFrame; FrameAt later picks one by time. The front camera is one
 * process-wide pointer behind Front and SetFront, separate from the frame lists.
 */
#include "engine/device/camera/CameraSource.h"

#include <cmath>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/Image.h"

namespace engine {

namespace {
std::shared_ptr<CameraSource>& FrontCamera() {
    static std::shared_ptr<CameraSource> camera;
    return camera;
}
}  // namespace

void CameraSource::AddFrame(TexturePtr picture, std::optional<Rect> face) {
    frames_.push_back(CameraFrame{std::move(picture), face});
}

// The pointer refers into frames_, so a later AddFrame may invalidate it when the vector grows.
const CameraFrame* CameraSource::FrameAt(double time) {
    if (frames_.empty()) return nullptr;
    // Written as !(time >= 0) so that NaN is caught along with negative times; both show the first
    // frame.
    if (frames_.size() == 1 || frameSeconds <= 0 || !(time >= 0)) return &frames_.front();
    // With three frames of 1/15 s, time 0.3 gives 0.3 * 15 = 4.5, floored to 4, and 4 % 3 shows
    // the frame at index 1.
    auto index = static_cast<size_t>(std::floor(time / frameSeconds)) % frames_.size();
    return &frames_[index];
}

Result<std::shared_ptr<CameraSource>> CameraSource::Load(const std::filesystem::path& description) {
    auto fail = [](const std::string& why) -> Result<std::shared_ptr<CameraSource>> { return Fail(why); };
    auto text = ReadTextFile(description);
    if (!text.ok()) return fail("cannot read the camera description");
    std::istringstream in(text.value());
    auto camera = std::make_shared<CameraSource>();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF file on the line; removed here, a blank
        // line is recognised as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string file;
        words >> file;
        std::vector<float> numbers;
        float v;
        while (words >> v) numbers.push_back(v);
        // The number loop stops at the end of the line or at the first word that is not a number.
        // Only the first case sets eof, so "a.png 0 0 1 x" is refused rather than read as three
        // numbers.
        if (!words.eof() || (numbers.size() != 0 && numbers.size() != 4))
            return fail("camera description line " + std::to_string(number) + ": picture and four numbers expected");
        auto bytes = ReadFile(description.parent_path() / file);
        if (!bytes.ok()) return fail("camera description line " + std::to_string(number) + ": " + bytes.error());
        auto picture = image::Decode(std::span<const uint8_t>(bytes.value()));
        if (!picture) return fail("camera description line " + std::to_string(number) + ": " + picture.error());
        std::optional<Rect> face;
        if (numbers.size() == 4) face = Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
        camera->AddFrame(TextureFromImage(std::move(*picture), file), face);
    }
    if (camera->empty()) return fail("camera description names no picture");
    return camera;
}

std::shared_ptr<CameraSource> CameraSource::Front() { return FrontCamera(); }
void CameraSource::SetFront(std::shared_ptr<CameraSource> camera) { FrontCamera() = std::move(camera); }

}  // namespace engine
