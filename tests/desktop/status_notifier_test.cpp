// The tray where the desktop's notification area speaks the StatusNotifierItem
// protocol over D-Bus (KDE, XFCE, GNOME with the AppIndicator extension): on a
// private session bus of its own, the test is the StatusNotifierWatcher and the host.
// The program's item registers with it; its pixmaps are the model's picture pixel for
// pixel, its tooltip's title is the plain text, and an activation opens the main
// window as a left click does.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "x11_session.h"

namespace kelvora::desktop_test {
namespace {

constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";

// The watcher, as a desktop's panel runs it: a host is registered, and the items that
// register are kept.
class Watcher : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" "
            "direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" "
            "direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierItemUnregistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierHostRegistered\"/>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        ++asked;
        if (m.interface() == QLatin1String(kProperties) && m.member() == QLatin1String("Get") &&
            m.arguments().size() == 2) {
            c.send(m.createReply(
                QVariant::fromValue(QDBusVariant(Property(m.arguments()[1].toString())))));
            return true;
        }
        if (m.interface() == QLatin1String(kProperties) && m.member() == QLatin1String("GetAll")) {
            QVariantMap all;
            for (const char* name : {"RegisteredStatusNotifierItems",
                                     "IsStatusNotifierHostRegistered", "ProtocolVersion"})
                all.insert(QLatin1String(name), Property(QLatin1String(name)));
            c.send(m.createReply(QVariant::fromValue(all)));
            return true;
        }
        if (m.member() == QLatin1String("RegisterStatusNotifierItem") && !m.arguments().isEmpty()) {
            // An item names its bus name, or its object path on the caller's name.
            const QString named = m.arguments()[0].toString();
            items.append(named.startsWith(QLatin1Char('/')) ? m.service() : named);
            c.send(m.createReply());
            return true;
        }
        if (m.member() == QLatin1String("RegisterStatusNotifierHost")) {
            c.send(m.createReply());
            return true;
        }
        return false;
    }

    QStringList items;
    int asked = 0;  // calls of every kind

  private:
    QVariant Property(const QString& name) const {
        if (name == QLatin1String("IsStatusNotifierHostRegistered"))
            return true;
        if (name == QLatin1String("ProtocolVersion"))
            return 0;
        return items;
    }
};

// A session bus of the test's own, with its address.
class SessionBus {
  public:
    SessionBus() {
        address_ = StartAndReadLine(daemon_,
                                    {"dbus-daemon", "--session", "--nofork", "--print-address=3"});
    }
    const std::string& Address() const { return address_; }

  private:
    std::unique_ptr<Child> daemon_;
    std::string address_;
};

// The host's connection to the test's bus, closed when the test ends.
struct HostConnection {
    explicit HostConnection(const std::string& address)
        : bus(QDBusConnection::connectToBus(QString::fromStdString(address), kHostName)) {}
    ~HostConnection() { QDBusConnection::disconnectFromBus(kHostName); }
    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;

    static constexpr const char* kHostName = "host";
    QDBusConnection bus;
};

// Polls until `done` holds, taking the bus's messages meanwhile.
bool Pumping(const std::function<bool()>& done, int seconds = 15) {
    return Eventually(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return done();
        },
        seconds);
}

// An item's property, as the host reads it.
QVariant ItemProperty(QDBusConnection& bus, const QString& item, const char* name) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                       QLatin1String(kProperties), QStringLiteral("Get"));
    get.setArguments({QLatin1String(kItemInterface), QLatin1String(name)});
    const QDBusMessage reply = bus.call(get, QDBus::BlockWithGui, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments()[0].value<QDBusVariant>().variant();
}

// The pixmaps of an IconPixmap or a tooltip: a(iiay), each ARGB32 in network byte
// order.
std::vector<Picture> Pixmaps(const QDBusArgument& arg) {
    std::vector<Picture> pictures;
    arg.beginArray();
    while (!arg.atEnd()) {
        Picture p;
        QByteArray data;
        arg.beginStructure();
        arg >> p.width >> p.height >> data;
        arg.endStructure();
        const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
        for (qsizetype i = 0; i + 3 < data.size(); i += 4)
            p.pixels.push_back(uint32_t{b[i]} << 24 | uint32_t{b[i + 1]} << 16 |
                               uint32_t{b[i + 2]} << 8 | b[i + 3]);
        pictures.push_back(p);
    }
    arg.endArray();
    return pictures;
}

struct ToolTip {
    QString title, text;
};

