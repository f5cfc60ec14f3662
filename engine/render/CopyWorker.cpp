/*
 * Paints a picture or a label into an image surface of its own, on a background thread or on the
 * caller's. Submit queues a job and Loop runs jobs oldest first, while Finish pulls a job that is
 * still queued out of the line and runs it itself. mutex_ guards the queue and the jobs' states
 * but is let go while a job paints; the Done state, set under it, hands the finished copy from one
 * thread to the other.
 */
#include "engine/render/CopyWorker.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Workers.h"
#include "engine/render/SurfaceMemory.h"
#include "engine/render/TextDraw.h"

namespace engine {

CopyJob::CopyJob(PictureFill fill, int w, int h, const double matrix[6])
    : fill_(std::move(fill)), width_(w), height_(h) {
    std::copy(matrix, matrix + 6, matrix_);
}

CopyJob::CopyJob(const Text& label, Rect r, int w, int h, const double matrix[6])
    : label_(std::make_unique<Text>()), labelRect_(r), width_(w), height_(h) {
    label_->font = label.font;
    label_->fontStyle = label.fontStyle;
    label_->fontSize = label.fontSize;
    label_->alignment = label.alignment;
    label_->lineSpacing = label.lineSpacing;
    label_->color = label.color;
    label_->SetText(label.text());
    std::copy(matrix, matrix + 6, matrix_);
}

CopyJob::~CopyJob() {
    if (result_) cairo_surface_destroy(result_);
}

void CopyJob::Run() {
    cairo_surface_t* copy = surface_memory::NewSurface(width_, height_, true);
    cairo_t* cr = cairo_create(copy);
    cairo_matrix_t m;
    cairo_matrix_init(&m, matrix_[0], matrix_[1], matrix_[2], matrix_[3], matrix_[4], matrix_[5]);
    cairo_set_matrix(cr, &m);
    if (fill_)
        fill_->Paint(cr, true);
    else
        DrawText(cr, *label_, labelRect_, 1.0f);
    cairo_destroy(cr);
    // ShapeOf reads the pixel memory directly, so cairo's pending drawing has to reach it first.
    cairo_surface_flush(copy);
    shape_ = ShapeOf(copy);
    result_ = copy;
}

cairo_surface_t* CopyJob::TakeResult() {
    cairo_surface_t* s = result_;
    result_ = nullptr;
    return s;
}

CopyWorker::~CopyWorker() {
    {
        std::lock_guard lock(mutex_);
        // Queued jobs are dropped without being run; one already running is finished before join
        // returns.
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CopyWorker::Submit(std::shared_ptr<CopyJob> job) {
    {
        std::lock_guard lock(mutex_);
        job->state_ = CopyJob::State::Queued;
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

bool CopyWorker::Ready(const CopyJob& job) {
    std::lock_guard lock(mutex_);
    return job.state_ == CopyJob::State::Done;
}

void CopyWorker::Finish(CopyJob& job) {
    std::unique_lock lock(mutex_);
    if (job.state_ == CopyJob::State::Queued) {
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == &job; });
        // Keep the job alive while it runs here even if its owner lets go meanwhile.
        std::shared_ptr<CopyJob> held = it != queue_.end() ? *it : nullptr;
        // Leaving the queue and turning Running in one locked step keeps the worker from picking
        // the job up and painting it a second time.
        if (it != queue_.end()) queue_.erase(it);
        job.state_ = CopyJob::State::Running;
        lock.unlock();
        job.Run();
        lock.lock();
        job.state_ = CopyJob::State::Done;
        return;
    }
    // Running on the worker: sleeps until Loop marks it Done. A job never submitted is Idle and
    // returns at once without being run.
    done_.wait(lock, [&] { return job.state_ == CopyJob::State::Done || job.state_ == CopyJob::State::Idle; });
}

void CopyWorker::KeepSpares(size_t bytes) {
    std::lock_guard lock(mutex_);
    spareBytes_ = bytes;
}

size_t CopyWorker::pending() {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void CopyWorker::Loop() {
    Workers::YieldToFrames();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (queue_.empty() && spareBytes_ > 0) {
            // Idle: memory for the next large copies and conversions, made ready here.
            const size_t bytes = spareBytes_;
            lock.unlock();
            surface_memory::PrepareSpares(bytes);
            lock.lock();
        }
        // The condition is checked before sleeping, so a job submitted while the lock was off for
        // the spares is found even though its notify met nobody waiting.
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<CopyJob> job = std::move(queue_.front());
        queue_.pop_front();
        job->state_ = CopyJob::State::Running;
        lock.unlock();
        job->Run();
        lock.lock();
        job->state_ = CopyJob::State::Done;
        done_.notify_all();
        // The last reference may be the worker's (the graphic is gone): dropped here, unlocked.
        lock.unlock();
        job.reset();
        lock.lock();
    }
}

}  // namespace engine
