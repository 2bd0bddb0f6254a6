#pragma once

#include <new>

// How this process gets its memory, set once at start-up before the story runs.
namespace hero::process {

// Keeps a little memory back, given up the first time an allocation fails, so that the failure
// can always be reported as std::bad_alloc: throwing needs memory of its own, which the C++
// runtime may not have been able to reserve when the process started under a tight limit.
// False when not even that little could be had.
bool keepMemoryToReportRunningOut();

// While it lives, memory is asked for with what is kept back out of it: where memory the story
// can do without cannot be had, the allocation fails alone (std::bad_alloc), and what is kept
// back stays for a failure that matters. It sets the new-handler aside, and back when it goes.
class WithoutTheReserve {
public:
    WithoutTheReserve() = default;
    ~WithoutTheReserve() { std::set_new_handler(saved_); }
    WithoutTheReserve(const WithoutTheReserve&) = delete;
    WithoutTheReserve& operator=(const WithoutTheReserve&) = delete;
    WithoutTheReserve(WithoutTheReserve&&) = delete;
    WithoutTheReserve& operator=(WithoutTheReserve&&) = delete;

private:
    std::new_handler saved_ = std::set_new_handler(nullptr);
};

}  // namespace hero::process
