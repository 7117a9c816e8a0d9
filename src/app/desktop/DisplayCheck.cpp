// Whether a display can be opened, on Linux: X11 or Wayland.
#ifndef _WIN32

#include "DisplayCheck.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <xcb/xcb.h>

namespace ardok {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool X11Reachable() {
    if (Environment("DISPLAY").empty())
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return reachable;
}

bool WaylandReachable() {
    std::string socket = Environment("WAYLAND_DISPLAY");
    if (socket.empty())
        socket = "wayland-0";
    if (socket.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        socket = runtime + '/' + socket;
    }
    struct stat info {};
    return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::vector<std::string> PlatformNames(const std::string& list) {
    std::vector<std::string> names;
    std::string::size_type start = 0;
    while (start <= list.size()) {
        const std::string::size_type end = list.find(';', start);
        std::string name = list.substr(start, end == std::string::npos ? end : end - start);
        // "xcb:option=value" and the like: the name is before the colon.
        name = name.substr(0, name.find(':'));
        if (!name.empty())
            names.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

} // namespace

bool DisplayAvailable() {
    const std::vector<std::string> platforms = PlatformNames(Environment("QT_QPA_PLATFORM"));
    if (platforms.empty())
        return X11Reachable() || WaylandReachable();
    for (const std::string& platform : platforms) {
        if (platform == "xcb") {
            if (X11Reachable())
                return true;
        } else if (platform.rfind("wayland", 0) == 0) {
            if (WaylandReachable())
                return true;
        } else {
            return true; // no display of its own to open
        }
    }
    return false;
}

} // namespace ardok

#endif
