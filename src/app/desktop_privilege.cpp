#include "app/desktop_privilege.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace kelvora {

namespace {

// Qt's own: the directories it searches for plugins of every kind and for the
// platform plugin, the testability library and the Vulkan library file. Variables
// that only choose one of the installed plugins (QT_QPA_PLATFORM, QT_QPA_PLATFORMTHEME,
// QT_STYLE_OVERRIDE, QT_IM_MODULE, QT_QPA_GENERIC_PLUGINS, QT_XCB_GL_INTEGRATION, the
// Wayland integrations) stay: with the directories gone, they choose among the code
// root installed in Qt's plugin directory.
// Then GTK's, GDK-Pixbuf's and GIO's, whose libraries Qt's GTK platform theme loads
// on a GNOME desktop: modules loaded into every GTK program, and the directories and
// lists of files that modules and image loaders are taken from.
// Then libglvnd's, Mesa's and the Vulkan loader's, which Qt loads when it paints
// through OpenGL or Vulkan (QT_WIDGETS_RHI): where the vendor libraries, drivers and
// layers are taken from, and the vendor library's name.
constexpr const char* kCodeLoadingVariables[] = {
    "QT_PLUGIN_PATH",
    "QT_QPA_PLATFORM_PLUGIN_PATH",
    "QT_LOAD_TESTABILITY",
    "QT_VULKAN_LIB",
    "GTK_MODULES",
    "GTK3_MODULES",
    "GTK_PATH",
    "GTK_EXE_PREFIX",
    "GTK_IM_MODULE_FILE",
    "GDK_PIXBUF_MODULE_FILE",
    "GDK_PIXBUF_MODULEDIR",
    "GIO_EXTRA_MODULES",
    "GIO_MODULE_DIR",
    "LIBGL_DRIVERS_PATH",
    "__EGL_VENDOR_LIBRARY_DIRS",
    "__EGL_VENDOR_LIBRARY_FILENAMES",
    "__GLX_VENDOR_LIBRARY_NAME",
    "GBM_BACKENDS_PATH",
    "VK_ICD_FILENAMES",
    "VK_DRIVER_FILES",
    "VK_ADD_DRIVER_FILES",
    "VK_LAYER_PATH",
    "VK_ADD_LAYER_PATH",
};

// The session bus: Qt's D-Bus library runs the program that a "unixexec:" address
// names and speaks to it as the bus; the other addresses of the list stay.
constexpr char kSessionBus[] = "DBUS_SESSION_BUS_ADDRESS";

constexpr char kServeAndConnect[] =
    "run `kelvora --hardware --serve` as root and `kelvora --connect` as the desktop user";

}  // namespace

ProcessPrivilege CurrentPrivilege() {
    return {static_cast<unsigned>(::geteuid()), ::getauxval(AT_SECURE) != 0};
}

std::string DesktopRefusalLine(const Options& o, const ProcessPrivilege& privilege) {
    if (privilege.secureExec)
        return std::string(
                   "kelvora: the desktop front end never runs with privileges the program "
                   "was started with (file capabilities, set-user-ID): ") +
               kServeAndConnect;
    if (o.hardware)
        return std::string("kelvora: the desktop front end never runs with port access: ") +
               kServeAndConnect + " (--ui console runs on the ports without it)";
    return {};
}

std::string WithoutProgramAddresses(std::string_view addresses) {
    // Addresses are separated by ';', each "transport:key=value,...".
    std::string kept;
    size_t at = 0;
    while (at < addresses.size()) {
        const size_t end = std::min(addresses.find(';', at), addresses.size());
        const std::string_view address = addresses.substr(at, end - at);
        if (!address.empty() && address.substr(0, address.find(':')) != "unixexec")
            kept.append(kept.empty() ? "" : ";").append(address);
        at = end + 1;
    }
    return kept;
}

std::span<const char* const> CodeLoadingVariables() {
    return kCodeLoadingVariables;
}

void DropCodeLoadingVariables(const ProcessPrivilege& privilege) {
    if (privilege.effectiveUid != 0)
        return;
    for (const char* name : kCodeLoadingVariables)
        ::unsetenv(name);
    const char* bus = std::getenv(kSessionBus);
    if (bus == nullptr)
        return;
    const std::string kept = WithoutProgramAddresses(bus);
    if (kept.empty()) {
        ::unsetenv(kSessionBus);
    } else if (kept != bus) {
        ::setenv(kSessionBus, kept.c_str(), 1);
    }
}

}  // namespace kelvora
