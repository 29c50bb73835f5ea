// SPDX-License-Identifier: MIT

// CPU time that a continuous run uses while it probes a loopback listener
// once a second and waits in between. Prints one row of the bench table;
// run_cpu_bench [SECONDS], 10 by default: the run is stopped after that many
// probes.

#include "fakes.h"
#include "probe/continuous_run.h"
#include "probe/probe_texts.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1024);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const Text port = std::to_string(ntohs(address.sin_port));

    FakeControls controls;
    controls.caption_text = kCaptionStop;
    controls.after_log_line = [&] {
        if (controls.log.size() >= static_cast<std::size_t>(seconds))
            controls.caption_text = kCaptionStart; // a stop click: the run ends after this probe
    };
    // Waiting as a worker waits: on its stop signal.
    Wake stop;
    SystemProbeNetwork network(stop);
    SteadyTickClock clock(stop);
    PingContext context{controls, network, clock, stop};

    const double cpu_before = cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    continuous_run(context, {"127.0.0.1", port});
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    const double cpu = cpu_seconds() - cpu_before;
    close(listener);

    // A run that probed less often than once a second would spread its CPU
    // time thinner: the figure counts only if the probes came about a second
    // apart.
    const bool paced = wall < seconds + 1.0;
    const double share = cpu / wall;
    std::fprintf(stderr, "continuous run: %zu probes in %.1f s\n", controls.log.size(), wall);
    std::printf("| CPU per minute of a waiting continuous run | %.1f ms (%.3f %% of a core) | one core: 60 000 ms | < "
                "1 %% of a core | %s |\n",
                cpu * 1000.0 * 60.0 / wall, 100.0 * share,
                !paced             ? "no: it probed less than once a second"
                    : share < 0.01 ? "yes"
                                   : "no");
    return 0;
}
