// The UI's hot paths: hit-testing and one trigger step over 200 colliders, drawing a full
// 1080 x 1920 frame (alone, and over the camera scene's picture and face mask), and the snapshot
// as the share screen takes it (read-back, alpha made opaque, the preview's texture, the JPEG and
// its file written and synced) against libjpeg-turbo encoding the same pixels plus the same file
// written and synced by hand (goal 1.1x).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/GoalRatios.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Storage.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Snapshot.h"
#include "engine/render/MeshFill.h"
#include "engine/render/face/FaceLayout.h"
#include "engine/render/face/FaceTracker.h"
#include "engine/render/face/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/systems/UiSystems.h"

namespace {

engine::GameObject& Box(const std::string& name, engine::Rect r, engine::GameObject* parent = nullptr) {
    auto& go = engine::GameObject::Create(name, parent);
    auto& t = go.transform();
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0.5f, 0.5f};
    t.sizeDelta = r.size();
    t.anchoredPosition = {r.x, r.y};
    return go;
}

engine::TexturePtr Picture(int w, int h) {
    auto t = engine::Texture::Create(w, h, "pic");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = t->rgba.data() + (size_t(y) * w + x) * 4;
            p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h), p[2] = 128, p[3] = 255;
        }
    t->MarkChanged();
    return t;
}

// 200 objects: 12 wheels of 16 cards each (turned), plus 8 fixed trigger zones.
struct ColliderScene {
    engine::Engine engine;
    engine::UiSystems ui{engine, false};
    std::vector<engine::GameObject*> wheels;
    ColliderScene() {
        engine::SetLogToStderr(false);
        engine.SetScreenSize(1080, 1920);
        for (int w = 0; w < 12; ++w) {
            auto& wheel = Box("wheel", {180.0f + 360 * (w % 3), 200.0f + 400 * (w / 3), 0, 0});
            for (int i = 0; i < 16; ++i) {
                auto& slot = engine::GameObject::Create("slot", &wheel);
                slot.transform().sizeDelta = {0, 0};
                slot.transform().localEulerAngles = {0, 0, 22.5f * i};
                auto& card = engine::GameObject::Create("card", &slot);
                card.transform().sizeDelta = {60, 40};
                card.transform().anchoredPosition = {120, 0};
                card.AddComponent<engine::Image>();
                card.AddComponent<engine::BoxCollider2D>().size = {60, 40};
            }
            wheels.push_back(&wheel);
        }
        for (int z = 0; z < 8; ++z) {
            auto& zone = Box("zone", {300.0f + 100 * z, 960, 80, 80});
            auto& c = zone.AddComponent<engine::BoxCollider2D>();
            c.size = {80, 80};
            c.isTrigger = true;
        }
        // Triggers against cards: make every fourth card a trigger too.
        int i = 0;
        for (auto* c : engine::Physics2D::Colliders())
            if (i++ % 4 == 0) c->isTrigger = true;
    }
};

void BM_HitTest200(benchmark::State& state) {
    ColliderScene s;
    int i = 0;
    for (auto _ : state) {
        engine::Vec2 p{float((i * 37) % 1080), float((i * 91) % 1920)};
        benchmark::DoNotOptimize(s.ui.events.Raycast(p));
        ++i;
    }
}
BENCHMARK(BM_HitTest200);

void BM_TriggerStep200(benchmark::State& state) {
    ColliderScene s;
    float angle = 0;
    for (auto _ : state) {
        angle += 3;
        for (auto* w : s.wheels) w->transform().localEulerAngles = {0, 0, angle};
        s.ui.physics.Step();
    }
    state.counters["colliders"] = double(engine::Physics2D::Colliders().size());
}
BENCHMARK(BM_TriggerStep200);

