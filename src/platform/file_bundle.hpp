// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files as one file, to take them to another browser or machine and back: a
// magic, a version, each file's name and length and bytes, and a CRC-32 of it all, so that a
// damaged or foreign file is known as such before anything of the player's is replaced.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct BundledFile {
    std::string name;  // a plain name in the player's folder
    std::string bytes;
    bool operator==(const BundledFile&) const = default;
};

/// The largest bundle the game makes or takes, and the most files in one.
inline constexpr std::size_t kLargestBundle = 64u << 20;
inline constexpr std::size_t kMostBundledFiles = 1024;

/// Whether a name can be a file of the player's folder in a bundle: 1 to 64 characters of
/// printable ASCII, no slash or backslash, not "." or "..", no temporary file (".tmp").
bool BundleName(const std::string& name);

/// The files as one bundle.
std::string PackFiles(const std::vector<BundledFile>& files);

/// The files of a whole, sound bundle; false when it is damaged or not a bundle at all (with
/// why, in a few words), and files is then empty.
bool UnpackFiles(const std::string& bundle, std::vector<BundledFile>& files, std::string& why);

}  // namespace platform
