// qorvote-face-models LANDMARK_FILE OUT: writes the face models' prepared form (PreparedFaceModels.h),
// which the detector loads in a few bulk reads instead of decoding dlib's forms in every process.
// The landmark arrays are written only when the model rebuilt from them is dlib's own byte for byte;
// without a usable landmark file the frontal detector alone is written. Failing to prepare never
// fails the build: the detector then reads dlib's forms as before.
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/render/face/FaceModels.h"
#include "engine/render/face/PreparedFaceModels.h"

namespace face = engine::face;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qorvote-face-models LANDMARK_FILE OUT\n";
        return 2;
    }
    const std::filesystem::path landmarkFile = argv[1], out = argv[2];
    const std::string frontal = face::FrontalModel::BuiltIn().Saved();
    std::optional<face::LandmarkArrays> arrays;
    try {
        std::ifstream in(landmarkFile, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be read");
        const std::string original = face::LandmarkModel::Read(in).Saved();
        std::istringstream again(original);
        arrays = face::LandmarkModel::ArraysOf(again);
        if (face::LandmarkModel::FromArrays(*arrays).Saved() != original)
            throw std::runtime_error("does not rebuild from its arrays");
    } catch (const std::exception& e) {
        std::cerr << "qorvote-face-models: the landmark model " << landmarkFile.string() << " " << e.what()
                  << "; preparing the frontal detector alone\n";
        arrays.reset();
    }
    auto written = face::WritePreparedFaceModels(out, frontal, landmarkFile, arrays ? &*arrays : nullptr);
    if (!written.ok()) {
        std::cerr << "qorvote-face-models: " << written.error() << "\n";
        std::error_code ec;
        std::filesystem::remove(out, ec);
    }
    return 0;
}
