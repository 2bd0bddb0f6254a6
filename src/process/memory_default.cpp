#include "memory.hpp"

namespace hero::process {

// The C library's allocator as it comes: nothing to set.
void prepareMemory() {}

}  // namespace hero::process
