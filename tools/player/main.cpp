// kalvora-player: runs the game headless. It sets up the program's folders and the host side
// of the device, creates the world, loads the package's boot scene (whose root component
// starts the script host) and drives frames until the scripts quit, a frame or time limit
// is reached or the process is interrupted. Options: PlayerOptions.cpp (--help).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "PackageResolver.h"
#include "PlayerOptions.h"
#include "PlayerReport.h"
#include "SessionReport.h"
#include "assets/PoolStrategy.h"
#include "core/LogFile.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "device/ChannelAgentHost.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/data/Document.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PendingWork.h"
#include "engine/runtime/RunOnLoad.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/Scene.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

// The application root reports how its start-up went; a tree without it still builds the
// player (the boot scene then has nothing to start).
#if __has_include("host/GameRoot.h")
#include "host/GameRoot.h"
#define KALVORA_PLAYER_HAS_ROOT 1
#else
#define KALVORA_PLAYER_HAS_ROOT 0
#endif

namespace fs = std::filesystem;
using namespace kalvora::player;

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr const char* kBootScene = "Scenes/Boot.json";
constexpr int kExitFailure = 1;
constexpr int kExitBadPackage = 2;
constexpr int kExitStartupFailed = 3;
constexpr int kExitScriptErrors = 4;
// Fixed step: how long a frame waits for the engine's own file reads before it begins anyway.
constexpr std::chrono::milliseconds kWorkGuard{10000};
// A long stall (a debugger, a suspended process) must not turn into one giant game step.
constexpr double kMaxDeltaTime = 1.0 / 3.0;

volatile std::sig_atomic_t g_interrupted = 0;

// Heap allocations so far: defined by a build of the player that counts them (the benchmark's
// bench_player_session), missing otherwise.
extern "C" long long KalvoraPlayerAllocationCount() __attribute__((weak));

long long Allocations() {
    return KalvoraPlayerAllocationCount ? KalvoraPlayerAllocationCount() : -1;
}

// The resident set size in kB (Linux), 0 when it cannot be read.
long ResidentKilobytes() {
    auto status = engine::Files::ReadAllText("/proc/self/status", nullptr);
    if (!status) return 0;
    const auto at = status->find("VmRSS:");
    return at == std::string::npos ? 0 : std::strtol(status->c_str() + at + 6, nullptr, 10);
}

struct FrameCost {
    long long microseconds = 0, allocations = 0;
};

void WriteFrameCosts(const std::string& path, const std::vector<FrameCost>& costs, long residentKb) {
    std::string text = "# resident_kb " + std::to_string(residentKb) + "\n# frame microseconds allocations\n";
    for (size_t i = 0; i < costs.size(); ++i)
        text += std::to_string(i + 1) + " " + std::to_string(costs[i].microseconds) + " " +
                std::to_string(costs[i].allocations) + "\n";
    std::string error;
    if (!engine::Files::WriteAllText(path, text, &error))
        std::fprintf(stderr, "kalvora-player: %s\n", error.c_str());
}

extern "C" void OnSignal(int) {
    g_interrupted = 1;
}

bool g_quiet = false;
bool g_frameStamps = false;
// The frame being stepped (1 is the first), for the console lines' stamps.
std::atomic<long> g_frame{0};

// Error and warning lines the console kept during the run; lines come from any thread.
struct LogCounts {
    std::atomic<long> errors{0};
    std::atomic<long> warnings{0};
};
LogCounts g_logged;

void CountConsoleLines() {
    engine::Console::SetListener([](const engine::ConsoleLine& line) {
        // With stamps the player echoes the lines itself (the console's own echo is off).
        if (g_frameStamps && !g_quiet)
            std::fprintf(stderr, "[frame %ld] %s\n", g_frame.load(std::memory_order_relaxed),
                         line.message.c_str());
        switch (line.type) {
        case engine::LogType::Error:
        case engine::LogType::Exception:
        case engine::LogType::Assert:
            g_logged.errors.fetch_add(1, std::memory_order_relaxed);
            break;
        case engine::LogType::Warning:
            g_logged.warnings.fetch_add(1, std::memory_order_relaxed);
            break;
        case engine::LogType::Log:
            break;
        }
    });
}

