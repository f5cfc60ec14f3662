#include "engine/render/face/FaceTracker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/face/MeshRenderer.h"

namespace engine {

Rect FaceTracker::CoverRect(Vec2 picture, Vec2 screen) {
    if (picture.x <= 0 || picture.y <= 0) return {0, 0, screen.x, screen.y};
    float scale = std::max(screen.x / picture.x, screen.y / picture.y);
    float w = picture.x * scale, h = picture.y * scale;
    return {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
}

bool FaceTracker::FaceOnScreen(const CameraFrame& frame, Vec2 screen, Rect& out) {
    if (!frame.picture || !frame.face) return false;
    Rect shown = CoverRect({float(frame.picture->width), float(frame.picture->height)}, screen);
    const Rect& f = *frame.face;
    out = {shown.x + f.x * shown.width, shown.y + f.y * shown.height, f.width * shown.width, f.height * shown.height};
    return true;
}

void FaceTracker::OnEnable() { Attach(); }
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

void FaceTracker::LateUpdate() {
    Attach();  // a renderer made after the scene started
    auto camera = CameraSource::Front();
    if (!camera || !faceLayer) return;
    const CameraFrame* frame = camera->FrameAt(Time::time());
    Rect face;
    if (!frame || !FaceOnScreen(*frame, {float(Screen::width()), float(Screen::height())}, face)) return;
    RectTransform& t = faceLayer->transform();
    // Placed in screen pixels: the layer is a root (or under a full-screen parent).
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.anchoredPosition = {face.x, face.y};
    t.sizeDelta = {face.width, face.height};
}

void FaceTracker::Draw(DrawContext& dc) {
    auto camera = CameraSource::Front();
    if (!camera) return;
    const CameraFrame* frame = camera->FrameAt(Time::time());
    if (!frame || !frame->picture) return;
    Vec2 screen{float(dc.width()), float(dc.height())};
    dc.DrawTexture(*frame->picture, CoverRect({float(frame->picture->width), float(frame->picture->height)}, screen));
    if (!faceLayer || !faceLayer->activeInHierarchy()) return;
    auto* mesh = faceLayer->GetComponent<MeshRenderer>();
    if (!mesh || !mesh->enabled || !mesh->material.mainTexture || mesh->material.mainTexture->width == 0) return;
    Rect face;
    if (FaceOnScreen(*frame, screen, face)) dc.DrawTexture(*mesh->material.mainTexture, face, mesh->material.color);
}

}  // namespace engine
