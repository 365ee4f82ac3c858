#pragma once
#include <sys/un.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel_source.h"
#include "platform/linux/service_snapshot.h"

namespace kelvora::linux_platform {

// The channels as a service reports them (kelvora --serve): each cycle the latest
// snapshot is read from the service's socket and the sixteen channels take its values,
// labels and nominal voltages. A channel the service has reported is one the source has
// for the rest of the run; while the service does not answer (nothing listens, the
// connection closes without a reading, what comes is no reading, or nothing comes
// within kReadMs), or reports such a channel absent, the channel is unread: it reads as
// an absent one and its settings wait for its return. Before a first reading every
// channel is unread. Silence is said once on stderr, and the return too. Nothing is
// written to the service. A cycle allocates nothing.
class ServiceChannelSource final : public ChannelSource {
  public:
    static constexpr size_t kMostBytes = 64 * 1024;  // a longer answer is no reading
    static constexpr int kReadMs = 1000;

    explicit ServiceChannelSource(std::string socketPath);

    // Reads the service's snapshot now; whether it answered with one. A change from
    // answering to not, or back, is said once on stderr.
    bool Fetch();
    // Whether the latest read found a reading.
    [[nodiscard]] bool Answering() const { return answering_; }
    [[nodiscard]] const std::string& SocketPath() const { return path_; }
    // Why the latest read found none ("nothing listens there" ...); empty when it did.
    [[nodiscard]] const char* Failure() const { return failure_; }
    // Whether the changes between answering and not are said on stderr (the default);
    // a one-shot report says its own line instead.
    void TellChanges(bool tell) { tell_ = tell; }

    [[nodiscard]] bool Has(ChannelKind kind, int channel) const override;
    [[nodiscard]] std::string_view Label(ChannelKind kind, int channel) const override;
    [[nodiscard]] std::optional<double> Nominal(ChannelKind kind, int channel) const override;
    [[nodiscard]] bool Unread(ChannelKind kind, int channel) const override;
    [[nodiscard]] bool Applies(SourceFeature feature) const override;
    [[nodiscard]] std::string_view DeviceNames() const override;

    void StartCycle() override;
    void ReadVoltsAndFans(ChannelValues& out) override;
    void ReadTemps(ChannelValues& out) override;
    [[nodiscard]] bool Kept() const override;

  private:
    // The channel in the latest reading; null for a channel number out of range.
    [[nodiscard]] const ServiceChannel* Find(ChannelKind kind, int channel) const;
    [[nodiscard]] bool Reported(ChannelKind kind, int channel) const;
    void Remember();
    // Connects `fd` to the socket, trying again while its queue is full, until the
    // deadline (CLOCK_MONOTONIC milliseconds).
    bool Connect(int fd, long long deadlineMs) const;
    // Reads the answer into buffer_: its length, or none with failure_ set.
    std::optional<size_t> ReadAnswer();
    void Tell(bool answering);

    std::string path_;
    sockaddr_un address_{};
    bool addressFits_ = false;
    std::vector<char> buffer_;
    ServiceSnapshot snapshot_;  // the latest reading
    ServiceSnapshot incoming_;  // the one being read
    // The channels any reading so far has had.
    bool reported_[3][kVoltChannelCount] = {};
    bool everRead_ = false;
    bool fetched_ = false;
    bool answering_ = false;
    bool tell_ = true;
    bool toldSilent_ = false;  // the service's silence has been said
    const char* failure_ = "";
    char deviceNames_[kServiceLabelBytes + 32] = {};
    size_t deviceNamesSize_ = 0;
};

}  // namespace kelvora::linux_platform
