// SPDX-License-Identifier: MIT

#include "probe/ping_workers.h"

#include "probe/ping_run.h"

#include <utility>

bool PingWorkers::start(std::shared_ptr<RunControls> controls)
{
    return threads_.start([controls = std::move(controls)](const Wake& stop) {
        SystemProbeNetwork network(stop);
        SteadyTickClock clock(stop);
        PingContext context{*controls, network, clock, stop};
        ping_run(context);
    });
}
