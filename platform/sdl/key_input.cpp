/*
 * Translates one SDL key symbol into the engine's key event, leaving the output untouched when it
 * returns false.
 */
#include "platform/sdl/key_input.h"

namespace pt {

bool KeyFromSdl(const SDL_Keysym& sym, KeyEvent& k) {
    // Shift is not refused here, so a shifted letter gives the same event as a plain one.
    if (sym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    if (sym.sym >= SDLK_a && sym.sym <= SDLK_z) {
        // The offset from SDLK_a picks the character: SDLK_c is 2 past it, giving 'c'.
        k = {Key::Letter, static_cast<char>('a' + (sym.sym - SDLK_a))};
        return true;
    }
    switch (sym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: k = {Key::Enter, 0}; return true;
        case SDLK_BACKSPACE: k = {Key::Backspace, 0}; return true;
        case SDLK_ESCAPE: k = {Key::Escape, 0}; return true;
        case SDLK_SPACE: k = {Key::Space, 0}; return true;
        case SDLK_TAB: k = {(sym.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab, 0}; return true;
        case SDLK_UP: k = {Key::Up, 0}; return true;
        case SDLK_DOWN: k = {Key::Down, 0}; return true;
        case SDLK_LEFT: k = {Key::Left, 0}; return true;
        case SDLK_RIGHT: k = {Key::Right, 0}; return true;
        default: return false;
    }
}

}  // namespace pt
