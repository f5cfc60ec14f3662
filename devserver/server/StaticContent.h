#pragma once
// The static content host: files and folders of the content tree, by request path.
//
// Contract:
// - A path resolves only inside the root: a ".." segment, a back slash, a NUL byte or a link that
//   leads outside answers 404, like a missing file. So does the root's "data" folder (the game
//   server's own records, e-mail addresses included), and the root's listing does not name it.
// - A file answers 200 with its bytes and a type by extension; any other than a text file is sent
//   from the disk as it is read when the caller asks for the file. In text files (.json, .xml, .txt,
//   .html) every "{{base}}" becomes the server's base address, so documents can point back at
//   whichever port the server got.
// - A folder answers 200 with its entry names, one per line, folders ending in "/" (a HEAD of a
//   folder address that exists is therefore 200; of one that does not, 404).
#include <filesystem>
#include <optional>
#include <string>

#include "devserver/server/GameServer.h"

namespace devserver {

class StaticContent {
public:
    explicit StaticContent(std::filesystem::path root);

    std::optional<std::filesystem::path> Resolve(const std::string& requestPath) const;
    // With `file`, a file other than a text file is not read: its path goes there and the
    // answer's body stays empty, for the caller to send from the disk (packages are large).
    Answer Serve(const std::string& requestPath, const std::string& base, std::filesystem::path* file = nullptr) const;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace devserver
