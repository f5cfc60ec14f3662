#pragma once
// A thread that makes the renderer's drawn copies of pictures (GraphicCache) while frames go on:
// a picture scaled or turned into a surface of its own costs up to tens of milliseconds, which a
// frame cannot spare. The renderer keeps drawing a graphic's last ready copy meanwhile; for a
// picture with no copy yet it calls Finish, which makes the copy on the calling thread at once
// when the worker has not started it (no waiting behind other copies).
//
// Contract:
// - A job owns what it paints from (a picture's fill with its own reference to the converted
//   texture, or a label's copy) and its result until taken; a job dropped before it ran, or whose
//   result was not taken, frees them itself.
// - Submit, Ready, Finish and TakeResult are called from one thread (the renderer's); the
//   worker only runs jobs. The worker thread starts with the first job and ends with the object.
//
//   auto job = std::make_shared<CopyJob>(std::move(fill), w, h, matrix);
//   worker.Submit(job);
//   ... later frames ...
//   if (worker.Ready(*job)) { cairo_surface_t* copy = job->TakeResult(); ... }
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/render/CopyShape.h"
#include "engine/render/PictureFill.h"
#include "engine/ui/Text.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class CopyJob {
public:
    // The copy is w x h pixels; `matrix` (xx, yx, xy, yy, x0, y0) maps the graphic's local space
    // onto it.
    CopyJob(PictureFill fill, int w, int h, const double matrix[6]);
    // A label: its look is copied here, so the worker never reads the scene's own.
    CopyJob(const Text& label, Rect r, int w, int h, const double matrix[6]);
    ~CopyJob();
    CopyJob(const CopyJob&) = delete;
    CopyJob& operator=(const CopyJob&) = delete;

    // Runs the job on the calling thread.
    void Run();
    // The copy (the caller's to destroy) once Ready; null when taken already.
    cairo_surface_t* TakeResult();
    const CopyShape& shape() const { return shape_; }

private:
    friend class CopyWorker;
    std::optional<PictureFill> fill_;
    std::unique_ptr<Text> label_;
    Rect labelRect_;
    int width_, height_;
    double matrix_[6];
    cairo_surface_t* result_ = nullptr;
    CopyShape shape_;
    enum class State { Idle, Queued, Running, Done } state_ = State::Idle;  // the worker's mutex
};

class CopyWorker {
public:
    CopyWorker() = default;
    ~CopyWorker();
    CopyWorker(const CopyWorker&) = delete;
    CopyWorker& operator=(const CopyWorker&) = delete;

    void Submit(std::shared_ptr<CopyJob> job);
    bool Ready(const CopyJob& job);
    // Makes the job's copy now: here when it is still queued, else waits for the worker to end it.
    void Finish(CopyJob& job);
    // Jobs waiting for the worker.
    size_t pending();
    // While idle, the worker keeps memory ready for surfaces of `bytes` (see SurfaceMemory).
    void KeepSpares(size_t bytes);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<CopyJob>> queue_;
    bool stop_ = false;
    size_t spareBytes_ = 0;
    std::thread thread_;
};

}  // namespace engine
