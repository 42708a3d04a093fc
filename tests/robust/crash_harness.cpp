// Kills a process that saves the store as fast as it can, at random moments, and checks
// after every kill that the file is whole and holds every save that was acknowledged.
//
//   crash_harness [--iterations N] [--seed S] [--dir FOLDER] [--max-delay-us U]
//                 [--in-place] [--two-writers [--no-lock]] [--game [--save-each-write]]
//
// --in-place saves by rewriting the file where it is (no temporary file, no rename): the
// harness must catch that, which shows it can fail.
//
// --two-writers starts two saving copies on one store at nearly the same moment and kills
// both: only the one holding the store's lock may save, the other must save nothing, and
// neither may lose what the other acknowledged. --no-lock lets both write (the mistake the
// lock prevents), which the harness must catch.
//
// --game plays real levels through the scripted driver on the store and kills it at random:
// a completion is one save, so the file always holds as many coins and completions as
// levels done. --save-each-write saves every write at once, as one game action used to be
// three saves, which the harness must catch.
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

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/store.h"
#include "platform/file_store.h"
#include "platform/script/session.h"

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

// The other mistake: every copy believes it holds the store.
class NoLockBackend final : public pt::StoreBackend {
public:
    explicit NoLockBackend(std::string path) : real_(std::move(path)) {}
    ReadResult Read(std::string& bytes, std::string& error) override { return real_.Read(bytes, error); }
    bool Write(const std::string& bytes, std::string& error) override { return real_.Write(bytes, error); }
    bool KeepAside(const std::string& bytes, std::string& where, std::string& error) override {
        return real_.KeepAside(bytes, where, error);
    }
    std::string Describe() const override { return real_.Describe(); }

private:
    pt::FileStoreBackend real_;
};

enum class Mode { Single, InPlace, TwoWriters, TwoWritersNoLock, Game, GameSaveEachWrite };

// A copy that was refused the lock says so once, with this record, and saves nothing.
constexpr std::int32_t kLockedOut = -1;

void Report(int fd, std::int32_t n) {
    if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
}

// Saves `key` counting up, as fast as it can; the counter's save acknowledged on `fd`.
[[noreturn]] void ChildSaveForever(const std::string& path, int fd, Mode mode, const std::string& key) {
    std::unique_ptr<pt::StoreBackend> backend;
    if (mode == Mode::InPlace)
        backend = std::make_unique<InPlaceBackend>(path);
    else if (mode == Mode::TwoWritersNoLock)
        backend = std::make_unique<NoLockBackend>(path);
    else
        backend = std::make_unique<pt::FileStoreBackend>(path);
    pt::Log log;
    pt::Store store(*backend, log);
    store.Load();
    const bool two = mode == Mode::TwoWriters || mode == Mode::TwoWritersNoLock;
    for (auto& l : log.TakeNew()) {
        if (two && store.lockedOut()) continue;
        std::fprintf(stderr, "child: store load logged: %s\n", l.text.c_str());
        _exit(3);
    }
    if (store.lockedOut()) Report(fd, kLockedOut);
    // Enough keys that a save is several hundred bytes, like a played-in store.
    for (int i = 0; i < 30; ++i) store.SetInt("CURRENT_LEVEL_PAD_" + std::to_string(i), i * 1000);
    std::int32_t n = store.GetInt(key);
    for (;;) {
        ++n;
        store.SetInt(key, n);
        store.SetInt("TOTAL_COIN", n * 5);
        if (!store.Save()) {
            if (store.lockedOut()) continue;  // plays on in memory
            std::fprintf(stderr, "child: save failed\n");
            _exit(4);
        }
        Report(fd, n);
    }
}

// Plays antonym levels through the driver, one after another; after each completion the
// level reached is acknowledged on `fd`.
[[noreturn]] void ChildPlayForever(const std::string& path, int fd, bool saveEachWrite) {
    pt::Options opts;
    opts.store = path;
    pt::ScriptSession session(opts);
    if (saveEachWrite) session.engine().store().DeferSaves(false);
    long lineNo = 0;
    auto run = [&](const std::string& line) {
        std::string out;
        session.RunLine(line, ++lineNo, out);
        return out;
    };
    for (;;) {
        run("load GameScene");
        const auto d = nlohmann::json::parse(run("dump"));
        std::string word;
        for (const auto& rc : d.at("answerPath"))
            word += d.at("board").at(rc.at(0).get<size_t>()).get<std::string>().at(rc.at(1).get<size_t>());
        run("click Requests.btnClose");  // refused when the level shows no definition
        if (!run("trace " + word).empty()) {
            std::fprintf(stderr, "child: cannot trace %s\n", word.c_str());
            _exit(6);
        }
        run("wait 3");
        Report(fd, session.engine().store().GetInt("CURRENT_LEVEL_0"));
    }
}

