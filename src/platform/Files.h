#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hp {

// A whole file's bytes, or nothing when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Atomic replace: a temporary file, flushed to disk, renamed over the old one, so that a
// kill at any moment leaves either the old file or the new one, whole.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text);

// Keeps an unreadable file under a new name ("save.json.corrupt-<seconds>") so that
// nothing overwrites it; returns that name, or empty when it could not be moved.
std::filesystem::path setAside(const std::filesystem::path& file);

} // namespace hp
