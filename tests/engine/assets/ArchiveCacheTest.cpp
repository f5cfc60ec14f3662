/*
 * Loads packages through the archive cache and manifests through the bundle manager, and uses the
 * server's request count to tell a cached answer from a download. The fixture packs one team
 * folder and keeps its address and hash. Its helpers start a coroutine on a behaviour and run
 * frames until it is done, so the tests read like plain calls. The manager's fixture builds on the
 * cache's and shares its folder, hash and behaviour.
 */
#include <gtest/gtest.h>

#include "engine/assets/ArchiveCache.h"
#include "engine/assets/BundleManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace {

using qvtest::AssetsTest;
using qvtest::PngOf;

// Runs one routine to its end on a throw-away behaviour.
class Runner : public engine::Behaviour {};

class ArchiveCacheTest : public AssetsTest {
protected:
    void SetUp() override {
        // PackTeam returns the folder's address and writes the package's hash through the pointer;
        // the tests combine the two for a load.
        folder_ = PackTeam("Tigres", {{"assets/resources/tiger.png", PngOf(2, 2, 9, 9, 9)}}, &hash_);
        runner_ = &engine::GameObject::Create("runner").AddComponent<Runner>();
        runner.Frame();
    }

    // Runs one load to its end. The coroutine writes to this function's locals by reference, which
    // holds only because the function waits for done before it returns. If the frames run out
    // first, the expectation fails and the result is still the "not run" error.
    engine::ArchiveLoadResult Load(const std::string& address, const engine::Hash128& hash) {
        engine::ArchiveLoadResult result = engine::Fail("not run");
        bool done = false;
        // The lambda captures nothing and gets everything as parameters: these are kept in the
        // coroutine's frame, whereas the closure is gone at the end of this statement, while the
        // routine may still be suspended.
        runner_->StartRoutine([](engine::ArchiveLoad op, engine::ArchiveLoadResult& out, bool& flag) -> engine::Routine {
            out = co_await op;
            flag = true;
        }(engine::ArchiveCache::LoadFromCacheOrDownload(address, hash), result, done));
        EXPECT_TRUE(FramesUntil([&] { return done; }));
        return result;
    }

    // Parses hash_ anew at each call, so it follows a repacked folder. A test that still needs the
    // earlier hash must copy it first.
    engine::Hash128 Hash() const { return *engine::Hash128::Parse(hash_); }
    // The path under which the server counts requests; folder_ is the address to load from.
    std::string PackagePath() const { return "/teams/Tigres/Android/facepaintbundle"; }

    std::string folder_, hash_;
    Runner* runner_ = nullptr;
};

TEST_F(ArchiveCacheTest, SameAddressAndHashComeFromTheCacheWithoutARequest) {
    ASSERT_TRUE(engine::ArchiveCache::ready());
    auto first = Load(folder_ + "Android/facepaintbundle", Hash());
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(first->archive);
    EXPECT_FALSE(first->fromCache);
    EXPECT_TRUE(first->archive->LoadTexture("assets/resources/tiger.png"));
    EXPECT_EQ(server->RequestCount(PackagePath()), 1);

    auto second = Load(folder_ + "Android/facepaintbundle", Hash());
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_TRUE(second->fromCache);
    EXPECT_EQ(second->archive->AssetNames(), first->archive->AssetNames());
    // Still 1 after two loads, so the second one did not reach the server.
    EXPECT_EQ(server->RequestCount(PackagePath()), 1);
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 1);
}

TEST_F(ArchiveCacheTest, AnotherHashOrAClearedCacheDownloadsAgain) {
    ASSERT_TRUE(Load(folder_ + "Android/facepaintbundle", Hash()).ok());
    const engine::Hash128 first = Hash();
    // A new version of the package at the same address.
    PackTeam("Tigres", {{"assets/resources/tiger.png", PngOf(2, 2, 7, 7, 7)}}, &hash_);
    ASSERT_NE(Hash(), first);
    auto changed = Load(folder_ + "Android/facepaintbundle", Hash());
    ASSERT_TRUE(changed.ok()) << changed.error();
    EXPECT_FALSE(changed->fromCache);
    EXPECT_EQ(server->RequestCount(PackagePath()), 2);
    // The new version is kept beside the old one: address and hash together identify a cached
    // copy.
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 2);

    EXPECT_TRUE(engine::ArchiveCache::ClearCache());
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 0);
    EXPECT_FALSE(engine::ArchiveCache::IsVersionCached(folder_ + "Android/facepaintbundle", first));
    auto again = Load(folder_ + "Android/facepaintbundle", Hash());
    EXPECT_FALSE(again->fromCache);
    EXPECT_EQ(server->RequestCount(PackagePath()), 3);
}

TEST_F(ArchiveCacheTest, ADownloadThatDiffersFromItsManifestHashIsRefusedAndNotKept) {
    // Has to be a non-zero hash, because a zero hash would switch the comparison off and the load
    // would succeed.
    auto other = *engine::Hash128::Parse("00000000000000000000000000000001");
    auto refused = Load(folder_ + "Android/facepaintbundle", other);
    EXPECT_EQ(refused.error(), "the package does not match its manifest hash");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 0);
}

