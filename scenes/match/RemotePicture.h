#pragma once
// A picture of the match-vote scene that shows a remote image (ServerLoadImage over a raw image),
// placed by a box like every widget of scenes/Layout.h. It takes no touch, and shows nothing until
// its picture has come (ShownWithItsPicture).
//
//   auto& bg = RemotePicture(canvas, "Background", Box::Full());
//   controller.bg = &bg;
#include <string>

#include "module/config/ServerLoadImage.h"
#include "scenes/Layout.h"
#include "scenes/match/ShownWithItsPicture.h"

namespace qorvote::scenes {

inline ServerLoadImage& RemotePicture(engine::GameObject& parent, std::string name, Box box) {
    auto& go = Area(parent, std::move(name), box);
    auto& raw = AddRawPicture(go);
    raw.SetEnabled(false);
    go.AddComponent<ShownWithItsPicture>().picture = &raw;
    auto& picture = go.AddComponent<ServerLoadImage>();
    picture.offlineMode = false;  // no pictures are built in: it shows what the server sends
    return picture;
}

}  // namespace qorvote::scenes
