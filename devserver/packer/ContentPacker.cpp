/*
 * Builds reproducible zip packages and the manifest that lists them by content hash. PackFolder
 * reads the whole source folder into a sorted map in memory, writes it with WriteZip, hashes the
 * finished file and then calls WriteManifest, which hashes each archive in the output folder and
 * writes its text through the same WriteZip. The order matters: the package must be complete on
 * disk before the manifest is made. ParseManifestText reads that text format back.
 */
#include "devserver/packer/ContentPacker.h"

#include <zip.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/formats/Ascii.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifestEntry = "AssetBundleManifest";
constexpr std::string_view kManifestHeader = "qorvote-manifest 1";
// 2020-01-01 00:00:00 UTC: any fixed time keeps the archives byte-identical between builds.
constexpr time_t kEntryTime = 1577836800;

engine::Result<std::string> ReadAll(const fs::path& path) {
    auto text = engine::ReadTextFile(path);
    if (!text.ok()) return engine::Fail("cannot read " + path.string());
    return text;
}

// A space would break the manifest's "name hash" lines and a line break would split them. The
// unsigned char parameter matters: with a signed char, UTF-8 bytes from 0x80 up would be negative
// and count as control characters. "/" passes, as entry names are relative paths.
bool NameIsPlain(std::string_view name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '\\'; });
}

// Tells by extension which entries are already compressed, so that WriteZip stores them as they
// are. The match is case-sensitive, which suffices because PackFolder lower-cases names first.
bool IsCompressed(std::string_view name) {
    auto ends = [&](std::string_view ext) {
        return name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

// Drops the archive without writing it, so an early return in WriteZip leaves no half-filled file
// behind.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// Writes entries (name → bytes, in map order) into a new archive at path.
engine::Status WriteZip(const fs::path& path, const std::map<std::string, std::string>& entries) {
    std::error_code ec;
    fs::remove(path, ec);
    int err = 0;
    zip_t* raw = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!raw) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        std::string msg = "cannot create " + path.string() + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return engine::Fail(msg);
    }
    std::unique_ptr<zip_t, ZipCloser> z(raw);
    for (const auto& [name, bytes] : entries) {
        // The map outlives zip_close, so the buffer source need not copy.
        zip_source_t* src = zip_source_buffer(z.get(), bytes.data(), bytes.size(), 0);
        if (!src) return engine::Fail(std::string("zip source: ") + zip_strerror(z.get()));
        zip_int64_t idx = zip_file_add(z.get(), name.c_str(), src, ZIP_FL_ENC_UTF_8);
        // The archive owns the source only once the add succeeds; after a failure it must be freed
        // here, and after a success it must not be.
        if (idx < 0) {
            zip_source_free(src);
            return engine::Fail("cannot add " + name + ": " + zip_strerror(z.get()));
        }
        auto i = zip_uint64_t(idx);
        zip_set_file_compression(z.get(), i, IsCompressed(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(z.get(), i, kEntryTime, 0);
        // The Unix mode sits in the upper 16 bits: octal 0100644 (regular file, rw-r--r--) is
        // 0x81A4, stored as 0x81A40000. A fixed mode keeps source file permissions out of the
        // bytes.
        zip_file_set_external_attributes(z.get(), i, 0, ZIP_OPSYS_UNIX, zip_uint32_t(0100644) << 16);
    }
    // zip_close frees the archive on success, so the unique_ptr must let go first. On failure the
    // archive is still alive: its error text is read, then it is discarded. The entry bytes are
    // read during this call.
    zip_t* done = z.release();
    if (zip_close(done) != 0) {
        std::string msg = "cannot write " + path.string() + ": " + zip_strerror(done);
        zip_discard(done);
        return engine::Fail(msg);
    }
    return engine::Ok();
}

}  // namespace

std::string ContentHashHex(std::string_view bytes) {
    XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
    // 32 digits and the terminating zero. %016llx keeps leading zeros, so a half with value 1
    // still prints as fifteen zeros and a 1.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return text;
}

std::vector<std::pair<std::string, std::string>> ParseManifestText(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line != kManifestHeader) return {};
    while (std::getline(in, line)) {
        auto space = line.find(' ');
        // "facepaintbundle" plus a space and a hash is 48 characters: the space is at 15 and 48 -
        // 15 - 1 = 32. A space inside the name makes the rest too long, and one bad line rejects
        // the whole text. Only the length of the hash is checked, not its digits.
        if (space == std::string::npos || line.size() - space - 1 != 32) return {};
        out.emplace_back(line.substr(0, space), line.substr(space + 1));
    }
    return out;
}

