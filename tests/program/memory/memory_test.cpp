#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <new>
#include <string>

#include "memory.hpp"
#include "sanitizers.hpp"

namespace hero::process {
namespace {

// The new-handler a test sets, which counts its calls and then steps aside.
int newHandlerCalls = 0;
void countingNewHandler() {
    ++newHandlerCalls;
    std::set_new_handler(nullptr);
}

// Memory asked for without the reserve is refused without the new-handler, which the program
// uses to give up the memory it keeps back to report a real failure: a refused hint must leave
// that for one. The handler is set back afterwards, refused or not.
TEST(AskWithoutTheReserve, IsRefusedWithoutTheNewHandlerWhichIsSetBack) {
    if (testing::addressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer ends the process on an allocation this large";
    }
    // More than a 64-bit address space holds, yet little enough to be asked of operator new.
    constexpr auto tooMuch =
        static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max() / 2);
    newHandlerCalls = 0;
    std::set_new_handler(countingNewHandler);

    EXPECT_THROW(askWithoutTheReserve([] { static_cast<void>(std::string().reserve(tooMuch)); }),
                 std::bad_alloc);
    std::new_handler during = countingNewHandler;
    askWithoutTheReserve([&] { during = std::get_new_handler(); });
    const std::new_handler after = std::set_new_handler(nullptr);

    EXPECT_EQ(newHandlerCalls, 0);
    EXPECT_EQ(during, nullptr);
    EXPECT_EQ(after, &countingNewHandler) << "the handler is set back";
}

}  // namespace
}  // namespace hero::process
