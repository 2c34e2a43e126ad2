#include "platform/objects/Sequence.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace hp {

namespace {
// Frames by size class of 64 bytes, up to 2 KB; larger ones come and go as they are.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

// Per thread, as sequences run on the thread of their engine. Kept frames are returned
// when the thread ends.
struct FramePool {
    std::array<FreeFrame*, kClasses> free{};
    std::array<std::size_t, kClasses> made{}; // frames of each class made so far
    bool open = true; // false once the thread is ending: frames go straight back
    ~FramePool() {
        open = false;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeFrame* f = free[c]) {
                ASAN_UNPOISON_MEMORY_REGION(f, (c + 1) * kGrain);
                free[c] = f->next;
                ::operator delete(f);
            }
    }
};
thread_local FramePool g_pool;

std::size_t sizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}
} // namespace

void* allocateSequenceFrame(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    if (FreeFrame* f = g_pool.free[c - 1]) {
        ASAN_UNPOISON_MEMORY_REGION(f, c * kGrain);
        g_pool.free[c - 1] = f->next;
        return f;
    }
    // Out of frames of this size: as many again are made (a few, the first time), so the
    // pool holds twice the most sequences there have been at once, and a busier moment than
    // before seldom allocates.
    constexpr std::size_t kFirstFew = 3, kMostAtOnce = 64;
    const std::size_t more = std::clamp(g_pool.made[c - 1], kFirstFew, kMostAtOnce);
    for (std::size_t i = 0; i < more; ++i) {
        auto* f = static_cast<FreeFrame*>(::operator new(c* kGrain));
        f->next = g_pool.free[c - 1];
        g_pool.free[c - 1] = f;
        ASAN_POISON_MEMORY_REGION(f, c * kGrain);
    }
    g_pool.made[c - 1] += more + 1;
    return ::operator new(c* kGrain);
}

void freeSequenceFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > kClasses || !g_pool.open) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_pool.free[c - 1];
    g_pool.free[c - 1] = f;
    // A sequence resumed after its end is caught in the sanitised build all the same.
    ASAN_POISON_MEMORY_REGION(f, c * kGrain);
}

} // namespace hp
