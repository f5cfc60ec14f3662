#pragma once
// The facepaint texts file: an XML document whose "Languages/Language" elements each carry a
// "Code" and eight text attributes.
//
// LoadAndStore fetches the file synchronously (blocking the calling frame for at most
// kFetchTimeoutMs), walks the elements in document order and, for every element whose "Code"
// equals `code` exactly (case included), copies the eight attributes into the preferences keys
// of the same names (a missing attribute as "") and saves the store. Several elements with the
// same code are each copied in turn, so the last one wins; no match changes nothing.
// Returns false when the file could not be fetched or is not well-formed XML; keys copied from
// earlier runs stay.
//
//   if (!qorvote::FacepaintTexts::LoadAndStore(languageURL, "en")) ShowFailure();
#include <string>
#include <string_view>

#include "engine/device/Http.h"

namespace qorvote::FacepaintTexts {

// Long enough for a slow mobile link, short enough that a dead host does not look like a hang.
inline constexpr long kFetchTimeoutMs = 10000;

// A failed fetch also puts its error text in `fetchError` (a file that came but does not read
// leaves it empty), so the caller can say which of the two it was.
bool LoadAndStore(const std::string& url, std::string_view code, long timeoutMs = kFetchTimeoutMs,
                  std::string* fetchError = nullptr);
// The same for an answer fetched elsewhere (on a worker): stores from it on the calling thread.
bool Store(const engine::HttpResponse& answer, std::string_view code, std::string* fetchError = nullptr);

}  // namespace qorvote::FacepaintTexts
