// Kills a process that saves the store as fast as it can, at random moments, and checks
// after every kill that the file is whole and holds every save that was acknowledged.
//
//   crash_harness [--iterations N] [--seed S] [--dir FOLDER] [--max-delay-us U] [--in-place]
//
// --in-place saves by rewriting the file where it is (no temporary file, no rename): the
// harness must catch that, which shows it can fail.
//
// The child saves through the real Store and FileStoreBackend; after each Save() returns
// true it writes the saved counter to a pipe. Four-byte pipe writes are atomic, so the
// last whole record the parent reads is the last acknowledged value.
//
// SIGKILL ends the process but not the kernel: what is tested is that no moment of the
// save sequence leaves a torn or missing file behind, not power loss.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "platform/file_store.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCounter = "COUNTER";

// The mistake the real backend avoids: truncate and rewrite the file in place.
class InPlaceBackend final : public pt::StoreBackend {
public:
    explicit InPlaceBackend(std::string path) : path_(std::move(path)), real_(path_) {}
    ReadResult Read(std::string& bytes, std::string& error) override { return real_.Read(bytes, error); }
    bool Write(const std::string& bytes, std::string& error) override {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        return ok;
    }
    bool KeepAside(const std::string& bytes, std::string& where, std::string& error) override {
        return real_.KeepAside(bytes, where, error);
    }
    std::string Describe() const override { return path_; }

private:
    std::string path_;
    pt::FileStoreBackend real_;
};

[[noreturn]] void ChildSaveForever(const std::string& path, int fd, bool inPlace) {
    pt::FileStoreBackend atomic(path);
    InPlaceBackend naive(path);
    pt::StoreBackend& backend = inPlace ? static_cast<pt::StoreBackend&>(naive) : atomic;
    pt::Log log;
    pt::Store store(backend, log);
    store.Load();
    for (auto& l : log.TakeNew()) {
        std::fprintf(stderr, "child: store load logged: %s\n", l.text.c_str());
        _exit(3);
    }
    // Enough keys that a save is several hundred bytes, like a played-in store.
    for (int i = 0; i < 30; ++i) store.SetInt("CURRENT_LEVEL_PAD_" + std::to_string(i), i * 1000);
    std::int32_t n = store.GetInt(kCounter);
    for (;;) {
        ++n;
        store.SetInt(kCounter, n);
        store.SetInt("TOTAL_COIN", n * 5);
        if (!store.Save()) {
            std::fprintf(stderr, "child: save failed\n");
            _exit(4);
        }
        if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
    }
}

struct Totals {
    long kills = 0;
    long killedBeforeFirstAck = 0;  // the child died before its first save returned
    long tmpLeft = 0;               // a temporary file was left beside the store
    long unacknowledgedLanded = 0;  // the file holds one save more than was acknowledged
    long childFailed = 0;
    long failures = 0;
    std::int64_t acknowledged = 0;  // saves acknowledged over the whole run
};

bool ReadAll(const std::string& path, std::string& out) {
    std::string err;
    pt::FileStoreBackend b(path);
    return b.Read(out, err) == pt::StoreBackend::ReadResult::Ok;
}

}  // namespace

