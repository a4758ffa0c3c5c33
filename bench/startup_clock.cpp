// Starts a program and prints the milliseconds until a window of the given
// title is mapped on the X display, then ends the program.
//
//   startup_clock TITLE PROGRAM [ARGUMENTS...]

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A program that shows nothing within this time counts as failed.
constexpr auto kPatience = std::chrono::seconds(30);

std::string windowTitle(xcb_connection_t *x, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(x, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get())));
}

// Whether a window of that title was mapped since the last look.
bool titledWindowMapped(xcb_connection_t *x, const std::string &title)
{
    bool mapped = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY)
            mapped = mapped || windowTitle(x, reinterpret_cast<xcb_map_notify_event_t *>(event)->window) == title;
        std::free(event);
    }
    return mapped;
}

void end(pid_t program)
{
    ::kill(program, SIGTERM);
    ::waitpid(program, nullptr, 0);
}

}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_clock TITLE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startup_clock: no X display\n");
        return 2;
    }
    // Top-level windows are the root's children: their mapping is reported there.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t *error = xcb_request_check(
        x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &events));
    if (error) {
        std::fprintf(stderr, "startup_clock: cannot watch the display\n");
        return 2;
    }

    const Clock::time_point launch = Clock::now();
    const pid_t program = ::fork();
    if (program == 0) {
        // The program's own chatter would drown the figures.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }

    pollfd display{xcb_get_file_descriptor(x), POLLIN, 0};
    while (Clock::now() - launch < kPatience) {
        if (titledWindowMapped(x, title)) {
            const std::chrono::duration<double, std::milli> elapsed = Clock::now() - launch;
            std::printf("%.0f\n", elapsed.count());
            end(program);
            return 0;
        }
        if (::waitpid(program, nullptr, WNOHANG) == program) {
            std::fprintf(stderr, "startup_clock: %s ended before its window showed\n", argv[2]);
            return 1;
        }
        ::poll(&display, 1, 50);
    }
    std::fprintf(stderr, "startup_clock: no window \"%s\" came\n", title.c_str());
    end(program);
    return 1;
}