// A screen of 30 images (sprites of 256 x 256, some turned, some half transparent) and 20 labels.
struct DrawScene {
    engine::Engine engine;
    engine::UiSystems ui{engine, true};
    DrawScene() {
        engine::SetLogToStderr(false);
        engine.SetScreenSize(1080, 1920);
        Box("bg", {540, 960, 1080, 1920}).AddComponent<engine::Image>().color = engine::Color(0.1f, 0.1f, 0.2f);
        auto sprite = engine::Sprite::Create(Picture(256, 256));
        for (int i = 0; i < 30; ++i) {
            auto& go = Box("img", {100.0f + 180 * (i % 6), 150.0f + 320 * (i / 6), 160, 160});
            auto& img = go.AddComponent<engine::Image>();
            img.sprite = sprite;
            if (i % 3 == 1) go.transform().localEulerAngles = {0, 0, 15.0f * i};
            if (i % 4 == 2) img.color.a = 0.5f;
        }
        for (int i = 0; i < 20; ++i) {
            auto& go = Box("label", {280.0f + 520 * (i % 2), 100.0f + 90 * i, 500, 80});
            auto& t = go.AddComponent<engine::Text>();
            t.SetText("Player " + std::to_string(i + 1) + " 37%");
            t.fontSize = 36;
            t.fontStyle = i % 2 ? engine::Text::FontStyle::Bold : engine::Text::FontStyle::Normal;
            t.alignment = engine::Text::Anchor::MiddleCenter;
            t.color = engine::Color::White();
        }
    }
};

void BM_DrawFrame1080x1920(benchmark::State& state) {
    DrawScene s;
    for (auto _ : state) s.ui.renderer.Draw();
}
BENCHMARK(BM_DrawFrame1080x1920)->Unit(benchmark::kMillisecond);

// The same screen in the camera scene: a 720 x 1280 still from the front camera drawn behind it,
// covering the screen, and a 512 x 512 mask on the face.
void BM_DrawCameraFrame1080x1920(benchmark::State& state) {
    DrawScene s;
    auto camera = std::make_shared<engine::CameraSource>();
    camera->AddFrame(Picture(720, 1280), engine::Rect(0.3f, 0.4f, 0.4f, 0.3f));
    engine::CameraSource::SetFront(camera);
    auto& layer = engine::GameObject::Create("face layer");
    layer.AddComponent<engine::MeshRenderer>().material.mainTexture = Picture(512, 512);
    auto& tracker = engine::GameObject::Create("tracker").AddComponent<engine::FaceTracker>();
    tracker.faceLayer = &layer;
    s.engine.Step(1.0 / 60);  // starts the tracker: it attaches to the renderer
    for (auto _ : state) s.ui.renderer.Draw();
    engine::CameraSource::SetFront(nullptr);
}
BENCHMARK(BM_DrawCameraFrame1080x1920)->Unit(benchmark::kMillisecond);

std::filesystem::path ShotFile(const char* name) {
    return std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(::getpid()) + "-" + name);
}

// The snapshot of the share screen as it takes it: read back the capture area (1080 x 960) into
// the preview's texture (the previous shot's, kept as the screen keeps it), encode the JPEG at
// quality 100 and write the file (temporary file, sync, rename).
void BM_SnapshotOurPath(benchmark::State& state) {
    DrawScene s;
    s.ui.renderer.Draw();
    const auto file = ShotFile("shot.jpg");
    const engine::Rect area{0, 480, 1080, 960};
    engine::TexturePtr preview;
    for (auto _ : state)
        if (!engine::render::TakeSnapshot(area, preview, file, 100).ok()) state.SkipWithError("not written");
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_SnapshotOurPath)->Unit(benchmark::kMillisecond);

// Its bare baseline: the same pixels (read once, before timing) through tjCompress2, and the file
// written with plain system calls the same way, as durably (temporary file, fsync, rename, then the
// folder synced so that the rename survives a power cut: a third of a millisecond on this disk,
// which the baseline left out).
void BM_SnapshotTurboAndWrite(benchmark::State& state) {
    DrawScene s;
    s.ui.renderer.Draw();
    auto img = s.ui.renderer.ReadPixels({0, 480, 1080, 960});
    const auto file = ShotFile("turbo.jpg");
    const auto temporary = ShotFile("turbo.jpg.tmp");
    tjhandle h = tjInitCompress();
    size_t bytes = 0;
    for (auto _ : state) {
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(h, img.rgba.data(), img.width, 0, img.height, TJPF_RGBA, &out, &size, TJSAMP_444, 100,
                    TJFLAG_ACCURATEDCT);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, out, size) == ssize_t(size) && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) state.SkipWithError("not written");
        const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::fsync(folder) != 0) state.SkipWithError("folder not synced");
        if (folder >= 0) ::close(folder);
        bytes = size;
        tjFree(out);
    }
    tjDestroy(h);
    std::filesystem::remove(file);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SnapshotTurboAndWrite)->Unit(benchmark::kMillisecond);

