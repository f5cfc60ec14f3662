// The machine's memory speed as the frames meet it: the median time, in milliseconds, to copy one
// whole 1080 x 1920 frame (8 MB, beyond a core's own cache) over 200 copies. The cores share the
// memory: work on other cores slows every frame, and this shows how much while a table is made.
#include <cstdio>

#include "bench/FrameCopy.h"

int main() { std::printf("%.3f\n", benchbase::MedianFrameCopyMs(200, 20)); }
