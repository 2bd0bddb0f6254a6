#pragma once

// How this process gets its memory, set once at start-up before the story runs.
namespace hero::process {

// Keeps a little memory back, given up the first time an allocation fails, so that the failure
// can always be reported as std::bad_alloc: throwing needs memory of its own, which the C++
// runtime may not have been able to reserve when the process started under a tight limit.
// False when not even that little could be had.
bool keepMemoryToReportRunningOut();

}  // namespace hero::process
