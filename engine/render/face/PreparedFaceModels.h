#pragma once
// The face models in a form that loads in a few bulk reads: made once per build folder by
// qorvote-face-models from dlib's built-in frontal detector and the landmark file, read by the
// detector in place of both when it is there and matches what it was made from.
//
// Contract:
// - The file holds dlib's version with the frontal detector's serial form, and the path, size and
//   modification time of the landmark file with that model's arrays (or no landmark part when
//   there was no landmark file).
// - ReadPreparedFaceModels() gives the frontal part when the file is whole and of this dlib, and the
//   landmark part only when `landmarkFile` is the very file it was made from (same place, size and
//   time); anything else (no file, another format, cut short) gives empty parts, and the caller
//   reads dlib's own files instead.
// - WritePreparedFaceModels() writes a temporary file beside `file` and renames it over, so that a
//   program reading meanwhile sees the old file or the new one.
// - PreparedFaceModelsPath() is this build folder's file (defined in a generated unit of
//   engine_render, so that no other unit differs between two clones).
//
//   auto prepared = engine::face::ReadPreparedFaceModels(PreparedFaceModelsPath(), landmarkFile);
//   if (prepared.landmarks) auto model = engine::face::LandmarkModel::FromArrays(*prepared.landmarks);
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Result.h"
#include "engine/render/face/FaceModels.h"

namespace engine::face {

struct PreparedFaceModels {
    std::string frontal;                      // FrontalModel::Saved(); empty when not usable
    std::optional<LandmarkArrays> landmarks;  // only when made from the landmark file asked about
};

PreparedFaceModels ReadPreparedFaceModels(const std::filesystem::path& file, const std::filesystem::path& landmarkFile);
Status WritePreparedFaceModels(const std::filesystem::path& file, const std::string& frontal,
                               const std::filesystem::path& landmarkFile, const LandmarkArrays* landmarks);
std::filesystem::path PreparedFaceModelsPath();

}  // namespace engine::face
