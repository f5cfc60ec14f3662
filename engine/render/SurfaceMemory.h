#pragma once
// Memory for the renderer's large ARGB32 surfaces (converted textures, drawn copies), kept for
// reuse when a surface goes and made ready ahead of time on a background thread: the first
// write to fresh memory faults in every page, which for a screen-sized picture costs more than
// converting it. Safe from any thread.
//
//   cairo_surface_t* s = engine::surface_memory::NewSurface(w, h, true);   // cleared
//   ... cairo_surface_destroy(s);   // its memory goes back to the spares
//   engine::surface_memory::PrepareSpares(w * h * 4);   // on a background thread
typedef struct _cairo_surface cairo_surface_t;

#include <cstddef>

namespace engine::surface_memory {

// An ARGB32 surface; `clear`: every pixel transparent black (else the caller writes them all).
cairo_surface_t* NewSurface(int width, int height, bool clear);
// Makes a few spare blocks of at least `bytes` ready (pages touched), up to a fixed total.
void PrepareSpares(size_t bytes);
size_t spareBytes();

}  // namespace engine::surface_memory