struct Totals {
    long kills = 0;
    long killedBeforeFirstAck = 0;  // the child died before its first save returned
    long tmpLeft = 0;  // a temporary file was left beside the store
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
    Mode mode = Mode::Single;
    bool noLock = false, saveEachWrite = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--in-place" || a == "--two-writers" || a == "--game" || a == "--no-lock" ||
            a == "--save-each-write") {
            if (a == "--in-place") mode = Mode::InPlace;
            if (a == "--two-writers") mode = Mode::TwoWriters;
            if (a == "--game") mode = Mode::Game;
            noLock |= a == "--no-lock";
            saveEachWrite |= a == "--save-each-write";
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--iterations")
            iterations = std::atol(argv[i + 1]);
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--dir")
            dir = argv[i + 1];
        else if (a == "--max-delay-us")
            maxDelayUs = std::atol(argv[i + 1]);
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
    if (noLock && mode == Mode::TwoWriters) mode = Mode::TwoWritersNoLock;
    if (saveEachWrite && mode == Mode::Game) mode = Mode::GameSaveEachWrite;
    const bool two = mode == Mode::TwoWriters || mode == Mode::TwoWritersNoLock;
    const bool game = mode == Mode::Game || mode == Mode::GameSaveEachWrite;
    // A level cycle is some milliseconds, so game kills spread over a longer time.
    if (game && maxDelayUs == 20000) maxDelayUs = 150000;
    const std::string path = dir + "/progress.store";
    const std::string base = "progress.store";
    // What each child saves and the last value acknowledged for it, over the whole run.
    struct Writer {
        std::string key;
        std::int32_t lastAck = 0;
    };
    std::vector<Writer> writers;
    if (game)
        writers = {{"CURRENT_LEVEL_0"}};
    else if (two)
        writers = {{"COUNTER_A"}, {"COUNTER_B"}};
    else
        writers = {{kCounter}};
    std::mt19937 rng(seed);
    // Half the kills early (inside the first few saves, while the process starts), half anywhere.
    std::uniform_int_distribution<long> early(0, 2000), anywhere(0, maxDelayUs), stagger(0, 3000);

    Totals t;
    long completionsSeen = 0, lockRefusals = 0, bothWrote = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long it = 0; it < iterations; ++it) {
        struct Child {
            pid_t pid;
            int fd;
        };
        std::vector<Child> kids;
        for (size_t w = 0; w < writers.size(); ++w) {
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
                if (game) ChildPlayForever(path, p[1], mode == Mode::GameSaveEachWrite);
                ChildSaveForever(path, p[1], mode, writers[w].key);
            }
            ::close(p[1]);
            kids.push_back({pid, p[0]});
            // The second copy starts while the first is starting or saving.
            if (two && w == 0) ::usleep(static_cast<useconds_t>(stagger(rng)));
        }
        const long delay = (rng() & 1) ? early(rng) : anywhere(rng);
        ::usleep(static_cast<useconds_t>(delay));
        for (auto& k : kids) ::kill(k.pid, SIGKILL);
        int wrote = 0;
        for (size_t w = 0; w < kids.size(); ++w) {
            int status = 0;
            ::waitpid(kids[w].pid, &status, 0);
            ++t.kills;
            if (!WIFSIGNALED(status)) {
                std::fprintf(stderr, "iteration %ld: the child exited by itself (status %d)\n", it, status);
                ++t.childFailed;
                ++t.failures;
            }
            // The last whole record is the last acknowledged save of this child.
            std::int32_t ack = 0, rec = 0;
            long acks = 0;
            bool refused = false;
            std::vector<char> buf(1 << 16);
            std::string pending;
            for (;;) {
                const ssize_t n = ::read(kids[w].fd, buf.data(), buf.size());
                if (n <= 0) break;
                pending.append(buf.data(), static_cast<size_t>(n));
            }
            ::close(kids[w].fd);
            for (size_t off = 0; off + sizeof rec <= pending.size(); off += sizeof rec) {
                std::memcpy(&rec, pending.data() + off, sizeof rec);
                if (rec == kLockedOut) {
                    refused = true;
                    continue;
                }
                ack = rec;
                ++acks;
            }
            if (refused) ++lockRefusals;
            if (refused && acks > 0) {
                std::fprintf(stderr, "iteration %ld: a copy refused the lock acknowledged %ld saves\n", it, acks);
                ++t.failures;
            }
            if (acks > 0) {
                ++wrote;
                t.acknowledged += acks;
                if (game) completionsSeen += acks;
                writers[w].lastAck = ack;
            } else {
                ++t.killedBeforeFirstAck;
            }
        }
        if (wrote > 1) ++bothWrote;

        // Only the store, its lock file and, at most, temporary files may be in the folder.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(base + ".tmp", 0) == 0) {
                ++t.tmpLeft;
            } else if (name != base && name != base + ".lock") {
                std::fprintf(stderr, "iteration %ld: unexpected file %s\n", it, name.c_str());
                ++t.failures;
            }
        }
        std::string bytes;
        if (!ReadAll(path, bytes)) {
            for (auto& w : writers)
                if (w.lastAck > 0) {
                    std::fprintf(stderr, "iteration %ld: the store is missing after %d saves of %s\n", it, w.lastAck,
                                 w.key.c_str());
                    ++t.failures;
                    break;
                }
            continue;
        }
        const pt::StoreParse parsed = pt::ParseStore(bytes);
        if (!parsed.problem.empty()) {
            std::fprintf(stderr, "iteration %ld: the store is damaged: %s\n", it, parsed.problem.c_str());
            ++t.failures;
            break;  // the next child would keep it aside; stop at the first damage
        }
        auto value = [&](const std::string& key) {
            auto found = parsed.values.find(key);
            return found == parsed.values.end() ? 0 : found->second;
        };
        for (auto& w : writers) {
            const std::int32_t onDisk = value(w.key);
            // Every acknowledged save is there; at most one more landed before the kill.
            if (onDisk < w.lastAck || onDisk > w.lastAck + 1) {
                std::fprintf(stderr, "iteration %ld: acknowledged %s=%d, the file holds %d\n", it, w.key.c_str(),
                             w.lastAck, onDisk);
                ++t.failures;
            }
            if (onDisk == w.lastAck + 1) {
                ++t.unacknowledgedLanded;
                w.lastAck = onDisk;  // the next child starts from what is on disk
            }
        }
        if (game) {
            // A completion is the level, its coins and its count together, or none of them.
            const std::int32_t level = value("CURRENT_LEVEL_0");
            if (value("TOTAL_COIN") != level * 5 || value("COUNT_DONE") != level) {
                std::fprintf(stderr, "iteration %ld: level %d is on disk with %d coins and %d done\n", it, level,
                             value("TOTAL_COIN"), value("COUNT_DONE"));
                ++t.failures;
                break;  // every later child would start from the split completion
            }
            // Start over before the last level, whose completion pays nothing.
            if (level > 300) {
                fs::remove(path);
                writers[0].lastAck = 0;
            }
        } else if (!two && parsed.values.contains("TOTAL_COIN") && value("TOTAL_COIN") != value(kCounter) * 5) {
            std::fprintf(stderr, "iteration %ld: a save mixed two states\n", it);
            ++t.failures;
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::int32_t lastAck = 0;
    for (auto& w : writers) lastAck = std::max(lastAck, w.lastAck);
    std::printf(
        "crash harness%s: %ld kills in %.1f s (seed %u); %lld saves acknowledged, last value %d; "
        "%ld kills before the first save returned; %ld left a temporary file; "
        "%ld left one save more than acknowledged; %ld failures\n",
        game  ? " (levels played)"
        : two ? " (two writers)"
              : "",
        t.kills, secs, seed, static_cast<long long>(t.acknowledged), lastAck, t.killedBeforeFirstAck, t.tmpLeft,
        t.unacknowledgedLanded, t.failures);
    if (two)
        std::printf("  %ld copies refused the lock; %ld rounds where both copies saved\n", lockRefusals, bothWrote);
    if (game) std::printf("  %ld level completions acknowledged\n", completionsSeen);
    if (madeDir) fs::remove_all(dir);
    // A run where the child never got a save in would prove nothing.
    if (t.failures == 0 && t.acknowledged == 0) {
        std::printf("no save was ever acknowledged: the harness tested nothing\n");
        return 1;
    }
    return t.failures == 0 ? 0 : 1;
}