std::string Plural(long n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Components that content names only by type name are registered by their own object file;
// referencing them here keeps the linker from leaving those files out of the program.
[[maybe_unused]] void (*const volatile g_contentTypes[])(engine::FieldList<Kalvora::PoolStrategy>&) = {
    &Kalvora::PoolStrategy::DeclareFields,
};

void Say(const std::string& text) {
    if (!g_quiet) std::fprintf(stderr, "kalvora-player: %s\n", text.c_str());
}

void Fail(const std::string& text) {
    std::fprintf(stderr, "kalvora-player: %s\n", text.c_str());
}

std::string ProgramFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path().string();
}

// A "package" folder next to the program, else the demo package of the build tree
// (build/<kind>/tools/kalvora-player -> build/demo/package).
std::optional<std::string> DefaultPackage(const std::string& programFolder) {
    for (const fs::path& candidate :
         {fs::path(programFolder) / "package", fs::path(programFolder) / ".." / ".." / "demo" / "package"}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate / kBootScene, ec))
            return fs::weakly_canonical(candidate, ec).string();
    }
    return std::nullopt;
}

std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/kalvora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kalvora";
    return (fs::temp_directory_path() / "kalvora").string();
}

bool EnsureFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "can not create the folder " + folder + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

// The log file appender writes at most once a second of game time; at the end every line it
// collected is written out whole, so the file is complete when the player exits.
void FlushLogFile(const std::shared_ptr<Kalvora::LogFile>& logFile) {
    if (!logFile) return;
    std::string text;
    for (const auto& line : logFile->Lines()) {
        text += line;
        text += '\n';
    }
    std::string error;
    if (!engine::Files::WriteAllText(logFile->path(), text, &error))
        Fail("can not write the log file " + logFile->path() + ": " + error);
}

struct StartupState {
    bool reported = false;
};

// 0 while the start-up is running or went well; the exit code once it has failed.
int CheckStartup([[maybe_unused]] StartupState& state, [[maybe_unused]] long frame) {
#if KALVORA_PLAYER_HAS_ROOT
    if (Kalvora::GameRoot::StartupFailed()) {
        Fail("start-up failed: " + std::string(Kalvora::GameRoot::StartupError()));
        return kExitStartupFailed;
    }
    if (!state.reported && Kalvora::GameRoot::StartupDone()) {
        state.reported = true;
        Say("start-up done after " + std::to_string(frame) + " frames");
    }
#endif
    return 0;
}