// A load without a hash succeeds, but it neither looks in the cache nor leaves anything there, so
// two loads make two requests.
TEST_F(ArchiveCacheTest, ZeroHashIsNeverCached) {
    ASSERT_TRUE(Load(folder_ + "Android/facepaintbundle", {}).ok());
    ASSERT_TRUE(Load(folder_ + "Android/facepaintbundle", {}).ok());
    EXPECT_EQ(server->RequestCount(PackagePath()), 2);
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 0);
}

TEST_F(ArchiveCacheTest, FailuresComeBackAsErrorTexts) {
    auto missing = Load(folder_ + "Android/nothing", Hash());
    EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
    EXPECT_FALSE(missing.ok());

    WriteContent("teams/Broken/Android/facepaintbundle", "these bytes are no archive");
    auto broken = Load(Url("/teams/Broken/Android/facepaintbundle"), Hash());
    EXPECT_FALSE(broken.ok());
    // Bytes that are not the manifest's package are refused before they are even opened.
    EXPECT_EQ(broken.error(), "the package does not match its manifest hash");
    // The same bytes with a zero hash skip the comparison and get as far as being opened, which
    // gives a different error.
    auto unlisted = Load(Url("/teams/Broken/Android/facepaintbundle"), {});
    EXPECT_NE(unlisted.error().find("not a readable archive"), std::string::npos) << unlisted.error();
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 0);
}

TEST_F(ArchiveCacheTest, DamagedCachedCopyIsReplacedByADownload) {
    ASSERT_TRUE(Load(folder_ + "Android/facepaintbundle", Hash()).ok());
    // Overwrites each file in the cache folder whatever its name, so the test does not depend on
    // how the cache lays out its files.
    for (auto& e : std::filesystem::recursive_directory_iterator(engine::ArchiveCache::Folder()))
        if (e.is_regular_file()) qvtest::WriteFile(e.path(), "damaged");
    auto again = Load(folder_ + "Android/facepaintbundle", Hash());
    ASSERT_TRUE(again.ok()) << again.error();
    // The damage must not surface as an error: the load succeeds with a second request.
    EXPECT_FALSE(again->fromCache);
    EXPECT_EQ(server->RequestCount(PackagePath()), 2);
}

class BundleManagerTest : public ArchiveCacheTest {
protected:
    // False can mean that there was no operation to run or that the manifest did not load. A test
    // that must tell these apart looks at Initialize or lastError itself.
    bool RunInitialize() {
        auto op = engine::BundleManager::Initialize();
        if (!op) return false;
        bool done = false, loaded = false;
        runner_->StartRoutine([](engine::BundleManager::ManifestLoad op, bool& d, bool& l) -> engine::Routine {
            // The result is stored before the flag, since the waiting loop stops as soon as the
            // flag is set.
            l = co_await op;
            d = true;
        }(*op, done, loaded));
        EXPECT_TRUE(FramesUntil([&] { return done; }));
        return loaded;
    }
};

TEST_F(BundleManagerTest, ManifestGivesThePackagesHash) {
    engine::BundleManager::SetSourceAssetBundleURL(folder_);
    // The manager appends the platform's folder to the source address by itself.
    EXPECT_EQ(engine::BundleManager::BaseDownloadingURL(), folder_ + "Android/");
    EXPECT_TRUE(RunInitialize());
    const auto* manifest = engine::BundleManager::AssetBundleManifestObject();
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAssetBundleHash("facepaintbundle").ToString(), hash_);
    // A package that the manifest does not list gives an invalid hash.
    EXPECT_FALSE(manifest->GetAssetBundleHash("other").IsValid());
    EXPECT_EQ(server->RequestCount("/teams/Tigres/Android/Android"), 1);
    EXPECT_TRUE(engine::GameObject::Find(engine::BundleManager::kObjectName));
}

TEST_F(BundleManagerTest, MissingFolderLeavesNoManifest) {
    engine::BundleManager::SetSourceAssetBundleURL(Url("/teams/Nobody/"));
    EXPECT_FALSE(RunInitialize());
    EXPECT_EQ(engine::BundleManager::AssetBundleManifestObject(), nullptr);
    // The server's status line is kept as the reason after the load has failed.
    EXPECT_EQ(engine::BundleManager::Get().lastError, "HTTP/1.1 404 Not Found");
}

TEST_F(BundleManagerTest, NoSourceAddressGivesNoOperation) {
    // Calls Initialize directly, because RunInitialize would return false for a failed load as
    // well.
    EXPECT_FALSE(engine::BundleManager::Initialize().has_value());
}

TEST_F(BundleManagerTest, DestroyingTheManagerObjectForgetsTheManifest) {
    engine::BundleManager::SetSourceAssetBundleURL(folder_);
    ASSERT_TRUE(RunInitialize());
    engine::Destroy(*engine::GameObject::Find(engine::BundleManager::kObjectName));
    // The manager's state is read only after one more frame has run since the Destroy call.
    runner.Frame();
    EXPECT_EQ(engine::BundleManager::AssetBundleManifestObject(), nullptr);
    // The source address is gone along with the manifest, so it has to be set again before the
    // next Initialize.
    EXPECT_EQ(engine::BundleManager::BaseDownloadingURL(), "");
}

}  // namespace
