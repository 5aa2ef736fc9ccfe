#include "platform/window/RunGuarded.hpp"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_messagebox.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace aster {

namespace {
std::string describeCurrentFailure() {
    try {
        throw;
    } catch (const std::exception& failure) {
        const std::string message = failure.what();
        return message.empty() ? "unknown failure" : message;
    } catch (...) {
        return "unknown failure";
    }
}

void showFailure(const std::string& message, bool showMessageBox) {
    // Standard error first: the box waits for a click, and a headless run has only the log.
    std::cerr << "Error: " << message << std::endl;
    if (!showMessageBox) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr) != 0) {
        // The window is gone by now: the log is the one place left to say why nothing showed (an
        // X display without core fonts, where SDL cannot draw its box, is one reason).
        std::cerr << "(the message box could not be shown: " << SDL_GetError() << ")" << std::endl;
    }
}
}  // namespace

void runGuarded(const std::function<void()>& program, bool showMessageBox) {
    try {
        if (!program) throw std::invalid_argument("runGuarded: no program to run");
        program();
        return;
    } catch (...) {
        showFailure(describeCurrentFailure(), showMessageBox);
    }
    std::exit(-1);
}

}  // namespace aster
