/*
 * Cancels the screen's delayed calls before announcing the exit, so none can fire after listeners
 * have switched screens.
 */
#include "module/shell/InstructionScreen.h"

#include "engine/device/Device.h"

namespace qorvote {

void InstructionScreen::OnClickExitInstruction() {
    CancelInvoke();
    if (!ExitInstruction.Empty()) ExitInstruction.Raise();
}

void InstructionScreen::OnClickSponsor(const std::string& url) { engine::Device::Browser().Open(url); }

}  // namespace qorvote
