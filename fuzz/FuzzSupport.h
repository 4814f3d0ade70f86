#pragma once
// Shared by the libFuzzer harnesses: the input as text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cordon::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace cordon::fuzz
