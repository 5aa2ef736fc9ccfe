#pragma once

// ASTER_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, whichever compiler made it
// (GCC says so with a macro, clang with a feature test).
#if defined(__SANITIZE_ADDRESS__)
#define ASTER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASTER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ASTER_ADDRESS_SANITIZER
#define ASTER_ADDRESS_SANITIZER 0
#endif
