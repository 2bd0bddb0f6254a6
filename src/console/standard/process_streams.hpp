#pragma once

#include <cstddef>
#include <span>
#include <streambuf>
#include <system_error>
#include <vector>

#include "platform.hpp"

namespace hero {

// The story's output: a buffer of its own over the platform's writes. Texts as large as the buffer
// go out directly, after what is pending. Once a write fails the output is broken for good:
// what it held is dropped, nothing is written twice, and later writes do nothing; the first
// failure is kept, to be reported.
class OutputBuffer : public std::streambuf {
public:
    // The size must be at least 1 and fit an int, as the put area counts in ints.
    OutputBuffer(platform::Streams& streams, std::size_t size);
    ~OutputBuffer() override;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    OutputBuffer(OutputBuffer&&) = delete;
    OutputBuffer& operator=(OutputBuffer&&) = delete;

    // Why the output broke; no error while it has not.
    [[nodiscard]] std::error_code failure() const { return failure_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Hands the pending bytes to the platform and empties the buffer, whatever happens.
    bool writePending() noexcept;
    bool writeDirect(std::span<const char> bytes) noexcept;

    platform::Streams& streams_;
    std::vector<char> buffer_;
    std::error_code failure_;
};

// The story's input: a buffer of its own over the platform's reads. Reads fill the buffer with
// what has arrived; a long word is read a buffer at a time. A read that fails is the end of the
// input for good: nothing is read after it, and its cause is kept, to be reported.
class InputBuffer : public std::streambuf {
public:
    // The size must be at least 1.
    InputBuffer(platform::Streams& streams, std::size_t size);

    // Why reading failed; no error while it has not.
    [[nodiscard]] std::error_code failure() const { return failure_; }

protected:
    int_type underflow() override;

private:
    platform::Streams& streams_;
    std::vector<char> buffer_;
    std::error_code failure_;
};

}  // namespace hero