int main(int argc, char** argv) {
    long iterations = 200;
    unsigned seed = 1;
    long maxDelayUs = 20000;
    std::string dir;
    bool inPlace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--in-place") {
            inPlace = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--iterations") iterations = std::atol(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--dir") dir = argv[i + 1];
        else if (a == "--max-delay-us") maxDelayUs = std::atol(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
        ++i;
    }
    bool madeDir = false;
    if (dir.empty()) {
        char t[] = "/tmp/pairtrace-crash-XXXXXX";
        if (!mkdtemp(t)) {
            std::perror("mkdtemp");
            return 2;
        }
        dir = t;
        madeDir = true;
    }
    const std::string path = dir + "/progress.store";
    const std::string tmp = path + ".tmp";
    std::mt19937 rng(seed);
    // Half the kills early (inside the first few saves, while the process starts), half anywhere.
    std::uniform_int_distribution<long> early(0, 2000), anywhere(0, maxDelayUs);

    Totals t;
    std::int32_t lastAck = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long it = 0; it < iterations; ++it) {
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) {
            std::perror("pipe");
            return 2;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("fork");
            return 2;
        }
        if (pid == 0) {
            ::close(p[0]);
            ChildSaveForever(path, p[1], inPlace);
        }
        ::close(p[1]);
        const long delay = (rng() & 1) ? early(rng) : anywhere(rng);
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++t.kills;
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "iteration %ld: the child exited by itself (status %d)\n", it, status);
            ++t.childFailed;
            ++t.failures;
        }
        // The last whole record is the last acknowledged save of this child.
        std::int32_t ack = 0, rec = 0;
        bool any = false;
        std::vector<char> buf(1 << 16);
        std::string pending;
        for (;;) {
            const ssize_t n = ::read(p[0], buf.data(), buf.size());
            if (n <= 0) break;
            pending.append(buf.data(), static_cast<size_t>(n));
        }
        ::close(p[0]);
        for (size_t off = 0; off + sizeof rec <= pending.size(); off += sizeof rec) {
            std::memcpy(&rec, pending.data() + off, sizeof rec);
            ack = rec;
            any = true;
        }
        if (any) {
            t.acknowledged += static_cast<std::int64_t>(pending.size() / sizeof rec);
            lastAck = ack;
        } else {
            ++t.killedBeforeFirstAck;
        }

        // Only the store and, at most, its temporary file may be in the folder.
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().string();
            if (name == tmp) {
                ++t.tmpLeft;
            } else if (name != path) {
                std::fprintf(stderr, "iteration %ld: unexpected file %s\n", it, name.c_str());
                ++t.failures;
            }
        }
        std::string bytes;
        if (!ReadAll(path, bytes)) {
            if (lastAck > 0) {
                std::fprintf(stderr, "iteration %ld: the store is missing after %d saves\n", it, lastAck);
                ++t.failures;
            }
            continue;
        }
        const pt::StoreParse parsed = pt::ParseStore(bytes);
        if (!parsed.problem.empty()) {
            std::fprintf(stderr, "iteration %ld: the store is damaged: %s\n", it, parsed.problem.c_str());
            ++t.failures;
            break;  // the next child would keep it aside; stop at the first damage
        }
        auto found = parsed.values.find(kCounter);
        const std::int32_t onDisk = found == parsed.values.end() ? 0 : found->second;
        // Every acknowledged save is there; at most one more landed before the kill.
        if (onDisk < lastAck || onDisk > lastAck + 1) {
            std::fprintf(stderr, "iteration %ld: acknowledged %d, the file holds %d\n", it, lastAck, onDisk);
            ++t.failures;
        }
        if (onDisk == lastAck + 1) {
            ++t.unacknowledgedLanded;
            lastAck = onDisk;  // the next child starts from what is on disk
        }
        if (parsed.values.count("TOTAL_COIN") && parsed.values.at("TOTAL_COIN") != onDisk * 5) {
            std::fprintf(stderr, "iteration %ld: a save mixed two states\n", it);
            ++t.failures;
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "crash harness: %ld kills in %.1f s (seed %u); %lld saves acknowledged, last value %d; "
        "%ld kills before the first save returned; %ld left a temporary file; "
        "%ld left one save more than acknowledged; %ld failures\n",
        t.kills, secs, seed, static_cast<long long>(t.acknowledged), lastAck, t.killedBeforeFirstAck, t.tmpLeft,
        t.unacknowledgedLanded, t.failures);
    if (madeDir) fs::remove_all(dir);
    // A run where the child never got a save in would prove nothing.
    if (t.failures == 0 && lastAck == 0) {
        std::printf("no save was ever acknowledged: the harness tested nothing\n");
        return 1;
    }
    return t.failures == 0 ? 0 : 1;
}
