#pragma once
// How to vote: a picture with the sponsor's logo and an exit control. Leaving raises
// ExitInstruction (the canvas controller then shows the voting screen); the sponsor control opens
// its address in the device's browser.
//
//   exitButton.onClick.Add(screen, [&screen] { screen.OnClickExitInstruction(); });
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class ServerLoadImage;

class InstructionScreen : public GameScreen {
public:
    engine::Event<> ExitInstruction;
    engine::Ref<ServerLoadImage> instructionSponsor;

    // Cancels any delayed call pending on the screen, then raises ExitInstruction.
    void OnClickExitInstruction();
    void OnClickSponsor(const std::string& url);
};

}  // namespace qorvote
