#include <cstddef>
#include <cstdlib>
#include <new>

#include "memory.hpp"

// The reserve is raw memory held only to be given back to the C library, so it comes from
// malloc: even std::nothrow allocation throws and catches inside, and throwing is what may fail.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)

namespace hero::process {
namespace {

// Enough for the exception object and what unwinding to main's handler takes; small enough to
// have under any limit the program starts under.
constexpr std::size_t reserveSize = std::size_t{16} << 10;

// The memory kept back, given back to the C library when it is given up or the process ends.
class Reserve {
public:
    Reserve() = default;
    ~Reserve() { release(); }
    Reserve(const Reserve&) = delete;
    Reserve& operator=(const Reserve&) = delete;
    Reserve(Reserve&&) = delete;
    Reserve& operator=(Reserve&&) = delete;

    bool keep() {
        block_ = std::malloc(reserveSize);
        return block_ != nullptr;
    }

    void release() {
        std::free(block_);
        block_ = nullptr;
    }

private:
    void* block_ = nullptr;
};

// A process-wide setting, like the new-handler that gives it up.
Reserve reserve;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The new-handler: gives the reserve back and steps aside. The allocation is tried once more,
// and if it still fails, operator new throws std::bad_alloc into the room just made.
void giveUpReserve() {
    reserve.release();
    std::set_new_handler(nullptr);
}

}  // namespace

bool keepMemoryToReportRunningOut() {
    if (!reserve.keep()) {
        return false;
    }
    std::set_new_handler(giveUpReserve);
    return true;
}

}  // namespace hero::process

// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
