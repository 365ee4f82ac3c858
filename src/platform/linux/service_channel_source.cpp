/*
 * Fetches a service's reading over a Unix socket and serves it as channel values, labels and
 * nominal voltages. StartCycle calls Fetch, which reads the whole answer, parses it into incoming_
 * and only then replaces snapshot_; the two Read methods copy from that snapshot, so one cycle's
 * values belong together. A failed fetch clears answering_ but keeps the last good snapshot_, from
 * which labels and nominals are still given. reported_ gathers the channels seen present so far
 * and decides what Has and Unread say.
 */
#include "platform/linux/service_channel_source.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

// Monotonic time, so setting the system clock neither stretches nor cuts short a deadline.
long long NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int32_t RpmOf(double value) {
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= 0.0)
        return 0;
    return static_cast<int32_t>(std::lround(value));
}

// Why a connection to the socket failed, for people.
const char* ConnectFailure(int error) {
    switch (error) {
        case ENOENT:
            return "there is no socket (is the service running?)";
        case ECONNREFUSED:
            return "nothing answers there (is the service running?)";
        case EAGAIN:
            return "the service has too many clients waiting";
        case EACCES:
            return "this user may not connect to it";
        default:
            return std::strerror(error);
    }
}

// A Unix socket's queue of connections waiting to be taken is full: the service takes
// them within moments, so the connection is tried again until the deadline.
constexpr long kQueueFullRetryMs = 10;

