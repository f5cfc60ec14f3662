#include "engine/render/face/FaceTracker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/face/FaceDetector.h"
#include "engine/render/face/MeshRenderer.h"

namespace engine {

Rect FaceTracker::CoverRect(Vec2 picture, Vec2 screen) {
    if (picture.x <= 0 || picture.y <= 0) return {0, 0, screen.x, screen.y};
    float scale = std::max(screen.x / picture.x, screen.y / picture.y);
    float w = picture.x * scale, h = picture.y * scale;
    return {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
}

Vec2 FaceTracker::OnScreen(Vec2 p, Vec2 picture, Rect shown) {
    if (picture.x <= 0 || picture.y <= 0) return {shown.x, shown.y};
    return {shown.x + p.x / picture.x * shown.width, shown.y + (1 - p.y / picture.y) * shown.height};
}

void FaceTracker::OnEnable() {
    Attach();
    // Made now, its thread reads the detector's models before the first camera frame needs them.
    if (auto camera = CameraSource::Front(); camera && camera->trackFaces) StartFeed();
}

void FaceTracker::StartFeed() {
    if (feed_) return;
    feed_ = std::make_unique<face::CameraFeed>(face::FaceDetector::Shared());
    if (!shown_) shown_ = Texture::Create(0, 0, "tracked camera");
}

void FaceTracker::OnDisable() { Detach(); }

void FaceTracker::Attach() {
    Renderer* renderer = Renderer::Current();
    if (renderer == attachedTo_) return;
    Detach();
    if (!renderer) return;
    attachedTo_ = renderer;
    WeakLife life = Token();
    backgroundId_ = renderer->AddBackground([this, life](DrawContext& dc) {
        if (life && life->alive) Draw(dc);
    });
}

void FaceTracker::Detach() {
    // The renderer may have gone before this behaviour; only a current one is still ours to touch.
    if (attachedTo_ && attachedTo_ == Renderer::Current()) attachedTo_->RemoveBackground(backgroundId_);
    attachedTo_ = nullptr;
    backgroundId_ = 0;
}

void FaceTracker::FaceOfFrame(const CameraFrame& frame) {
    const Texture& picture = *frame.picture;
    face_ = {};
    if (frame.face) {
        // Fractions from the lower left, y up, onto picture pixels from the top.
        const Rect& f = *frame.face;
        const float w = float(picture.width), h = float(picture.height);
        face_ = face::TrackedFace::InBox({f.x * w, (1 - f.yMax()) * h, f.width * w, f.height * h});
    }
}

void FaceTracker::PlaceLayer(const Texture& shownPicture) {
    auto* renderer = faceLayer->GetComponent<MeshRenderer>();
    if (!face_.found) {
        if (renderer) renderer->mesh.Clear();
        return;
    }
    const Vec2 picture{float(shownPicture.width), float(shownPicture.height)};
    const Rect shown = CoverRect(picture, {float(Screen::width()), float(Screen::height())});
    const float scale = picture.x > 0 ? shown.width / picture.x : 1;
    RectTransform& t = faceLayer->transform();
    // Placed in screen pixels: the layer is a root (or under a full-screen parent).
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = OnScreen(face_.centre, picture, shown);
    t.sizeDelta = {face_.size * scale, face_.size * scale};
    t.localEulerAngles = {0, 0, face_.roll < 0 ? face_.roll + 360 : face_.roll};
    if (!renderer) return;
    Mesh& mesh = renderer->mesh;
    const auto& layout = face::LayoutPoints();
    mesh.vertices.resize(face::kPointCount);
    mesh.uv.resize(face::kPointCount);
    for (int i = 0; i < face::kPointCount; ++i) {
        mesh.vertices[i] = OnScreen(face_.points[i], picture, shown);
        mesh.uv[i] = face::TextureUv(layout[i]);
    }
    if (mesh.triangles.empty()) {
        auto triangles = face::Triangles();
        mesh.triangles.assign(triangles.begin(), triangles.end());
    }
}

void FaceTracker::LateUpdate() {
    Attach();  // a renderer made after the scene started
    auto camera = CameraSource::Front();
    if (!camera || !faceLayer) return;
    if (!camera->trackFaces) {
        feed_.reset();
        const CameraFrame* frame = camera->FrameAt(Time::time());
        if (!frame || !frame->picture) return;
        FaceOfFrame(*frame);
        PlaceLayer(*frame->picture);
        return;
    }
    StartFeed();
    feed_->Request(camera, Time::time(), Screen::width(), Screen::height());
    // In virtual time the frame waits for its own camera frame; in real time it shows the newest
    // one tracked and never waits for the tracker.
    face::TrackedFace face;
    if (feed_->Take(*shown_, screen_, face, !Engine::Current().realTime())) face_ = face;
    if (shown_->width > 0) PlaceLayer(*shown_);
}

void FaceTracker::Draw(DrawContext& dc) {
    auto camera = CameraSource::Front();
    if (!camera) return;
    const Texture* picture = nullptr;
    if (camera->trackFaces) {
        // The feed's picture: the one the face was found in (the camera's own is the feed's).
        picture = shown_ && shown_->width > 0 ? shown_.get() : nullptr;
    } else if (const CameraFrame* frame = camera->FrameAt(Time::time())) {
        picture = frame->picture.get();
    }
    if (!picture) return;
    Vec2 screen{float(dc.width()), float(dc.height())};
    if (picture == shown_.get() && screen_.width == dc.width() && screen_.height == dc.height())
        dc.DrawFramePixels(screen_.pixels.data(), screen_.opaque);  // scaled on the feed's thread
    else
        dc.DrawTexture(*picture, CoverRect({float(picture->width), float(picture->height)}, screen));
    if (!faceLayer || !faceLayer->activeInHierarchy()) return;
    auto* renderer = faceLayer->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->enabled || !renderer->material.mainTexture || renderer->material.mainTexture->width == 0)
        return;
    const Mesh& mesh = renderer->mesh;
    if (!mesh.empty())
        dc.DrawTriangles(*renderer->material.mainTexture, mesh.vertices, mesh.uv, mesh.triangles,
                         renderer->material.color);
}

}  // namespace engine
