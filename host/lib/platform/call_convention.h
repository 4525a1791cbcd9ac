// The calling convention of the machine the emulator runs on: where a C
// caller puts a structure passed or returned by value.
#pragma once

namespace zrk::host {

enum class CallConvention {
  SystemV,  // x86-64 Linux
  Win64,    // x86-64 Windows
  Aapcs64,  // arm64, Linux and Windows alike for fixed arguments
};

#if defined(__aarch64__) || defined(_M_ARM64)
inline constexpr CallConvention kHostCallConvention = CallConvention::Aapcs64;
#elif defined(_WIN32)
inline constexpr CallConvention kHostCallConvention = CallConvention::Win64;
#else
inline constexpr CallConvention kHostCallConvention = CallConvention::SystemV;
#endif

}  // namespace zrk::host
