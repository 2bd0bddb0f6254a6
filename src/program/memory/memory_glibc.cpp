// With glibc's allocator: a word may run to hundreds of megabytes, and the story copies it.
// Blocks that large are asked to be backed by transparent huge pages: the kernel then maps them
// 2 MiB at a time instead of 4 KiB, which takes far fewer page faults for the same bytes. Smaller
// blocks are malloc's as usual. Only the global operator new can ask this of every large block,
// the story's copies included; no setting of the C library can from inside the process.
//
// Measured with bench/run.sh 5 against the same program built without this file, in one run:
// a 256 MiB name and weapon to /dev/null take 0.52 s with it and 5.27 s without (2,668 page
// faults against 262,539 in a run of each). valgrind replaces these functions with its own as it
// does the C++ runtime's, so memcheck still catches new freed with free() and the like.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// The global allocation functions are where raw memory is handed out, so this file works with
// malloc, free and addresses as numbers.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
constexpr std::size_t largeBlock = 2 * hugePage;

void adviseHugePages(void* block, std::size_t size) {
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (first + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (first + size) & ~(hugePage - 1);
    if (end > start) {
        // Only advice: where the kernel cannot follow it, the block works the same.
        static_cast<void>(madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE));
    }
}

}  // namespace

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size); block != nullptr) {
            if (size >= largeBlock) {
                adviseHugePages(block, size);
            }
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }

// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
