#pragma once
// What one run did, as the summary at its end shows it (and summary.txt keeps it).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FrameTimes.h"

namespace qorvote::host {

struct RunSummary {
    struct SceneOpened {
        double time = 0;
        int buildIndex = -1;
        std::string name;
    };
    struct HostCall {
        double time = 0;          // end of the frame in which it was seen
        std::string role;         // "host activity", never the class name
        std::string member;       // "<init>", "quitUnityActivity", ...
        std::string args;         // the arguments, as short texts
        bool ok = false;
    };
    struct Intent {
        double time = 0;                 // end of the frame in which it was started
        std::string action;
        std::vector<std::string> args;
    };

    // The frames that ended in one scene (a frame that opens a scene counts to the new one): each
    // Engine::Step on the wall clock, and the time the run's clock moved on in them.
    struct SceneFrames {
        int buildIndex = -1;
        std::string name;
        double clockSeconds = 0;
        engine::FrameTimes::Stats steps;
    };

    std::string build;
    double seconds = 0;           // time the module ran
    long long frames = 0;
    bool realTime = false;
    std::string ending;           // why the run ended
    std::filesystem::path dataDir;
    bool dataKept = false;
    std::string server;           // what served the module
    bool serverKnown = false;     // the embedded server: its counts below are real

    std::vector<SceneOpened> scenes;
    std::vector<SceneFrames> frameTimes;                 // in the order the scenes first ran
    std::vector<HostCall> hostCalls;
    std::vector<Intent> intents;
    std::vector<std::filesystem::path> gallery;          // files saved to the gallery
    std::vector<std::pair<std::filesystem::path, std::string>> shared;  // shared files, message
    std::vector<std::string> browserOpened;
    std::map<std::string, int> requests;                 // path -> count
    std::vector<std::string> votes;                      // one line per vote
    std::vector<std::string> consents;
    std::vector<std::string> scriptEvents;               // what the script did, with times
    std::vector<std::filesystem::path> screenshots;
    bool layoutChecked = false;
    bool drawnOnDemand = false;                          // step times leave out frames nobody read
    // Screen frames drawn whole, drawn again only where they changed, and found unchanged.
    long long drawnWhole = 0, drawnInPart = 0, drawnUnchanged = 0;
    std::vector<std::string> layoutFindings;             // each once, with the time first seen
    std::filesystem::path logFile;
    int logLines = 0, logWarnings = 0, logErrors = 0;
    std::string lastLogLine;

    std::string Text() const;
    // One scene's frame line: "3 MatchVote: 600 frames, 59.9 fps, step median ...".
    std::string FrameLine(const SceneFrames& f) const;
};

}  // namespace qorvote::host
