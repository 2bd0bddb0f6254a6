// A test build of the program whose global operator new fails one allocation of its choosing:
// with HERO_TEST_FAIL_ALLOCATION=N, the Nth allocation of the run fails however often it is
// tried, the new-handler called between tries as the standard operator new calls it. With
// HERO_TEST_COUNT_ALLOCATIONS set, the program writes how many allocations it made to standard
// error when it exits.

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <new>

// The replacement asks the C library for its memory, as the standard operator new does.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)

namespace {

std::size_t allocations = 0;

// The allocation to fail, counted from 1; 0: none.
std::size_t failing() {
    static const std::size_t chosen = [] {
        const char* setting =
            std::getenv("HERO_TEST_FAIL_ALLOCATION");  // NOLINT(concurrency-mt-unsafe)
        return setting == nullptr ? std::size_t{0} : std::strtoull(setting, nullptr, 10);
    }();
    return chosen;
}

// Tells the count at exit, with no memory of its own asked for.
struct CountTold {
    CountTold(const CountTold&) = delete;
    CountTold& operator=(const CountTold&) = delete;
    CountTold(CountTold&&) = delete;
    CountTold& operator=(CountTold&&) = delete;
    CountTold() = default;
    ~CountTold() {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, at exit
        if (std::getenv("HERO_TEST_COUNT_ALLOCATIONS") == nullptr) {
            return;
        }
        std::array<char, 24> line{};
        char* const end = std::to_chars(line.begin(), line.end() - 1, allocations).ptr;
        *end = '\n';
        const auto size = static_cast<std::size_t>(std::distance(line.begin(), end) + 1);
        const ssize_t written = ::write(STDERR_FILENO, line.data(), size);
        static_cast<void>(written);  // the test sees a count missing
    }
} countTold;

}  // namespace

void* operator new(std::size_t size) {
    const bool fails = ++allocations == failing();
    for (;;) {
        if (void* block = fails ? nullptr : std::malloc(size == 0 ? 1 : size)) {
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

// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
