#pragma once
// The camera scene's capture and face tracking, on a thread of their own, so that neither the
// decoding of a camera frame nor the face search holds up the frame that shows it.
//
// Contract:
// - Request(camera, t) asks for the camera's frame at t seconds. The thread reads it
//   (CameraSource::FrameAt, which may decode), and for each new camera frame (a new picture or a
//   new version of it) copies its pixels and tracks its face (FaceTracking.h); picture and face are
//   handed over together, so the mask is always drawn on the very picture it was fitted to.
// - With a screen size in the request, each new camera frame is also made ready for that screen
//   (ScreenPicture: scaled to cover it, centred, in the frame's own pixel form), so that showing it
//   costs the frame a copy instead of a scaling.
// - While no face is followed (a whole-frame search, longer than a camera frame may be), a
//   camera frame is handed over at once without a face, and its face follows on its own when the
//   search finds one: the picture on screen does not wait for the search.
// - The thread reads the detector's models first thing, so the first camera frame does not wait
//   for them (nothing to do when they were read before).
// - Requests made while the thread is busy are merged: it next reads the latest one.
// - Take() hands over the newest finished result not yet taken: its pixels are swapped into
//   `picture` (MarkChanged), its screen picture into `screen`, its face into `face`; a face found
//   after its picture was taken comes alone (picture and screen untouched: the face is that of the
//   picture taken last). False when nothing new is there. With `wait` it
//   first waits for the last request to be done (virtual time: every frame sees the face of its
//   own camera frame, as if the work had been done in the frame); without, it never waits.
// - Outside the thread's work the camera is only touched by the owner's thread: a change of
//   camera waits for the work in hand, and the camera is held and let go by the owner. Between a
//   waited Take() and the next Request() the thread is idle and the camera may be read directly.
// - Made, used and destroyed on one thread (the main thread); the destructor stops and joins the
//   thread.
//
//   engine::face::CameraFeed feed(engine::face::FaceDetector::Shared());
//   feed.Request(engine::CameraSource::Front(), engine::Time::time(), Screen::width(), Screen::height());
//   if (feed.Take(*shown, screen, face, /*wait=*/false)) Place(face);
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/face/FaceTracking.h"
#include "engine/render/face/GreyImage.h"

namespace engine {
class CameraSource;
class Texture;
}  // namespace engine

namespace engine::face {

// A camera picture as a screen shows it: scaled to cover the screen and centred
// (FaceTracker::CoverRect), rows from the top, premultiplied native-endian ARGB words (cairo's
// ARGB32), the screen's size.
struct ScreenPicture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool opaque = true;

    // Fills `into` from straight RGBA pixels (rows from the top) for a screen of the given size.
    static void Cover(const uint8_t* rgba, int width, int height, int screenWidth, int screenHeight,
                      ScreenPicture& into);
};

class CameraFeed {
public:
    explicit CameraFeed(const FaceDetector& detector);
    ~CameraFeed();
    CameraFeed(const CameraFeed&) = delete;
    CameraFeed& operator=(const CameraFeed&) = delete;

    // A screen size of 0 makes no screen picture.
    void Request(std::shared_ptr<CameraSource> camera, double time, int screenWidth = 0, int screenHeight = 0);
    bool Take(Texture& picture, ScreenPicture& screen, TrackedFace& face, bool wait);

private:
    struct Picture {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ScreenPicture screen;
        TrackedFace face;
    };

    void Run();
    // The thread's own: fills work_ and hands it over.
    void Work(CameraSource& camera, double time, int screenWidth, int screenHeight);
    void HandOver();                         // work_, picture and face
    void HandOverFace(const TrackedFace& face);  // the face of the picture handed over last

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::shared_ptr<CameraSource> camera_;
    double time_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    uint64_t requested_ = 0, finished_ = 0;
    bool busy_ = false, stop_ = false, forget_ = false;
    bool ready_ = false;         // something not taken yet
    bool pictureReady_ = false;  // ...with its picture (else a face alone)
    Picture readyPicture_;

    // Only the thread touches these.
    const FaceDetector& detector_;
    FaceTracking tracking_;
    GreyImage grey_;
    Picture work_;
    uint64_t lastPicture_ = 0, lastVersion_ = 0;

    std::thread thread_;  // last: started once everything above is made
};

}  // namespace engine::face
