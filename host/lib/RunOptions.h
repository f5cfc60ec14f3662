#pragma once
// Everything one run of the module needs: which build, what the host writes into the
// preferences store, the device, the server, time, input and screenshots.
//
// An unset optional means "the host does not write that key" (a kept data folder keeps its
// earlier value; a fresh one has none).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qorvote::host {

struct RunOptions {
    // The build and the host's parameters.
    std::string build = "dispatcher";
    std::optional<std::string> feature;        // facepaint, match-vote, season-vote, third, none
    std::optional<int> sceneId;                // raw "scene_id"
    std::optional<std::string> locale;         // "feature_locale"
    std::optional<std::string> club;           // club code: "facepaint_url" of that club
    std::optional<std::string> team;           // team name, looked up in the sample clubs
    std::optional<int> gameMode;               // "game_mode"
    std::optional<std::string> currentGame;    // "current_game"
    std::optional<std::string> username, email, accountId;
    bool fromUnity = false;                    // "from_unity" = 1
    std::vector<std::pair<std::string, std::string>> setStrings;  // --set KEY=VALUE
    std::vector<std::pair<std::string, int>> setInts;             // --set-int KEY=N
    std::vector<std::string> deleteKeys;                          // --unset KEY

    // The device.
    int screenWidth = 1080, screenHeight = 1920;
    std::vector<std::string> grant;            // permissions granted before the start
    std::vector<std::string> deny;             // permissions denied before the start
    std::string onRequest = "keep";            // grant, deny or keep: the user's answer to a request
    std::optional<std::filesystem::path> dataDir;  // kept data folder; unset: <out>/data, fresh
    std::optional<std::string> deviceId;       // this device's id (32 hex digits); unset: its own

    // Time.
    double seconds = 10;
    bool realTime = false;
    // On the virtual clock without a window a frame is drawn only when something reads it (a
    // screenshot, the module's snapshot); this draws every one, so that step times include drawing.
    bool drawEveryFrame = false;
    int fps = 60;
    bool stopOnExit = true;                    // end when the module leaves (else run the time out)

    // Input and pictures.
    std::optional<std::filesystem::path> scriptFile;
    std::string scriptText;                    // inline script (demo files)
    std::filesystem::path scriptBase;          // folder that relative script and camera paths start from
    // The screen the script's positions were written for, when it is not this run's: each
    // position moves to the same place of this screen's safe area (`qorvote demo --screen`).
    std::optional<std::pair<int, int>> scriptScreen;
    // Front camera: a picture, a video, "webcam[:N]", or a description file (.txt) of pictures with
    // their face rectangles; unset: no camera.
    std::optional<std::filesystem::path> cameraFile;
    std::vector<double> screenshotAt;
    double screenshotEvery = 0;                // 0: none
    bool screenshotAtEnd = false;
    std::filesystem::path outDir = "out/run";
    // Instead of pictures: nothing is drawn, and at each screenshot time the layout check looks
    // at the screen (texts that do not fit, buttons off the screen or overlapping).
    bool layoutCheck = false;

    // The desktop window (real time): the frames at windowScale of the screen size (0: fit the
    // display), the mouse as the finger.
    bool window = false;
    double windowScale = 0;

    // The server.
    std::optional<std::string> serverUrl;      // external server; unset: the embedded one
    std::optional<std::filesystem::path> caFile;    // CA to trust for an external server
    bool tls = true;                           // embedded server over HTTPS
    std::optional<std::filesystem::path> contentDir;  // embedded server's content
    std::optional<std::filesystem::path> gamesFile;   // embedded server's games instead of the content's
    std::vector<std::string> faults;           // embedded server: "PATH=KIND"
    std::vector<std::string> earlierVotes;     // embedded server: "TARGET=RESPONSE" this device voted before
    std::optional<std::filesystem::path> settingsFile;

    // Output.
    bool status = true;                        // the one-line status on a terminal
};

}  // namespace qorvote::host