ToolTip ItemToolTip(QDBusConnection& bus, const QString& item) {
    ToolTip tip;
    const QVariant v = ItemProperty(bus, item, "ToolTip");
    if (!v.canConvert<QDBusArgument>())
        return tip;
    const QDBusArgument arg = v.value<QDBusArgument>();
    QString iconName;
    arg.beginStructure();
    arg >> iconName;
    Pixmaps(arg);
    arg >> tip.title >> tip.text;
    arg.endStructure();
    return tip;
}

TEST(StatusNotifierTray, TheItemRegistersShowsThePicturePixelForPixelAndOpensTheWindow) {
    REQUIRE_X11_TOOLS();
    REQUIRE_DESKTOP_TOOLS("dbus-daemon", "dbus-daemon");
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    SessionBus session;
    ASSERT_FALSE(session.Address().empty()) << "dbus-daemon did not start";
    int argc = 1;
    char name[] = "kelvora_tests_desktop";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    HostConnection host(session.Address());
    QDBusConnection& bus = host.bus;
    ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    Watcher watcher;
    ASSERT_TRUE(bus.registerVirtualObject(QLatin1String(kWatcherPath), &watcher));
    ASSERT_TRUE(bus.registerService(QLatin1String(kWatcherService)));

    test::TempDir home, work;
    // The third temperature, named like markup, alone in the tooltip.
    test::WriteText(home.File("r.reg"),
                    std::string(kFirstTemperatureRegistry) +
                        "\"TempLabel3\"=\"<b>BIG</b>\"\n\"TempToolTip0\"=dword:00000000\n"
                        "\"TempToolTip1\"=dword:00000000\n\"TempToolTip2\"=dword:00000001\n");
    test::RunningKelvora program(
        {"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
        DesktopEnv(x.Display(), home, {"DBUS_SESSION_BUS_ADDRESS=" + session.Address()}),
        work.path());
    ASSERT_TRUE(Pumping([&] { return !watcher.items.isEmpty(); }))
        << "no item registered with the watcher\n"
        << (program.WaitFor("\x01", 1, 1), program.err);
    const QString item = watcher.items.front();
    EXPECT_EQ(program.err.find("no notification area"), std::string::npos) << program.err;

    // After the first tick: the model's picture, each pixmap a whole enlargement of
    // it, opaque, in its middle.
    ASSERT_TRUE(program.WaitFor("icon redraw", 1, 10)) << program.out;
    const TrayIconImage expected = FirstTemperatureIcon();
    std::vector<Picture> pixmaps;
    EXPECT_TRUE(Eventually([&] {
        const QVariant v = ItemProperty(bus, item, "IconPixmap");
        pixmaps = v.canConvert<QDBusArgument>() ? Pixmaps(v.value<QDBusArgument>())
                                                : std::vector<Picture>{};
        return !pixmaps.empty() && IconFactor(pixmaps.front(), expected, 0xFF000000u) > 0;
    })) << "the item's pixmaps are not the model's picture";
    ASSERT_FALSE(pixmaps.empty());
    for (const Picture& p : pixmaps) {
        SCOPED_TRACE(std::to_string(p.width) + " x " + std::to_string(p.height));
        ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width * p.height));
        const int k = std::min(p.width, p.height) / 16;
        EXPECT_TRUE(
            IconAt(p, expected, (p.width - 16 * k) / 2, (p.height - 16 * k) / 2, k, 0xFF000000u));
    }

    // Each drawing hands the item a new picture without asking the host anything.
    const int asked = watcher.asked;
    const int drawn = test::RunningKelvora::Count(program.out, "icon redraw");
    EXPECT_TRUE(Pumping([&] { return program.WaitFor("icon redraw", drawn + 2, 1); }))
        << program.out;
    EXPECT_EQ(watcher.asked, asked) << "the watcher was asked at the drawings";

    // The tooltip's title is the text itself, the name as it is.
    const ToolTip tip = ItemToolTip(bus, item);
    EXPECT_TRUE(tip.title.startsWith(QStringLiteral("<b>BIG</b>:"))) << tip.title.toStdString();
    EXPECT_TRUE(tip.title.contains(QStringLiteral("°C; Chassis:"))) << tip.title.toStdString();

    // The host's activation is the left click: the main window opens.
    QDBusMessage activate =
        QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                       QLatin1String(kItemInterface), QStringLiteral("Activate"));
    activate.setArguments({0, 0});
    EXPECT_EQ(bus.call(activate, QDBus::BlockWithGui, 5000).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(program.WaitFor("tray click opens main window", 1, 10)) << program.out;
    Geometry window;
    EXPECT_TRUE(Eventually([&] { return MainWindowShown(x.Display(), window); }));
    EXPECT_EQ(program.SignalAndWait(SIGTERM, 15), 0) << program.err;
}

}  // namespace
}  // namespace kelvora::desktop_test
