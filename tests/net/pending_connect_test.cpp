// SPDX-License-Identifier: MIT

// A connect read without waiting, as an event loop does right after it begins
// to watch the socket: a settled connect reads as it settled, one under way
// stays under way.

#include "net/pending_connect.h"

#include "backlog_listener.h"
#include "closed_port.h"
#include "full_backlog_listener.h"
#include "net/socket_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using State = PendingConnect::State;

enum class Peer { listening, refusing, never_answering };

struct SettleCase {
    const char* name;
    Peer peer;
    State settled;
};

void PrintTo(const SettleCase& row, std::ostream* out)
{
    *out << row.name;
}

class SettleIfSettledTest : public testing::TestWithParam<SettleCase> {};

TEST_P(SettleIfSettledTest, ReadsTheConnectAsItStands)
{
    const SettleCase& row = GetParam();
    BacklogListener listening;
    ClosedPort refusing;
    FullBacklogListener never_answering;
    ASSERT_TRUE(listening.listening());
    const int port = row.peer == Peer::listening ? listening.port()
        : row.peer == Peer::refusing             ? refusing.port()
                                                 : never_answering.port();

    PendingConnect connect("127.0.0.1", port);
    if (row.peer != Peer::never_answering && connect.state() == State::connecting) {
        ASSERT_TRUE(socket_calls::wait_settled(connect.socket(), nullptr)); // settled, not yet read
    }
    EXPECT_EQ(connect.settle_if_settled(), row.settled);
    EXPECT_EQ(connect.state(), row.settled);
    EXPECT_EQ(connect.settle_if_settled(), row.settled); // asked again, the same
}

INSTANTIATE_TEST_SUITE_P(Peers, SettleIfSettledTest,
                         testing::Values(SettleCase{"listening", Peer::listening, State::connected},
                                         SettleCase{"refusing", Peer::refusing, State::failed},
                                         SettleCase{"never_answering", Peer::never_answering, State::connecting}),
                         [](const testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.name); });

TEST(SettleIfSettled, AnAddressThatDoesNotParseHasFailedAlready)
{
    PendingConnect connect("not an address", 80);
    EXPECT_EQ(connect.settle_if_settled(), State::failed);
}

} // namespace
