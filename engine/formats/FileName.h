#pragma once
// The one rule that turns a name from outside (a storage entry, a team name from a list, an entry
// of an archive) into a file name that stays inside its folder.
//
// Contract:
// - SafeFileName(name) gives one path component: letters, digits, "-_.@+,=" and inner spaces stay,
//   every other byte (slashes, back slashes, NUL, non-ASCII, "%", a first or last space) becomes
//   "%XX", and a leading "." is encoded,
//   so the result is never "", ".", ".." nor hidden. Distinct names give distinct results; a result
//   that would pass 150 bytes is cut and ends in "~" plus a digest of the whole name. Only the empty
//   name has no file name (nullopt).
// - SafeRelativePath(name) applies the same rule to each "/"-separated part and drops empty parts,
//   so "/etc/x" stays as "etc/x" inside the folder and "../x" as "%2E./x". nullopt when no part is
//   left or the result passes 1024 bytes.
// - Inside(folder, name) is folder / SafeFileName(name).
//
// Usage:
//   auto file = engine::Inside(dataFolder, teamName);   // nullopt for an empty team name
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::string> SafeFileName(std::string_view name);
std::optional<std::string> SafeRelativePath(std::string_view name);
std::optional<std::filesystem::path> Inside(const std::filesystem::path& folder,
                                            std::string_view name);

}  // namespace engine
