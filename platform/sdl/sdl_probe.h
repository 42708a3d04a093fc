// What the machine offers the window, found without starting anything: a session bus, a
// GPU, a sound device. And the environment's yes-or-no switches.
#pragma once

namespace pt::probe {

// An environment value that means yes: set, not empty, not 0 or false.
bool Truthy(const char* v);
// A session bus that D-Bus finds without starting one.
bool HasSessionBus();
// A GPU the window can draw with. Without one, Mesa's GL is llvmpipe: LLVM, a thread per
// core and some 55 MB to draw what SDL's software renderer draws in a few.
bool HasGpu();
// The GL behind an accelerated renderer is a software rasteriser after all (a virtual
// machine's GPU without 3D, an X server without DRI). Asks the GL of the current renderer.
bool GlIsSoftware();
// Without a sound server or a sound card there is nothing to open, and trying costs
// ALSA's complaints on stderr and SDL's device thread. A driver named in SDL_AUDIODRIVER
// (dummy, disk) is always tried.
bool MayHaveSoundDevice();

}  // namespace pt::probe
