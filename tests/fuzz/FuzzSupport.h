// SPDX-License-Identifier: MIT
#pragma once
// What every fuzz target shares, in both of its forms (the plain replay/smoke driver of the
// normal build and the libFuzzer program of the fuzz build):
//   - the entry point each target defines,
//   - FUZZ_CHECK, which ends the process (so both drivers report the input) when a property
//     the target checks does not hold,
//   - TFuzzInput, which takes typed values off the front of the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) ::kalvor::fuzz::checkFailed(#condition, __FILE__, __LINE__);             \
    } while (0)

namespace kalvor::fuzz {

[[noreturn]] inline void checkFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

// Reads values off the front of a fuzz input; past the end every value is zero or empty.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    std::size_t left() const { return bytes_.size(); }
    std::uint8_t byte() {
        if (bytes_.empty()) return 0;
        auto b = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
    // Up to n bytes.
    std::string_view take(std::size_t n) {
        std::string_view part = bytes_.substr(0, n);
        bytes_.remove_prefix(part.size());
        return part;
    }
    // A part whose length is the next 32-bit value (cut to what is left).
    std::string_view sized() { return take(u32()); }
    std::string_view rest() { return take(bytes_.size()); }

private:
    std::string_view bytes_;
};

} // namespace kalvor::fuzz
