// SPDX-License-Identifier: MIT

// Starts a program and measures how long it takes until a window of its own
// is viewable on the X display (mapped by the window manager, frame and all),
// and until the program first draws into that window, then reads the
// program's resident memory one second later and ends it.
//   window_map_watch PROGRAM [ARGS...]
// prints "<milliseconds> <KiB> <CPU milliseconds> <first frame milliseconds>"
// on success, the third being the CPU time all the program's threads had used
// when the window came (less at the mercy of other load on the machine than
// the first); exits 1 when no window or no drawing came.
// It listens for the map and damage events of the root window rather than
// polling, so it costs the program under test nothing while it starts.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kMapLimit = 20s;
constexpr auto kMemoryDelay = 1s;

// A window may vanish between the event that names it and the look at it.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

long window_pid(Display* display, Window window, Atom pid_atom)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            != Success
        || data == nullptr)
        return -1;
    long pid = -1;
    if (format == 32 && items == 1)
        std::memcpy(&pid, data, sizeof pid); // 32-bit items come as longs
    XFree(data);
    return pid;
}

// The window of the process under `window`, itself included: the program's
// window sits inside the frame that the window manager maps on the root.
Window find_window_of(Display* display, Window window, pid_t pid, Atom pid_atom, int depth)
{
    if (window_pid(display, window, pid_atom) == pid)
        return window;
    if (depth == 0)
        return None;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i)
        found = find_window_of(display, children[i], pid, pid_atom, depth - 1);
    if (children != nullptr)
        XFree(children);
    return found;
}

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

long resident_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The first field of a thread's schedstat: nanoseconds it ran on a CPU.
double cpu_ms(pid_t pid)
{
    double nanoseconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ran = 0;
        if (schedstat >> ran)
            nanoseconds += ran;
    }
    return nanoseconds / 1e6;
}

void end_process(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + 2s;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

// A drawing on the screen, in root coordinates, and when it was reported.
struct Drawing {
    Clock::time_point when;
    XRectangle area;
};

// What the root window reports: the windows mapped on it, and, through a
// damage object on it that reports raw rectangles, every drawing anywhere on
// the screen, into child windows too.
class ScreenEvents {
public:
    explicit ScreenEvents(Display* display) : display_(display)
    {
        int error_base = 0;
        if (XDamageQueryExtension(display, &damage_event_base_, &error_base) == 0)
            return;
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
        XSync(display, False);
        ready_ = true;
    }

    bool ready() const { return ready_; }

    // Takes in what the server has sent, after waiting up to `wait` for it.
    void serve(std::chrono::milliseconds wait)
    {
        if (XPending(display_) == 0) {
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(wait.count()));
        }
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == MapNotify)
                mapped.push_back(event.xmap.window);
            else if (event.type == damage_event_base_ + XDamageNotify)
                drawings.push_back({Clock::now(), reinterpret_cast<const XDamageNotifyEvent&>(event).area});
        }
    }

    std::vector<Window> mapped;
    std::vector<Drawing> drawings;

private:
    Display* display_;
    int damage_event_base_ = 0;
    bool ready_ = false;
};

// Waits for the map events on the root until one brings a viewable window of
// `pid`. None when the program ended or the time ran out.
Window wait_for_window(Display* display, ScreenEvents& events, pid_t pid, Clock::time_point deadline)
{
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Window candidate = None; // found, but not yet viewable
    while (Clock::now() < deadline) {
        events.serve(candidate != None ? 1ms : 50ms);
        for (const Window window : events.mapped)
            if (candidate == None)
                candidate = find_window_of(display, window, pid, pid_atom, 3);
        events.mapped.clear();
        if (candidate != None && viewable(display, candidate))
            return candidate;
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            return None;
    }
    return None;
}

// The window's own area in root coordinates, where it is now: the window
// manager may still be moving its frame.
XRectangle area_on_screen(Display* display, Window window)
{
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = None;
    XGetWindowAttributes(display, window, &attributes);
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(attributes.width),
            static_cast<unsigned short>(attributes.height)};
}

bool inside(const XRectangle& drawn, const XRectangle& window)
{
    return drawn.x >= window.x && drawn.y >= window.y && drawn.x + drawn.width <= window.x + window.width
        && drawn.y + drawn.height <= window.y + window.height;
}

// When the program first drew into `window`: the first drawing reported that
// lies wholly inside it. The frame that the window manager draws around it
// lies outside, and so does its drawing. The time ran out when none came.
std::optional<Clock::time_point> wait_for_first_frame(Display* display, ScreenEvents& events, Window window,
                                                      Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        if (!events.drawings.empty()) {
            const XRectangle area = area_on_screen(display, window);
            for (const Drawing& drawing : events.drawings)
                if (inside(drawing.area, area))
                    return drawing.when;
            events.drawings.clear();
        }
        events.serve(50ms);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_map_watch PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_map_watch: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    ScreenEvents events(display);
    if (!events.ready()) {
        std::fprintf(stderr, "window_map_watch: the X display has no DAMAGE extension\n");
        return 2;
    }

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    const Window window = wait_for_window(display, events, pid, start + kMapLimit);
    const auto mapped = Clock::now();
    const double cpu_to_map_ms = cpu_ms(pid);
    const auto first_frame =
        window != None ? wait_for_first_frame(display, events, window, start + kMapLimit) : std::nullopt;
    if (!first_frame) {
        std::fprintf(stderr, "window_map_watch: %s showed %s\n", argv[1],
                     window == None ? "no window" : "a window but drew nothing into it");
        end_process(pid);
        XCloseDisplay(display);
        return 1;
    }
    std::this_thread::sleep_until(mapped + kMemoryDelay);
    const long kib = resident_kib(pid);
    end_process(pid);
    XCloseDisplay(display);

    const auto ms_since_start = [start](Clock::time_point when) {
        return std::chrono::duration<double, std::milli>(when - start).count();
    };
    std::printf("%.1f %ld %.1f %.1f\n", ms_since_start(mapped), kib, cpu_to_map_ms, ms_since_start(*first_frame));
    return 0;
}
