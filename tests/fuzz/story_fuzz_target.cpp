// Plays the whole story on any input over in-memory streams and checks what every run must
// show: the two prompts first, one of the four endings last, and exactly one pause, after it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "expected_story.hpp"
#include "story/hero.hpp"

namespace {

void require(bool holds, const char* what, const std::string& output) {
    if (!holds) {
        std::fprintf(stderr, "story broke a rule: %s\n--- output (%zu bytes), last 300:\n%s\n",
                     what, output.size(),
                     output.substr(output.size() > 300 ? output.size() - 300 : 0).c_str());
        std::abort();
    }
}

bool endsInAnEnding(std::string_view output) {
    using namespace hero::testing;
    return output.ends_with(attackGoblin) || output.ends_with(saveGirl) ||
           output.ends_with(village + villagersLost) || output.ends_with(walkAway + villagersLost);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::size_t pauses = 0;
    std::size_t writtenAtPause = 0;
    hero::Console console(in, out, [&] {
        ++pauses;
        writtenAtPause = static_cast<std::size_t>(out.tellp());
    });

    hero::tellStory(console);

    const std::string output = out.str();
    require(output.starts_with(hero::testing::prompts), "the two prompts come first", output);
    require(endsInAnEnding(output), "the output ends with one of the four endings", output);
    require(pauses == 1, "exactly one pause runs", output);
    require(writtenAtPause == output.size(), "the pause runs after the last text", output);
    return 0;
}
