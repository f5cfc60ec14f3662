#pragma once
// The face's points and the texture layout of the face mesh: what the tracker fits on a face and
// what a mask texture is drawn for.
//
// Contract:
// - A face has kPointCount points: the 68 landmarks of the usual 68-point scheme (0-16 jaw from the
//   picture's left, 17-26 brows, 27-35 nose, 36-47 eyes, 48-67 mouth) and kPointCount - 68 forehead
//   points above the brows, from the left temple to the right one.
// - LayoutPoints() is the average face in face-box units: the box a frontal face detector reports,
//   (0, 0) its top-left corner, (1, 1) its bottom-right, y down. The forehead reaches y = -0.19,
//   the chin y = 1.07.
// - A mask texture is a square laid over the face box: TextureUv(point) is where a point lands in
//   it, as fractions from the texture's top-left corner. The square covers box units
//   [-0.2, 1.2] x [-0.28, 1.12], so the whole face with its forehead fits and a circle in box
//   units stays a circle on the face.
// - Triangles() join the points into the face mesh (a fixed list, the same for every face), so a
//   painted cheek stays between the same points whatever the head does.
//
//   for (engine::Vec2 p : engine::face::LayoutPoints()) DrawDot(engine::face::TextureUv(p) * 512);
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace engine::face {

inline constexpr int kLandmarkCount = 68;
inline constexpr int kPointCount = 75;

// Landmarks the tracker and the mask pictures name.
enum Landmark : int {
    kJawLeft = 0,
    kChin = 8,
    kJawRight = 16,
    kNoseTop = 27,
    kNoseTip = 30,
    kLeftEyeFirst = 36,   // the eye on the picture's left, 36-41
    kRightEyeFirst = 42,  // 42-47
    kMouthLeft = 48,
    kMouthRight = 54,
    kForeheadFirst = 68,  // 68-74, left temple to right temple; 71 the middle
};

using Triangle = std::array<int, 3>;

const std::array<Vec2, kPointCount>& LayoutPoints();
std::span<const Triangle> Triangles();

// Where a point in face-box units lands in a mask texture (fractions from its top-left corner),
// and back.
Vec2 TextureUv(Vec2 boxUnits);
Vec2 BoxUnitsOfUv(Vec2 uv);

}  // namespace engine::face
