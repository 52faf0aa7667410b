#pragma once
// The SHA-256 of a world file, as a demo stores it.
#include <string>

namespace yrk {

// 64 lower-case hexadecimal digits; false with *error when the file cannot
// be read.
bool Sha256OfFile(const std::string& path, std::string* hex, std::string* error);

}  // namespace yrk
