/*
 * Answers yes-or-no questions about the machine from environment variables and from which paths
 * exist, so no sound device or bus is opened to find out. The check of the GL renderer's name
 * differs: it calls into GL and needs a current context. Nothing is cached, so each call looks
 * again.
 */
#include "platform/sdl/sdl_probe.h"

#include <algorithm>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pt::probe {

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Only the start of a name counts, so "pcmC" matches pcmC0D0p and pcmC0D0c alike; a directory that
// cannot be opened holds no match.
bool DirHas(const char* dir, const char* prefix) {
    DIR* d = ::opendir(dir);
    if (!d) return false;
    bool found = false;
    const size_t n = std::strlen(prefix);
    while (const dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, prefix, n) == 0) {
            found = true;
            break;
        }
    ::closedir(d);
    return found;
}

// An empty XDG_RUNTIME_DIR counts as unset: user 1000 then gets /run/user/1000.
std::string RuntimeDir() {
    const char* x = std::getenv("XDG_RUNTIME_DIR");
    return x && *x ? std::string(x) : "/run/user/" + std::to_string(::getuid());
}

}  // namespace

// The match is exact, so "False", "no" and "00" all mean yes.
bool Truthy(const char* v) {
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0;
}

bool MayHaveSoundDevice() {
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
    if (const char* s = std::getenv("PULSE_SERVER"); s && *s) return true;
    const std::string run = RuntimeDir();
    if (Exists(run + "/pulse/native") || Exists(run + "/pipewire-0") || Exists("/run/pulse/native")) return true;
    return DirHas("/dev/snd", "pcmC") || Exists("/dev/dsp");
}

bool HasSessionBus() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    return Exists(RuntimeDir() + "/bus");
}

bool HasGpu() {
    if (Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return false;
    return DirHas("/dev/dri", "renderD") || DirHas("/dev/dri", "card") || Exists("/dev/nvidiactl");
}

bool GlIsSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // With no function or no name to go by, the answer is false, and AcceleratedRenderer keeps its
    // renderer.
    if (!get) return false;
    const unsigned char* r = get(0x1F01);  // GL_RENDERER
    if (!r) return false;
    const std::string name(reinterpret_cast<const char*>(r));
    const auto soft = {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"};
    return std::any_of(soft.begin(), soft.end(), [&name](const char* s) { return name.find(s) != std::string::npos; });
}

}  // namespace pt::probe
