#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <streambuf>
#include <string_view>
#include <system_error>

#include "console.hpp"
#include "platform.hpp"

namespace hero {

// A buffer's bytes, left as they are when made: a megabyte need not be zeroed at every start.
class Bytes {
public:
    explicit Bytes(std::size_t size)
        : bytes_(new char[size]),  // NOLINT(cppcoreguidelines-owning-memory): owned at once
          size_(size) {}

    [[nodiscard]] char* data() const { return bytes_.get(); }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> bytes_;  // NOLINT(*-avoid-c-arrays): uninitialised on purpose
    std::size_t size_;
};

// The story's output: a buffer of its own over the platform's writes. Texts as large as the buffer
// go out directly, after what is pending. Once a write fails the output is broken for good:
// what it held is dropped, nothing is written twice, and later writes do nothing; the first
// failure is kept, to be reported.
class OutputBuffer : public std::streambuf {
public:
    // The size must fit an int, as the put area counts in ints.
    OutputBuffer(platform::Streams& streams, std::size_t size);
    ~OutputBuffer() override;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    OutputBuffer(OutputBuffer&&) = delete;
    OutputBuffer& operator=(OutputBuffer&&) = delete;

    // Why the output broke; no error while it has not.
    [[nodiscard]] std::error_code failure() const { return failure_; }

    // Whether what was put so far ends with a line break; true before anything was.
    [[nodiscard]] bool endsLine() const;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Hands the pending bytes to the writing function and empties the buffer, whatever happens.
    bool writePending();
    bool writeDirect(std::span<const char> bytes);

    platform::Streams& streams_;
    Bytes buffer_;
    std::error_code failure_;
    char lastWritten_ = '\n';
};

// The story's input: a buffer of its own over the platform's reads, tied to the story's output.
// Reads fill the buffer with what has arrived; a long word is read a buffer at a time. Before
// any read, what was written is sent out, so the player sees what is asked; once that has
// failed, nobody sees it, and the input is at its end. A read that fails is the end of the input
// for good: nothing is read after it, and its cause is kept, to be reported.
class InputBuffer : public std::streambuf {
public:
    InputBuffer(platform::Streams& streams, std::streambuf& output, std::size_t size);

    // How much input can be read now without waiting: what the buffer holds and what is ready
    // behind it.
    [[nodiscard]] std::size_t ahead() const;

    // Whether the last read found the end of the input, or failed.
    [[nodiscard]] bool endReached() const { return endReached_; }

    // Why reading failed; no error while it has not.
    [[nodiscard]] std::error_code failure() const { return failure_; }

    // Consumes input up to and including the next of `lineEnds`, reading as needed, and adds
    // what it takes to `consumed`. Returns the byte that ended the line, none when the input
    // ended first.
    std::optional<char> skipLine(std::string_view lineEnds, std::size_t& consumed);

protected:
    int_type underflow() override;

private:
    platform::Streams& streams_;
    std::streambuf& output_;
    Bytes buffer_;
    bool endReached_ = false;
    std::error_code failure_;
};

}  // namespace hero
