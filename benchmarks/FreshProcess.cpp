/*
 * Forks the process, runs the measured body in the child and brings its result back as text
 * through a pipe. The parent reads until the pipe ends, then waits for the child and keeps the
 * result only if the child exited with success. Reporting afterwards replays the recorded seconds
 * as manual iteration times, so the benchmark loop itself runs nothing of the game.
 */
#include "FreshProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// The copy sends its result as text: one "s <seconds>" line a step and one "c <name> <value>" line a counter.
void Send(int fd, const Measurement& measurement) {
    FILE* out = fdopen(fd, "w");
    if (out == nullptr) {
        return;
    }
    for (const double seconds : measurement.seconds) {
        std::fprintf(out, "s %.9g\n", seconds);
    }
    for (const auto& [name, value] : measurement.counters) {
        // The reader splits on white space and takes at most 127 characters of a name, so counter
        // names must be shorter than its buffer and hold no spaces.
        std::fprintf(out, "c %s %.9g\n", name.c_str(), value);
    }
    std::fclose(out);
}

Measurement Receive(int fd) {
    Measurement measurement;
    FILE* in = fdopen(fd, "r");
    if (in == nullptr) {
        close(fd);
        return measurement;
    }
    char name[128] = {};
    double value = 0.0;
    char kind = 0;
    while (std::fscanf(in, " %c", &kind) == 1) {
        if (kind == 's' && std::fscanf(in, "%lf", &value) == 1) {
            measurement.seconds.push_back(value);
        } else if (kind == 'c' && std::fscanf(in, "%127s %lf", name, &value) == 2) {
            measurement.counters[name] = value;
        } else {
            // An unknown or incomplete line ends the reading; what was read before it is kept.
            break;
        }
    }
    std::fclose(in);
    return measurement;
}

} // namespace

std::optional<Measurement> MeasureInFreshProcess(const std::function<Measurement()>& body) {
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) {
        std::fprintf(stderr, "benchmark: no pipe to the game's process: %s\n", std::strerror(errno));
        return std::nullopt;
    }
    // Text still buffered at the fork would exist in both processes and be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "benchmark: cannot start the game's process: %s\n", std::strerror(errno));
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        int status = EXIT_SUCCESS;
        try {
            Send(pipeEnds[1], body());
        } catch (const std::exception& fault) {
            std::fprintf(stderr, "benchmark: %s\n", fault.what());
            status = EXIT_FAILURE;
        }
        std::fflush(nullptr);
        // Without unwinding: the game's workers and files belong to this copy alone.
        _exit(status);
    }
    // The reader sees the end of the pipe only when every write end is closed, this one included.
    close(pipeEnds[1]);
    // Reading comes before waiting: a child with more to send than the pipe holds blocks until
    // someone reads, and would never exit.
    Measurement measurement = Receive(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS) {
        std::fprintf(stderr, "benchmark: the game's process failed (status %d, signal %d)\n",
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        return std::nullopt;
    }
    return measurement;
}

void Report(benchmark::State& state, const std::optional<Measurement>& measurement) {
    if (!measurement || measurement->seconds.empty()) {
        state.SkipWithError("the game did not run");
        for ([[maybe_unused]] const auto& iteration : state) {
        }
        return;
    }
    const std::vector<double>& seconds = measurement->seconds;
    size_t next = 0;
    for ([[maybe_unused]] const auto& iteration : state) {
        // The index wraps round, so more iterations than recorded steps reuse the times from the
        // first one on.
        state.SetIterationTime(seconds[next++ % seconds.size()]);
    }
    for (const auto& [name, value] : measurement->counters) {
        state.counters[name] = value;
    }
    std::vector<double> sorted = seconds;
    std::ranges::sort(sorted);
    constexpr double kMsPerSecond = 1000.0;
    state.counters["medianMs"] = sorted[sorted.size() / 2] * kMsPerSecond;
    state.counters["worstMs"] = sorted.back() * kMsPerSecond;
}

} // namespace bench
