// Starts the real program and the floor (a minimal Qt Widgets window of the
// same size) in turn, each from a fresh temporary folder under its own Xvfb,
// and compares the medians of their time from exec to the main window being
// mapped and of their peak resident memory.
//
// Usage: quarvel_startup_bench PROGRAM FLOOR [RUNS]

#include "child_process.h"
#include "map_watch.h"
#include "x_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The main window's client area; the window is at least this big.
constexpr int clientWidth = 731;
constexpr int clientHeight = 642;

constexpr double timeLimit = 1.25;       // times the floor's median
constexpr double memoryAllowanceMB = 10; // above the floor's median

struct Sample {
    double milliseconds;
    double peakMB;
};

// A fresh folder holding a copy of the program, as a child would find it on
// first start; removed afterwards.
class ProgramCopy {
public:
    explicit ProgramCopy(const fs::path& program) {
        std::string pattern = (fs::temp_directory_path() / "quarvel-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        copy_ = folder_ / program.filename();
        fs::copy_file(program, copy_);
    }
    ~ProgramCopy() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    const fs::path& folder() const { return folder_; }
    const fs::path& program() const { return copy_; }

private:
    fs::path folder_;
    fs::path copy_;
};

Sample measure(const fs::path& program) {
    const ProgramCopy copy(program);
    const startup::XServer server;
    startup::MapWatch watch(server.display());
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> environment = server.environment();
    // Qt wants a private runtime folder; the fresh folder is one (mode 0700).
    environment.push_back("XDG_RUNTIME_DIR=" + copy.folder().string());
    startup::ChildProcess child({copy.program().string()}, environment, copy.folder().string());
    const auto mapped = watch.waitForWindow(clientWidth, clientHeight, 30s);
    if (!mapped)
        throw std::runtime_error(program.string() + " showed no window within 30 s");
    // The first paint follows the mapping; the peak is read once it is done.
    std::this_thread::sleep_for(500ms);
    const long peakKiB = child.peakResidentKiB();
    child.stop(5s);
    return {std::chrono::duration<double, std::milli>(*mapped - started).count(),
            peakKiB * 1024.0 / 1e6};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM FLOOR [RUNS]\n", argv[0]);
        return 2;
    }
    const fs::path program = fs::absolute(argv[1]), floor = fs::absolute(argv[2]);
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    try {
        std::vector<double> programTimes, programPeaks, floorTimes, floorPeaks;
        for (int run = 1; run <= runs; ++run) {
            // Alternating which goes first evens out whatever one leaves warm.
            Sample p{}, f{};
            if (run % 2 == 1) {
                p = measure(program);
                f = measure(floor);
            } else {
                f = measure(floor);
                p = measure(program);
            }
            std::printf("run %2d: quarvel %7.1f ms %6.1f MB   floor %7.1f ms %6.1f MB\n", run,
                        p.milliseconds, p.peakMB, f.milliseconds, f.peakMB);
            std::fflush(stdout);
            programTimes.push_back(p.milliseconds);
            programPeaks.push_back(p.peakMB);
            floorTimes.push_back(f.milliseconds);
            floorPeaks.push_back(f.peakMB);
        }
        const double time = median(programTimes), floorTime = median(floorTimes);
        const double peak = median(programPeaks), floorPeak = median(floorPeaks);
        std::printf("\nMedians of %d runs, from exec to the main window mapped:\n", runs);
        std::printf("%-22s %10s %10s %10s %10s  %s\n", "measure", "quarvel", "floor", "ratio",
                    "target", "result");
        std::printf("%-22s %7.1f ms %7.1f ms %10.2f %10.2f  %s\n", "start-up time", time, floorTime,
                    time / floorTime, timeLimit, time <= timeLimit * floorTime ? "PASS" : "MISS");
        std::printf("%-22s %7.1f MB %7.1f MB %+7.1f MB %+7.1f MB  %s\n", "peak resident memory",
                    peak, floorPeak, peak - floorPeak, memoryAllowanceMB,
                    peak <= floorPeak + memoryAllowanceMB ? "PASS" : "MISS");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarvel_startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
