// SPDX-License-Identifier: MIT

#include "app/display_check.h"

#include "named_case.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using enum DisplayServer;

// What stands at the display's socket.
enum class Socket { listening, closed, none };

struct DisplayCase {
    std::string name;
    DisplayServer server;
    Socket socket;
    bool answers;
};

using named_case::PrintTo;

// A runtime folder of the test's own, with at most one socket in it: a
// Wayland display is the Unix socket $XDG_RUNTIME_DIR/NAME, and a client
// connects with no word from the compositor yet.
class DisplayAnswers : public testing::TestWithParam<DisplayCase> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelvane-display-check-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime_dir_ = pattern;
        ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1), 0);
        unsetenv("WAYLAND_SOCKET");
    }

    void TearDown() override
    {
        if (socket_ >= 0)
            close(socket_);
        std::filesystem::remove_all(runtime_dir_);
    }

    void make_socket(const std::string& name, Socket kind)
    {
        if (kind == Socket::none)
            return;
        socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = runtime_dir_ + "/" + name;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        if (kind == Socket::listening) {
            ASSERT_EQ(listen(socket_, 4), 0);
        } else {
            close(socket_); // the file stays, no one behind it
            socket_ = -1;
        }
    }

    std::string runtime_dir_;
    int socket_ = -1;
};

TEST_P(DisplayAnswers, AsItsSocketStands)
{
    const DisplayCase& c = GetParam();
    if (c.server == wayland) {
        void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            GTEST_SKIP() << "libwayland-client is not installed (scripts/setup --test installs qt6-wayland)";
        dlclose(library);
    }
    const std::string display = "wayland-kelvane-test";
    make_socket(display, c.socket);
    EXPECT_EQ(display_answers(c.server, c.server == wayland ? display : ":kelvane-none"), c.answers);
}

const DisplayCase kDisplays[] = {
    {"WaylandCompositorListening", wayland, Socket::listening, true},
    {"WaylandSocketLeftByAnEndedCompositor", wayland, Socket::closed, false},
    {"WaylandNoSocket", wayland, Socket::none, false},
    {"X11NoServer", x11, Socket::none, false},
};
INSTANTIATE_TEST_SUITE_P(Displays, DisplayAnswers, testing::ValuesIn(kDisplays), case_name);

} // namespace
