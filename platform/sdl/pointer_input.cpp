/*
 * Merges mouse and touch into a single stream of down, move and up calls on the engine. A press is
 * accepted only while neither source holds the pointer, so at most one of mouseDown_ and
 * fingerDown_ is set. Moves and releases count only for the source that holds it, after conversion
 * to screen coordinates.
 */
#include "platform/sdl/pointer_input.h"

namespace pt {

// True means the event was of a pointer type, even if it was ignored. Setting ignoreInput blocks
// new presses only: one already under way still moves and lifts, so the engine gets its release.
bool PointerInput::Handle(const SDL_Event& ev) {
    switch (ev.type) {
        // SDL also makes mouse events out of touches (which == SDL_TOUCH_MOUSEID): the finger
        // events below handle those, so each touch reaches the engine once.
        case SDL_MOUSEBUTTONDOWN:
            if (!ignoreInput && ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT &&
                !fingerDown_) {
                mouseDown_ = true;
                const Vec2 q = p_.WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                e_.PointerDown(q.x, q.y);
            }
            return true;
        case SDL_MOUSEMOTION:
            // Without a held button the motion is dropped, so hovering never reaches the engine.
            if (mouseDown_ && ev.motion.which != SDL_TOUCH_MOUSEID) {
                const Vec2 q = p_.WindowToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                e_.PointerMove(q.x, q.y);
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (mouseDown_ && ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = false;
                const Vec2 q = p_.WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                e_.PointerUp(q.x, q.y);
            }
            return true;
        // One finger drives the pointer; others are ignored until it lifts.
        case SDL_FINGERDOWN:
            if (!ignoreInput && !fingerDown_ && !mouseDown_) {
                fingerDown_ = true;
                finger_ = ev.tfinger.fingerId;
                // SDL gives finger positions as fractions of the window, not in the mouse's window
                // units, hence the different conversion.
                const Vec2 q = p_.TouchToScreen(ev.tfinger.x, ev.tfinger.y);
                e_.PointerDown(q.x, q.y);
            }
            return true;
        case SDL_FINGERMOTION:
            if (fingerDown_ && ev.tfinger.fingerId == finger_) {
                const Vec2 q = p_.TouchToScreen(ev.tfinger.x, ev.tfinger.y);
                e_.PointerMove(q.x, q.y);
            }
            return true;
        case SDL_FINGERUP:
            // Matching the id keeps a second finger's lift from ending the first one's press.
            if (fingerDown_ && ev.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                const Vec2 q = p_.TouchToScreen(ev.tfinger.x, ev.tfinger.y);
                e_.PointerUp(q.x, q.y);
            }
            return true;
        default: return false;
    }
}

}  // namespace pt
