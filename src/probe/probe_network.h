// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <cstdint>

class Wake;

// The two network operations a probe makes; tests put fakes in their place.
class ProbeNetwork {
public:
    virtual ~ProbeNetwork() = default;
    virtual Text lookup_host(const Text& name) = 0;
    virtual bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed) = 0;
};

// The resolver and the connect of the system. Given a stop signal, a
// connect under way ends, not connected, once it is raised; a lookup cannot
// be cut short.
class SystemProbeNetwork final : public ProbeNetwork {
public:
    SystemProbeNetwork() = default;
    explicit SystemProbeNetwork(const Wake& stop) : stop_(&stop) {}

    Text lookup_host(const Text& name) override;
    bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed) override;

private:
    const Wake* stop_ = nullptr;
};