// The same buffer straight into tjCompress2 (same pixel format, subsampling and DCT).
void BM_JpegTurboDirect(benchmark::State& state) {
    DrawScene s;
    s.ui.renderer.Draw();
    auto img = s.ui.renderer.ReadPixels({0, 480, 1080, 960});
    tjhandle h = tjInitCompress();
    size_t bytes = 0;
    for (auto _ : state) {
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(h, img.rgba.data(), img.width, 0, img.height, TJPF_RGBA, &out, &size, TJSAMP_444, 100,
                    TJFLAG_ACCURATEDCT);
        bytes = size;
        benchmark::DoNotOptimize(out);
        tjFree(out);
    }
    tjDestroy(h);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_JpegTurboDirect)->Unit(benchmark::kMillisecond);

// Encoding alone, to tell the read-back from the encoder.
void BM_JpegEncodeOnly(benchmark::State& state) {
    DrawScene s;
    s.ui.renderer.Draw();
    auto img = s.ui.renderer.ReadPixels({0, 480, 1080, 960});
    for (auto _ : state) benchmark::DoNotOptimize(engine::image::EncodeJpeg(img, 100));
}
BENCHMARK(BM_JpegEncodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Read-back alone.
void BM_ReadPixels1080x960(benchmark::State& state) {
    DrawScene s;
    s.ui.renderer.Draw();
    for (auto _ : state) benchmark::DoNotOptimize(s.ui.renderer.ReadPixels({0, 480, 1080, 960}));
}
BENCHMARK(BM_ReadPixels1080x960)->Unit(benchmark::kMicrosecond);
// The face mesh alone, as the camera scene lays it on every camera frame: a face 480 pixels
// across on a 1080 x 1920 screen, turned 12 degrees, with a 512 x 512 mask that is clear but for
// two painted cheeks (most masks are mostly clear).
void BM_FaceMeshFill(benchmark::State& state) {
    std::vector<uint32_t> screen(size_t(1080) * 1920, 0xFF336699u);
    std::vector<uint32_t> mask(size_t(512) * 512, 0);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            for (int cx : {150, 362})
                if ((x - cx) * (x - cx) + (y - 300) * (y - 300) < 40 * 40) mask[size_t(y) * 512 + x] = 0xE6C8102Eu;
    const engine::PixelImage target{reinterpret_cast<uint8_t*>(screen.data()), 1080, 1920, 1080 * 4, false};
    const engine::PixelImage texture{reinterpret_cast<uint8_t*>(mask.data()), 512, 512, 512 * 4, true};
    const engine::ClearBlocks clear(texture);  // made once per mask picture, as the renderer does
    const float turn = 12 * 3.14159265f / 180, c = std::cos(turn), s = std::sin(turn);
    std::vector<engine::Vec2> device, texel;
    for (const auto& p : engine::face::LayoutPoints()) {
        const float x = (p.x - 0.5f) * 480, y = (p.y - 0.5f) * 480;
        device.push_back({540 + c * x - s * y, 900 + s * x + c * y});
        const engine::Vec2 uv = engine::face::TextureUv(p);
        texel.push_back({uv.x * 512, uv.y * 512});
    }
    for (auto _ : state) {
        for (const auto& t : engine::face::Triangles())
            engine::FillTriangle(target, texture, {device[t[0]], device[t[1]], device[t[2]]},
                                 {texel[t[0]], texel[t[1]], texel[t[2]]}, &clear);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_FaceMeshFill)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    return benchbase::RunWithGoals(
        argc, argv,
        {{"snapshot (read-back, texture, JPEG, synced file) / libjpeg-turbo encode plus the file",
          "BM_SnapshotOurPath", "BM_SnapshotTurboAndWrite", 1.1,
          2}});  // each side waits for the disk twice (the file's sync, the folder's): twice the pairs
}
