// Packages made to hurt: sizes that lie, bombs, damage, a hash the manifest does not give. Each
// ends on the warning panel, with nothing kept in the cache and the run going on.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

namespace fs = std::filesystem;
using qvtest::FacepaintTest;

const std::string kSplash = "assets/images/splash/splash_ios_standard.jpg";  // what 1080 x 1920 opens

void Put16(std::string& s, uint16_t v) { s += char(v & 0xff), s += char(v >> 8); }
void Put32(std::string& s, uint32_t v) { Put16(s, uint16_t(v)), Put16(s, uint16_t(v >> 16)); }
void Put64(std::string& s, uint64_t v) { Put32(s, uint32_t(v)), Put32(s, uint32_t(v >> 32)); }

std::string RawDeflate(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A zip of one deflated entry whose headers declare `declared` bytes inflated, whatever the data
// really inflates to; zip64 puts the sizes in the zip64 field, as an archive over 4 GB would.
std::string ZipClaiming(const std::string& name, const std::string& inflated, uint64_t declared, bool zip64) {
    const std::string data = RawDeflate(inflated);
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(inflated.data()), uInt(inflated.size())));
    std::string extra;
    if (zip64) {
        Put16(extra, 0x0001);
        Put16(extra, 16);
        Put64(extra, declared);
        Put64(extra, data.size());
    }
    auto sizes = [&](std::string& s) {
        Put32(s, zip64 ? 0xffffffffu : uint32_t(data.size()));
        Put32(s, zip64 ? 0xffffffffu : uint32_t(declared));
    };
    std::string zip;
    Put32(zip, 0x04034b50);
    Put16(zip, zip64 ? 45 : 20), Put16(zip, 0), Put16(zip, 8), Put16(zip, 0), Put16(zip, 0x21);
    Put32(zip, crc);
    sizes(zip);
    Put16(zip, uint16_t(name.size())), Put16(zip, uint16_t(extra.size()));
    zip += name + extra + data;
    const uint32_t central = uint32_t(zip.size());
    Put32(zip, 0x02014b50);
    Put16(zip, zip64 ? 45 : 20), Put16(zip, zip64 ? 45 : 20), Put16(zip, 0), Put16(zip, 8), Put16(zip, 0),
        Put16(zip, 0x21);
    Put32(zip, crc);
    sizes(zip);
    Put16(zip, uint16_t(name.size())), Put16(zip, uint16_t(extra.size())), Put16(zip, 0), Put16(zip, 0),
        Put16(zip, 0);
    Put32(zip, 0), Put32(zip, 0);
    zip += name + extra;
    const uint32_t centralSize = uint32_t(zip.size()) - central;
    Put32(zip, 0x06054b50);
    Put16(zip, 0), Put16(zip, 0), Put16(zip, 1), Put16(zip, 1);
    Put32(zip, centralSize), Put32(zip, central);
    Put16(zip, 0);
    return zip;
}

struct HostileCase {
    const char* what;
    // Writes the package into the team's platform folder (the manifest is then made from it).
    std::function<void(const fs::path& platform)> make;
    bool manifestLies = false;  // the manifest gives another hash than the package's
    bool opens = false;         // a package that opens (and is kept) and fails on its entry
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

class HostilePackagesTest : public FacepaintTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePackagesTest, EndOnTheWarningPanel) {
    const auto& c = GetParam();
    engine.SetScreenSize(1080, 1920);
    // A real package first, so that the folder and its manifest exist; then the hostile one.
    const std::string folder = PackedTeam("Hostile", {{kSplash, qvtest::PngOf(4, 4, 1, 2, 3)}});
    const fs::path platform = root / "content/teams/Hostile/Android";
    c.make(platform);
    if (!c.manifestLies) {
        auto written = devserver::WriteManifest(platform, "Android");
        ASSERT_TRUE(written.ok()) << written.error();
    }
    StartEntry(folder);
    ASSERT_TRUE(FramesUntil([&] { return PanelShown(); })) << c.what;
    EXPECT_FALSE(log.Contains("Loading Next Scene"));
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), c.opens ? 1 : 0);
    Frames(5);  // the run goes on
    EXPECT_TRUE(PanelShown());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostilePackagesTest,
    ::testing::Values(
        HostileCase{"zip64 entry claiming a terabyte",
                    [](const fs::path& p) {
                        qvtest::WriteFile(p / "facepaintbundle", ZipClaiming(kSplash, "x", 1ull << 40, true));
                    }},
        HostileCase{"entry claiming four gigabytes",
                    [](const fs::path& p) {
                        qvtest::WriteFile(p / "facepaintbundle", ZipClaiming(kSplash, "x", 0xfffffff0u, false));
                    }},
        HostileCase{"deflate bomb with its true size",
                    [](const fs::path& p) {
                        qvtest::WriteFile(p / "facepaintbundle",
                                          ZipClaiming(kSplash, std::string(80u << 20, '\0'), 80u << 20, false));
                    }},
        HostileCase{"deflate bomb claiming a small size",
                    [](const fs::path& p) {
                        qvtest::WriteFile(p / "facepaintbundle",
                                          ZipClaiming(kSplash, std::string(80u << 20, '\0'), 1000, false));
                    },
                    false, /*opens=*/true},
        HostileCase{"not an archive",
                    [](const fs::path& p) { qvtest::WriteFile(p / "facepaintbundle", "PK but no"); }},
        HostileCase{"cut in half",
                    [](const fs::path& p) {
                        std::string bytes = testsupport::ReadFile(p / "facepaintbundle");
                        qvtest::WriteFile(p / "facepaintbundle", bytes.substr(0, bytes.size() / 2));
                    }},
        HostileCase{"another package than the manifest's",
                    [](const fs::path& p) {
                        qvtest::WriteFile(p / "facepaintbundle", ZipClaiming(kSplash, "other bytes", 11, false));
                    },
                    /*manifestLies=*/true}));

}  // namespace