engine::Status WriteManifest(const fs::path& outDir, const std::string& manifestName) {
    // The map supplies the name order, since a directory is listed in no particular order.
    std::map<std::string, std::string> hashes;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(outDir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().filename().string();
        // The manifest of an earlier run is skipped; otherwise its old hash would be listed in its
        // own replacement.
        if (name == manifestName) continue;
        if (!NameIsPlain(name)) return engine::Fail("archive name not allowed in a manifest: " + name);
        auto bytes = ReadAll(e.path());
        if (!bytes.ok()) return engine::Fail(bytes.error());
        hashes[name] = ContentHashHex(bytes.value());
    }
    // If the folder cannot be opened the loop runs zero times, and the error shows only here.
    if (ec) return engine::Fail("cannot list " + outDir.string() + ": " + ec.message());
    std::string text = std::string(kManifestHeader) + "\n";
    for (const auto& [name, hash] : hashes) text += name + " " + hash + "\n";
    return WriteZip(outDir / manifestName, {{std::string(kManifestEntry), text}});
}

engine::Result<PackedFolder> PackFolder(const fs::path& folder, const fs::path& outDir, const PackOptions& options) {
    using engine::Fail;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail("not a folder: " + folder.string());
    std::string manifestName = options.manifestName;
    if (manifestName.empty()) manifestName = fs::absolute(outDir).lexically_normal().filename().string();
    // With a trailing slash, "out/Android/" has an empty filename; its parent path is
    // "out/Android", which gives "Android".
    if (manifestName.empty()) manifestName = fs::absolute(outDir).lexically_normal().parent_path().filename().string();
    // Equal names would make the manifest overwrite the package just written.
    if (!NameIsPlain(options.packageName) || !NameIsPlain(manifestName) || options.packageName == manifestName)
        return Fail("package and manifest need two distinct plain names");

    std::map<std::string, std::string> entries;
    // increment(ec) reports a failure in ec instead of throwing; the loop then ends and the check
    // after it returns the error.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        // "Logos/Team.PNG" below the folder becomes "logos/team.png".
        std::string name = engine::AsciiLower(it->path().lexically_relative(folder).generic_string());
        if (!NameIsPlain(name)) return Fail("file name not allowed in a package: " + name);
        auto bytes = ReadAll(it->path());
        if (!bytes.ok()) return Fail(bytes.error());
        // emplace does not replace an existing key, so "A.png" and "a.png" in one folder are
        // caught here rather than one silently winning.
        if (!entries.emplace(name, std::move(bytes).value()).second)
            return Fail("two files differ only in letter case: " + name);
    }
    if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
    if (entries.empty()) return Fail("no files to pack in " + folder.string());

    fs::create_directories(outDir, ec);
    PackedFolder r;
    r.package = outDir / options.packageName;
    r.manifest = outDir / manifestName;
    if (auto written = WriteZip(r.package, entries); !written.ok()) return Fail(written.error());
    auto bytes = ReadAll(r.package);
    if (!bytes.ok()) return Fail(bytes.error());
    r.hash = ContentHashHex(bytes.value());
    for (const auto& kv : entries) r.entries.push_back(kv.first);
    // A failure here still leaves the new package on disk, with the manifest not updated.
    if (auto manifest = WriteManifest(outDir, manifestName); !manifest.ok()) return Fail(manifest.error());
    return r;
}

}  // namespace devserver
