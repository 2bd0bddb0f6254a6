#pragma once

// Whether this build runs under AddressSanitizer, whose allocator ends the process on an
// allocation too large to have instead of refusing it, and reserves more address space than
// any tight limit leaves.
namespace hero::testing {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

}  // namespace hero::testing