int Run(const PlayerOptions& options, const std::string& programFolder) {
    // --- the package ---
    std::string package = options.packageFolder;
    if (package.empty()) {
        auto found = DefaultPackage(programFolder);
        if (!found) {
            Fail("no --package given and no default package next to the program");
            return kExitBadPackage;
        }
        package = *found;
    }
    std::error_code ec;
    if (!fs::is_directory(package, ec)) {
        Fail("the package folder " + package + " does not exist");
        return kExitBadPackage;
    }
    package = fs::absolute(package, ec).lexically_normal().string();
    if (package.size() > 1 && package.back() == '/') package.pop_back();
    const std::string bootPath = package + "/" + kBootScene;
    std::string error;
    auto bootText = engine::Files::ReadAllText(bootPath, &error);
    if (!bootText) {
        Fail("can not read " + bootPath + (error.empty() ? "" : ": " + error));
        return kExitBadPackage;
    }
    auto boot = std::make_shared<engine::Json>(engine::Json::parse(*bootText, nullptr, false));
    if (boot->is_discarded()) {
        Fail(bootPath + " is not valid JSON");
        return kExitBadPackage;
    }
    if (!boot->is_object() || !boot->contains("kalvora") || (*boot)["kalvora"] != "scene") {
        Fail(bootPath + " is not a scene document (\"kalvora\": \"scene\")");
        return kExitBadPackage;
    }

    // --- the input script: refused before the first frame ---
    std::optional<InputFeed> input;
    if (!options.inputScript.empty()) {
        InputScript script = ReadInputScript(options.inputScript);
        if (!script.error.empty()) {
            Fail("input script " + script.error);
            return kExitBadPackage;
        }
        Say("input script " + options.inputScript + ": " + Plural(long(script.events.size()), "event"));
        input.emplace(std::move(script.events));
    }

    // --- the program's folders ---
    std::string data = options.dataFolder.empty() ? DefaultDataFolder() : options.dataFolder;
    data = fs::absolute(data, ec).lexically_normal().string();
    if (data.size() > 1 && data.back() == '/') data.pop_back();
    const std::string cache = data + "/Temp";
    if (!EnsureFolder(data, error) || !EnsureFolder(cache, error)) {
        Fail("data folder: " + error);
        return kExitFailure;
    }
    engine::AppPaths::SetStreamingAssetsPath(package);
    engine::AppPaths::SetPersistentDataPath(data);
    engine::AppPaths::SetDataPath(package);
    engine::AppPaths::SetTemporaryCachePath(cache);

    engine::Application::SetPlaying(true);
    engine::Application::SetVersion(kVersion);
    engine::Application::SetPlatform("Linux");
    engine::Application::SetTargetFrameRate(options.fixedStep ? -1 : options.fps);
    engine::Application::SetSystemLanguage(options.language);

    // The host application's side of the device bridge: the package's asset manager and the
    // distribution channel's agent.
    engine::PlayerActivity::Install();
    Kalvora::ChannelAgentHost::Install();
    if (!options.deviceScript.empty()) {
        auto script = engine::Files::ReadAllText(options.deviceScript, &error);
        const std::string wrong = script ? Kalvora::ChannelAgentHost::LoadScript(*script)
                                         : "can not read it" + (error.empty() ? "" : ": " + error);
        if (!wrong.empty()) {
            Fail("--device-script " + options.deviceScript + ": " + wrong);
            Kalvora::ChannelAgentHost::Uninstall();
            return kExitBadPackage;
        }
    }

    Say("package " + package);
    Say("data " + data);
    Say(options.fixedStep ? "virtual time, step " + std::to_string(*options.fixedStep) + " s"
                          : "real time, " + std::to_string(options.fps) + " frames a second");

    // --- the world ---
    std::shared_ptr<engine::Clock> clock;
    if (options.fixedStep)
        clock = std::make_shared<engine::ManualClock>();
    else
        clock = std::make_shared<engine::RealClock>();
    engine::World& world = engine::World::Create(clock);
    // Before the first scene: creating the scheduler's object empties its lists.
    Kalvora::Scheduler::EnsureInstance();

    std::shared_ptr<Kalvora::LogFile> logFile;
    if (options.logFile) {
        try {
            logFile = std::make_shared<Kalvora::LogFile>(true);
            Kalvora::LogSystem::AddAppender(logFile);
            Say("log file " + logFile->path());
        } catch (const std::exception& e) {
            Fail("can not open the log file: " + engine::FullText(e));
            engine::World::Destroy();
            return kExitFailure;
        }
    }

    // Scene 0 is built again from the same document after every restart.
    auto resolver = std::make_shared<PackageResolver>(package);
    auto bootRefused = std::make_shared<bool>(false);
    engine::SceneManager::SetBuildScene(0, "Boot", [boot, resolver, bootRefused](engine::Scene&) {
        if (!engine::BuildScene(*boot, kBootScene, resolver.get())) *bootRefused = true;
    });
    engine::SceneManager::LoadScene(0);
    engine::RunOnLoad::RunAfterFirstScene();

    // --- frames ---
    int exitCode = 0;
    long frame = 0;
    long answersLate = 0; // fixed step: frames that began while a server still owed an answer
    StartupState startup;
    std::optional<WalkTracker> walks;
    if (options.report) walks.emplace();
    std::vector<FrameCost> costs;
    if (!options.frameCosts.empty())
        costs.reserve(size_t(options.frames ? std::min(*options.frames, 10000000L) : 1L << 16));
    const double period = 1.0 / options.fps;
    double last = clock->Now();
    double next = last;
    std::string endReason;
    for (;;) {
        if (g_interrupted) {
            endReason = "interrupted";
            break;
        }
        // The stand-in host's timed callbacks follow the player's clock (virtual with a fixed
        // step: a due one is work in flight, so it reaches the same frame in every run).
        Kalvora::ChannelAgentHost::AdvanceClock(clock->Now());
        float dt;
        if (options.fixedStep) {
            dt = *options.fixedStep;
            // Virtual time must not outrun the work of earlier frames: the same content then
            // reaches the same frames in every run.
            const auto waited = engine::PendingWork::WaitBeforeFrame(
                kWorkGuard, std::chrono::milliseconds(options.answerWaitMs));
            if (!waited.peerDone) ++answersLate;
        } else {
            const double now = clock->Now();
            dt = float(std::clamp(now - last, 0.0, kMaxDeltaTime));
            last = now;
        }
        g_frame.store(frame + 1, std::memory_order_relaxed);
        if (input) input->BeforeFrame(frame + 1);
        if (!options.frameCosts.empty()) {
            const long long allocations = Allocations();
            const auto began = std::chrono::steady_clock::now();
            world.Step(dt);
            const auto took = std::chrono::steady_clock::now() - began;
            costs.push_back({std::chrono::duration_cast<std::chrono::microseconds>(took).count(),
                             allocations < 0 ? -1 : Allocations() - allocations});
        } else {
            world.Step(dt);
        }
        ++frame;
        if (walks) walks->AfterFrame();

        if (*bootRefused) {
            Fail(bootPath + " was refused (see the console line above)");
            exitCode = kExitBadPackage;
            endReason = "boot scene refused";
            break;
        }
        if (int code = CheckStartup(startup, frame); code != 0) {
            exitCode = code;
            endReason = "start-up failed";
            break;
        }
        if (engine::Application::quitRequested()) {
            exitCode = engine::Application::exitCode();
            endReason = "quit by the scripts";
            break;
        }
        if (options.maxScriptErrors && g_logged.errors.load() >= *options.maxScriptErrors) {
            endReason = "error limit";
            break;
        }
        if (options.frames && frame >= *options.frames) {
            endReason = "frame limit";
            break;
        }
        if (options.seconds && clock->Now() >= *options.seconds) {
            endReason = "time limit";
            break;
        }
        if (!options.fixedStep) {
            next += period;
            const double now = clock->Now();
            if (next < now - period) next = now; // fell behind: do not try to catch up
            if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
        }
    }

    // --- the end ---
    const double elapsed = clock->Now();
    // Before the quit: the audio manager's object goes with it.
    const std::vector<std::string> session = options.report ? SessionReport() : std::vector<std::string>{};
    engine::Application::RaiseQuit();
    if (options.report) {
        if (input)
            for (const auto& line : input->Applied())
                std::printf("report: %s\n", line.c_str());
        for (const auto& line : DrawnGraphicsReport(CarriesMeasuredFigures, kMarked))
            std::printf("report: %s\n", line.c_str());
        for (const auto& line : walks->Lines())
            std::printf("report: %s\n", line.c_str());
        for (const auto& line : session)
            std::printf("report: %s\n", line.c_str());
        std::fflush(stdout);
    }
    // The cost records themselves are left out of the resident size: they grow with the run.
    if (!options.frameCosts.empty())
        WriteFrameCosts(options.frameCosts, costs,
                        ResidentKilobytes() - long(costs.capacity() * sizeof(FrameCost) / 1024));
    engine::PlayerPrefs::Save();
    engine::World::Destroy();
    FlushLogFile(logFile);
    if (logFile) Kalvora::LogSystem::RemoveAppender(logFile);
    if (answersLate > 0)
        Say(Plural(answersLate, "frame") + " began before an awaited answer came (--answer-wait " +
            std::to_string(options.answerWaitMs) + " ms)");
    for (const auto& line : Kalvora::ChannelAgentHost::ReportLines())
        Say(line);
    Kalvora::ChannelAgentHost::Uninstall();
    const long errors = g_logged.errors.load(), warnings = g_logged.warnings.load();
    if (exitCode == 0 && errors > 0 && !options.allowScriptErrors) exitCode = kExitScriptErrors;
    char summary[256];
    std::snprintf(summary, sizeof summary, "%s after %ld frames, %.2f s; %s, %s logged; exit %d",
                  endReason.c_str(), frame, elapsed, Plural(errors, "error").c_str(),
                  Plural(warnings, "warning").c_str(), exitCode);
    // The last line is the run's verdict: written even with --quiet.
    Fail(summary);
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    ParseResult parsed = ParseOptions(argc, argv);
    if (!parsed.outcome.run) return kalvora::tools::Finish(parsed.outcome);
    const PlayerOptions& options = parsed.options;
    g_quiet = options.quiet;
    g_frameStamps = options.frameStamps;
    engine::Console::SetFilter(options.logFilter);
    engine::Console::SetEcho(!options.quiet && !options.frameStamps);
    engine::Console::SetCaptureLimit(0); // the capture is for tests
    CountConsoleLines();

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND; // a second signal ends the process at once
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    try {
        return Run(options, ProgramFolder(argv[0]));
    } catch (const std::exception& e) {
        Fail("failed: " + engine::FullText(e));
        if (engine::World::TryCurrent()) engine::World::Destroy();
        return kExitFailure;
    }
}