// Owns the socket for one fetch and closes it on every way out of ReadAnswer. It is non-blocking,
// so a full queue or missing data shows as EAGAIN and the waiting is left to the code that knows
// the deadline.
class Connection {
  public:
    Connection() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Connection() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    int Fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

ServiceChannelSource::ServiceChannelSource(std::string socketPath)
    : path_(std::move(socketPath)), buffer_(kMostBytes) {
    address_.sun_family = AF_UNIX;
    // Strictly less, so that a zero byte from the cleared address_ remains after the path. The
    // test uses path_, since socketPath has already been moved from.
    addressFits_ = !path_.empty() && path_.size() < sizeof address_.sun_path;
    if (addressFits_)
        std::memcpy(address_.sun_path, path_.data(), path_.size());
}

// On false the caller turns errno into the failure text.
bool ServiceChannelSource::Connect(int fd, long long deadlineMs) const {
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0)
            return true;
        // The coming pause is counted in: with 5 ms left, a 10 ms pause would overrun the
        // deadline, so it gives up at once. Errors other than a full queue are not retried.
        if (errno != EAGAIN || NowMs() + kQueueFullRetryMs > deadlineMs)
            return false;
        const timespec pause{0, kQueueFullRetryMs * 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

// The answer carries no length that is checked here; its end is the service closing the
// connection. Connecting and reading share one deadline, so 300 ms spent on a full queue leaves
// 700 of the 1000 ms for the answer.
std::optional<size_t> ServiceChannelSource::ReadAnswer() {
    if (!addressFits_) {
        failure_ = "the socket path is empty or too long";
        return std::nullopt;
    }
    Connection c;
    const long long deadline = NowMs() + kReadMs;
    if (c.Fd() < 0 || !Connect(c.Fd(), deadline)) {
        failure_ = ConnectFailure(errno);
        return std::nullopt;
    }
    size_t used = 0;
    for (;;) {
        const ssize_t n = ::read(c.Fd(), buffer_.data() + used, buffer_.size() - used);
        if (n == 0)
            break;
        if (n > 0) {
            used += static_cast<size_t>(n);
            // A full buffer is refused even if the answer ends exactly there, so the longest one
            // accepted is kMostBytes - 1 bytes. Going on would ask read() for zero bytes, and its
            // 0 would pass for the end of the answer.
            if (used == buffer_.size()) {
                failure_ = "the service sent more than a reading";
                return std::nullopt;
            }
            continue;
        }
        if (errno == EINTR)
            continue;
        // Only a positive remainder may reach poll(), which takes a negative timeout as waiting
        // without end.
        const long long left = deadline - NowMs();
        if (errno != EAGAIN || left <= 0) {
            failure_ = errno == EAGAIN ? "the service sent no reading in time"
                                       : "the connection failed while reading";
            return std::nullopt;
        }
        // The result of poll() is not needed: the next read() finds data, the end or an error, or
        // gives EAGAIN again, and then the time left is checked anew.
        pollfd p{c.Fd(), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    if (used == 0) {
        failure_ = "the service closed the connection without a reading (it has not read one yet)";
        return std::nullopt;
    }
    return used;
}

bool ServiceChannelSource::Fetch() {
    // Set even when the fetch fails, so that the Read methods do not try again and wait out a
    // silent service a second time in the same cycle.
    fetched_ = true;
    const std::optional<size_t> size = ReadAnswer();
    bool read = false;
    if (size) {
        // Parsed into incoming_, so that an answer that turns out to be no reading leaves
        // snapshot_ whole.
        read = ParseServiceSnapshot(std::string_view(buffer_.data(), *size), incoming_);
        if (!read)
            failure_ = "what the service sent is not a reading";
    }
    if (read) {
        failure_ = "";
        // The copy comes before Remember and the device name, which both read snapshot_.
        snapshot_ = incoming_;
        Remember();
        const int n = std::snprintf(deviceNames_, sizeof deviceNames_, "%.*s (kelvora service)",
                                    static_cast<int>(snapshot_.chipSize), snapshot_.chip);
        // snprintf() returns the length the full text would have had, so a cut-off name is limited
        // to what the array holds. A chip name of 7 bytes gives 25 with the 18 of the suffix.
        deviceNamesSize_ = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof deviceNames_ - 1);
    }
    Tell(read);
    answering_ = read;
    return read;
}

// Fetches that fail, fail, succeed and succeed print two lines, at the first and the third.
// toldSilent_ changes only when a line is printed, so if telling is turned on during a silence,
// the next failed fetch still reports it.
void ServiceChannelSource::Tell(bool answering) {
    if (!tell_)
        return;
    if (!answering && !toldSilent_) {
        std::fprintf(stderr,
                     "kelvora: no readings from the service on %s: %s; its channels read as "
                     "absent until it answers\n",
                     path_.c_str(), failure_);
        toldSilent_ = true;
    } else if (answering && toldSilent_) {
        std::fprintf(stderr, "kelvora: the service on %s answers again\n", path_.c_str());
        toldSilent_ = false;
    }
}

// Answers from the last good reading, even while the service is silent, so callers check
// answering_ themselves where a current value matters.
const ServiceChannel* ServiceChannelSource::Find(ChannelKind kind, int channel) const {
    if (channel < 0)
        return nullptr;
    switch (kind) {
        case ChannelKind::Volt:
            return channel < kVoltChannelCount ? &snapshot_.volt[channel] : nullptr;
        case ChannelKind::Temp:
            return channel < kTempChannelCount ? &snapshot_.temp[channel] : nullptr;
        case ChannelKind::Fan:
            break;
    }
    return channel < kFanChannelCount ? &snapshot_.fan[channel] : nullptr;
}

bool ServiceChannelSource::Reported(ChannelKind kind, int channel) const {
    // Find comes first because its range check also guards the index into reported_.
    return Find(kind, channel) != nullptr && reported_[static_cast<int>(kind)][channel];
}

// Flags are only added, so a channel that later goes absent keeps its mark. The kind's value is
// the row, and rows are kVoltChannelCount long, so the temperature and fan counts must not exceed
// that.
void ServiceChannelSource::Remember() {
    everRead_ = true;
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        reported_[static_cast<int>(ChannelKind::Volt)][ch] |= snapshot_.volt[ch].present;
    for (int ch = 0; ch < kTempChannelCount; ++ch)
        reported_[static_cast<int>(ChannelKind::Temp)][ch] |= snapshot_.temp[ch].present;
    for (int ch = 0; ch < kFanChannelCount; ++ch)
        reported_[static_cast<int>(ChannelKind::Fan)][ch] |= snapshot_.fan[ch].present;
}

bool ServiceChannelSource::Has(ChannelKind kind, int channel) const {
    return Reported(kind, channel);
}

// After a first reading, a fan that was present once and is now absent gives true here and in Has;
// one that was never present gives false in both.
bool ServiceChannelSource::Unread(ChannelKind kind, int channel) const {
    const ServiceChannel* c = Find(kind, channel);
    if (c == nullptr)
        return false;
    if (!everRead_)
        return true;  // not there yet: whatever the settings count on waits
    return Reported(kind, channel) && !(answering_ && c->present);
}

// The view points into snapshot_, so the next successful Fetch may change the text under it; copy
// it to keep it longer.
std::string_view ServiceChannelSource::Label(ChannelKind kind, int channel) const {
    const ServiceChannel* c = Find(kind, channel);
    return c != nullptr && Reported(kind, channel) ? std::string_view(c->label, c->labelSize)
                                                   : std::string_view();
}

std::optional<double> ServiceChannelSource::Nominal(ChannelKind kind, int channel) const {
    const ServiceChannel* c = Find(kind, channel);
    if (c == nullptr || !Reported(kind, channel) || !c->hasNominal)
        return std::nullopt;
    return c->nominal;
}

bool ServiceChannelSource::Applies(SourceFeature) const {
    // The service's chip keeps its divisors, sensor types and formulas to itself: the
    // values come converted, and no port is probed here.
    return false;
}

// Empty until a first reading; after that the last chip name stays through a silence.
std::string_view ServiceChannelSource::DeviceNames() const {
    return std::string_view(deviceNames_, deviceNamesSize_);
}

void ServiceChannelSource::StartCycle() {
    Fetch();
}

void ServiceChannelSource::ReadVoltsAndFans(ChannelValues& out) {
    // Covers a read made before the first StartCycle.
    if (!fetched_)
        Fetch();
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        // Channels without a current value are skipped, so their entries in `out` stay as the
        // caller set them.
        if (answering_ && snapshot_.volt[ch].present)
            out.volt[ch] = snapshot_.volt[ch].value;
    }
    for (int ch = 0; ch < kFanChannelCount; ++ch) {
        if (answering_ && snapshot_.fan[ch].present)
            out.fan[ch] = RpmOf(snapshot_.fan[ch].value);
    }
}

void ServiceChannelSource::ReadTemps(ChannelValues& out) {
    if (!fetched_)
        Fetch();
    for (int ch = 0; ch < kTempChannelCount; ++ch) {
        if (answering_ && snapshot_.temp[ch].present)
            out.temp[ch] = snapshot_.temp[ch].value;
    }
}

bool ServiceChannelSource::Kept() const {
    return true;  // a silent service's channels are unread, not kept from before
}

}  // namespace kelvora::linux_platform
