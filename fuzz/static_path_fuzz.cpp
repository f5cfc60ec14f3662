// The development server's request path resolution over a small content tree that holds the
// game server's private data folder and a link leading outside: whatever the path, what it
// resolves to lies inside the tree and outside its data folder.
#include <cstdint>

#include "devserver/server/StaticContent.h"
#include "fuzz/FuzzSupport.h"

namespace {
namespace fs = std::filesystem;

const devserver::StaticContent& Content() {
    static const devserver::StaticContent content = [] {
        const fs::path root = fuzz::Scratch() / "content";
        fuzz::WriteFile(root / "qor/shared/config.json", "{\"base\": \"{{base}}\"}");
        fuzz::WriteFile(root / "qor/shared/logo.png", "png");
        fuzz::WriteFile(root / "data/users.json", "{\"users\": []}");
        fuzz::WriteFile(fuzz::Scratch() / "outside/secret.txt", "secret");
        std::error_code ec;
        fs::create_directory_symlink(fuzz::Scratch() / "outside", root / "qor/out", ec);
        return devserver::StaticContent(root);
    }();
    return content;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& content = Content();
    const std::string path(fuzz::Text(data, size));
    if (auto found = content.Resolve(path)) {
        const fs::path rel = found->lexically_relative(content.Root());
        fuzz::Check(!rel.empty() && *rel.begin() != "..", "a path resolved outside the content tree");
        fuzz::Check(*rel.begin() != "data", "a path resolved into the private data folder");
    }
    auto answer = content.Serve(path, "http://127.0.0.1:1");
    fuzz::Check(answer.body.find("secret") == std::string::npos, "a file outside the tree was served");
    return 0;
}
