/*
 * Carries messages between running programs as datagrams on Unix sockets, with no central process.
 * Each MessageListener binds a socket in the run directory whose name tells who listens, and
 * senders find their receivers by listing that directory. The posting functions all go through
 * SendToEach, which encodes the delivery once, sends it to every receiver picked by name, and
 * removes the sockets of dead ones. Receive on the other side decodes one datagram per call.
 * Neither side blocks for long, so a delivery may be lost, and most losses are logged.
 */
#include "platform/messages.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/bytes.h"
#include "platform/lock_file.h"
#include "platform/log.h"
#include "platform/message_sockets.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

// A listener's socket is named msg.PROGRAM.PROCESS.SERIAL.FOLLOW in the run directory, so that a sender can choose
// its receivers by name alone.
constexpr std::string_view kSocketPrefix = "msg.";
constexpr char kFollowsLog = 'L';
constexpr char kIgnoresLog = 'I';

// A datagram: what it is, the message kind, the sender's process id, then the text or bytes.
enum class DeliveryType : std::uint8_t { Message, Activate, Close, Copy };
// The type is byte 0, the kind byte 1 and the sender's process id bytes 2 to 5, so the body starts
// at byte 6. Encode and Decode both rely on these offsets.
constexpr std::size_t kTypeOffset = 0;
constexpr std::size_t kKindOffset = 1;
constexpr std::size_t kSenderOffset = 2;
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kLargestDatagram = kHeaderSize + kLargestMessage;

// How long a sender waits for room in the queue of a receiver that is slow to read.
constexpr int kPatienceMilliseconds = 20;

struct Receiver {
    Path path;
    std::string program;
    int processId = 0;
    bool followsLog = false;
};

// `msg.chart.4242.0.L` gives program `chart`, process 4242 and followsLog true; the serial is not
// kept. Any other number of parts is refused, which is why MessageListener takes no program name
// with a dot.
std::optional<Receiver> ParseSocketName(const Path& path) {
    const std::string name = path.filename().string();
    if (!name.starts_with(kSocketPrefix)) return std::nullopt;
    std::vector<std::string_view> parts = Split(std::string_view(name).substr(kSocketPrefix.size()), '.');
    constexpr std::size_t kParts = 4;
    if (parts.size() != kParts || parts[3].size() != 1) return std::nullopt;
    return Receiver{.path = path,
                    .program = std::string(parts[0]),
                    .processId = ParseNumber<int>(parts[1]).value_or(0),
                    .followsLog = parts[3][0] == kFollowsLog};
}

std::vector<Receiver> ListReceivers(const Path& directory) {
    std::vector<Receiver> receivers;
    std::error_code error;
    // An error ends the listing early, and the receivers found so far are still returned.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (auto receiver = ParseSocketName(it->path())) receivers.push_back(std::move(*receiver));
    }
    return receivers;
}

std::optional<timespec> ModificationTime(const Path& directory) {
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0) return std::nullopt;
    return status.st_mtim;
}

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A program that logs line after line would otherwise list the run directory for each. The last listing serves
// while the directory's modification time stays as it was, which any socket made or removed since changes. A time
// that is only a few clock ticks old could still be shared by a change that follows the listing, so a listing made
// that soon after a change is not reused.
class ReceiverListing {
public:
    std::vector<Receiver> Receivers() {
        // Appending an empty name leaves a trailing slash, and parent_path takes it off, which
        // gives the run directory itself.
        const Path directory = InRunDirectory("").parent_path();
        // Read before the listing: a socket made while the directory is being listed gives it a
        // newer time than the one stored, so the next call lists again.
        const auto modified = ModificationTime(directory);
        const std::lock_guard guard(mutex_);
        if (modified && settled_ && directory == directory_ && *modified == modified_) return receivers_;
        receivers_ = ListReceivers(directory);
        directory_ = directory;
        // If the time could not be read, settled_ becomes false and the next call does not reuse
        // this listing.
        settled_ = modified && IsSettled(*modified);
        if (modified) modified_ = *modified;
        return receivers_;
    }

private:
    static bool IsSettled(const timespec& modified) {
        timespec now{};
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
        constexpr std::int64_t kNanoseconds = 1'000'000'000;
        constexpr std::int64_t kSettledAfter = 100'000'000;  // far longer than a file-time tick
        // The nanosecond part may be negative. For a change at 10.95 s and a clock at 11.02 s,
        // this is 1,000,000,000 - 930,000,000 = 70,000,000, which is not yet settled. A time ahead
        // of the clock gives a negative age and is not settled either.
        const std::int64_t age = (now.tv_sec - modified.tv_sec) * kNanoseconds + (now.tv_nsec - modified.tv_nsec);
        return age > kSettledAfter;
    }

    std::mutex mutex_;
    Path directory_;
    timespec modified_{};
    bool settled_ = false;
    std::vector<Receiver> receivers_;
};

// Returns a copy, so the mutex is free again before anything is sent. That matters because
// reporting a lost message logs a line, which posts a notice and comes back here on the same
// thread while SendToEach is still going through its list.
std::vector<Receiver> Receivers() {
    static ReceiverListing listing;
    return listing.Receivers();
}

std::optional<sockaddr_un> AddressOf(const Path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The path needs room for its ending NUL as well: with the 108 bytes that Linux gives
    // sun_path, 107 characters fit and 108 do not.
    if (text.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

std::string Encode(const Delivery& delivery) {
    std::string datagram(kHeaderSize, '\0');
    const ByteSpan header = std::as_writable_bytes(std::span(datagram));
    DeliveryType type = DeliveryType::Message;
    std::uint8_t kind = 0;
    std::string_view body;
    // Declared out here because `body` views it until the end of the function. The arguments `a`
    // and `bc` become 5 bytes, and the datagram 11; an empty argument is a lone NUL and survives
    // the trip.
    std::string arguments;  // each ended by a NUL
    if (const auto* message = std::get_if<QORMessage>(&delivery)) {
        kind = static_cast<std::uint8_t>(message->kind);
        body = message->text;
    } else if (const auto* activate = std::get_if<ActivateRequest>(&delivery)) {
        type = DeliveryType::Activate;
        for (const std::string& argument : activate->arguments) {
            arguments += argument;
            arguments += '\0';
        }
        body = arguments;
    } else if (std::holds_alternative<CloseRequest>(delivery)) {
        type = DeliveryType::Close;
    } else {
        type = DeliveryType::Copy;
        body = std::get<CopyData>(delivery).bytes;
    }
    Store<std::uint8_t>(header, kTypeOffset, static_cast<std::uint8_t>(type));
    Store<std::uint8_t>(header, kKindOffset, kind);
    // The id is that of the calling process, whatever the message's own sender field says.
    Store<std::int32_t>(header, kSenderOffset, ::getpid());
    // This may move the string's storage, so nothing may be written through `header` from here on.
    datagram += body;
    return datagram;
}

std::optional<Delivery> Decode(ByteView datagram) {
    if (datagram.size() < kHeaderSize) return std::nullopt;
    const auto type = static_cast<DeliveryType>(Load<std::uint8_t>(datagram, kTypeOffset));
    const std::string body(AsText(datagram.subspan(kHeaderSize)));
    switch (type) {
        case DeliveryType::Message: {
            const auto kind = Load<std::uint8_t>(datagram, kKindOffset);
            // QORMSG_SETDATE is the highest kind accepted; a kind with a larger number would be
            // refused until this limit is raised.
            if (kind > static_cast<std::uint8_t>(QORMSG_SETDATE)) return std::nullopt;
            return QORMessage{.kind = static_cast<QORMessageKind>(kind),
                              .text = body,
                              .sender = Load<std::int32_t>(datagram, kSenderOffset)};
        }
        case DeliveryType::Activate: {
            ActivateRequest request;
            // Each NUL ends one argument, so `a`, NUL, NUL gives `a` and an empty one. Bytes after
            // the last NUL are ignored, and an empty body gives no arguments.
            for (std::size_t start = 0, end = 0; (end = body.find('\0', start)) != std::string::npos; start = end + 1)
                request.arguments.push_back(body.substr(start, end - start));
            return request;
        }
        case DeliveryType::Close:
            return CloseRequest{};
        case DeliveryType::Copy:
            return CopyData{.bytes = body};
    }
    // Reached for a type byte that names none of the cases.
    return std::nullopt;
}

// Gone means that no process holds the socket any more, so its file can be removed. Dropped covers
// every other failure, and the file must stay because its owner may still be alive.
enum class SendResult { Delivered, Gone, Dropped };

// Never waits long: a receiver that does not read loses what does not fit its queue.
SendResult SendTo(const Receiver& receiver, std::string_view datagram) {
    const auto address = AddressOf(receiver.path);
    if (!address) return SendResult::Dropped;
    const int descriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return SendResult::Dropped;
    SendResult result = SendResult::Dropped;
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // ECONNREFUSED means that the socket file is there but nobody has it open; ENOENT means
        // that the file vanished after the listing was made.
        if (errno == ECONNREFUSED || errno == ENOENT) result = SendResult::Gone;
        ::close(descriptor);
        return result;
    }
    // At most two sends are tried. After each one that finds the queue full comes a wait of up to
    // 20 ms, so a receiver that does not read costs about 40 ms at worst.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::send(descriptor, datagram.data(), datagram.size(), MSG_NOSIGNAL) >= 0) {
            result = SendResult::Delivered;
            break;
        }
        if (errno == ECONNREFUSED) {
            result = SendResult::Gone;
            break;
        }
        if (errno != EAGAIN) break;
        pollfd room{.fd = descriptor, .events = POLLOUT, .revents = 0};
        if (::poll(&room, 1, kPatienceMilliseconds) <= 0) break;
    }
    ::close(descriptor);
    return result;
}

bool IsLogNotice(const Delivery& delivery) {
    const auto* message = std::get_if<QORMessage>(&delivery);
    return message != nullptr && message->kind == QORMSG_LOGCHANGED;
}

// A lost notice that the log changed is not logged: that would only post another one.
void ReportLost(const Delivery& delivery, const Receiver& receiver) {
    if (IsLogNotice(delivery)) return;
    (void)QOR_Log(fmt::format("A message to {} (process {}) was lost: it does not read its messages", receiver.program,
                              receiver.processId));
}

// Sends to the receivers that `wanted` picks; the sockets of receivers that died are removed.
template <typename Wanted>
int SendToEach(const Delivery& delivery, Wanted&& wanted) {
    const std::string datagram = Encode(delivery);
    // Checked once, ahead of all receivers. Logging the refusal posts a notice with an empty body,
    // which fits, so this does not repeat itself.
    if (datagram.size() > kLargestDatagram) {
        (void)QOR_Log(fmt::format("A message of {} bytes was not sent: at most {} fit one message",
                                  datagram.size() - kHeaderSize, kLargestMessage));
        return 0;
    }
    int delivered = 0;
    for (const Receiver& receiver : Receivers()) {
        if (!wanted(receiver)) continue;
        switch (SendTo(receiver, datagram)) {
            case SendResult::Delivered:
                // Counts what was put in a receiver's queue, which does not mean that it has been
                // read.
                ++delivered;
                break;
            case SendResult::Gone:
                ::unlink(receiver.path.c_str());
                break;
            case SendResult::Dropped:
                ReportLost(delivery, receiver);
                break;
        }
    }
    return delivered;
}

}  // namespace

// The listeners of the calling process get the message too; IsMessageMine lets them recognise it.
void PostQORMessage(QORMessageKind kind, std::string_view text) {
    const QORMessage message{.kind = kind, .text = std::string(text), .sender = ::getpid()};
    (void)SendToEach(message,
                     [&](const Receiver& receiver) { return kind != QORMSG_LOGCHANGED || receiver.followsLog; });
}

bool IsMessageMine(const QORMessage& message) {
    return message.sender == ::getpid();
}

bool SendToProgram(std::string_view program, const Delivery& delivery) {
    return SendToEach(delivery, [&](const Receiver& receiver) { return receiver.program == program; }) > 0;
}

bool detail::SendToProcess(std::string_view program, int processId, const Delivery& delivery) {
    return SendToEach(delivery, [&](const Receiver& receiver) {
               return receiver.program == program && receiver.processId == processId;
           }) > 0;
}

MessageListener::MessageListener(std::string_view program, LogChanges logChanges) {
    // Lets one process have several listeners for the same program name without their paths
    // clashing.
    static std::atomic<unsigned> serial = 0;
    const char follow = logChanges == LogChanges::Follow ? kFollowsLog : kIgnoresLog;
    path_ = InRunDirectory(fmt::format("{}{}.{}.{}.{}", kSocketPrefix, program, ::getpid(), serial++, follow));
    const auto address = AddressOf(path_);
    if (!address || !IsSafeFileName(program) || program.find('.') != std::string_view::npos) return;
    descriptor_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0) return;
    ::unlink(path_.c_str());
    // bind fails on a path that exists, so the unlink above first clears a socket left behind by
    // an ended process that had the same id.
    if (::bind(descriptor_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

MessageListener::~MessageListener() {
    // Without a bound socket there is no file of this object's own to remove.
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    ::unlink(path_.c_str());
}

// Does not wait. Datagrams that do not decode are passed over within the same call, so an empty
// result means that the queue is empty or that reading failed. A caller that wants everything
// waiting calls until it gets nothing.
std::optional<Delivery> MessageListener::Receive() {
    if (descriptor_ < 0) return std::nullopt;
    std::vector<std::byte> buffer(kLargestDatagram);
    for (;;) {
        // With MSG_TRUNC the size is that of the whole datagram, however much of it fitted.
        const ssize_t size = ::recv(descriptor_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (size < 0 && errno == EINTR) continue;
        if (size < 0) return std::nullopt;
        // A datagram that no sender of ours could have made, or one cut short, is skipped.
        if (static_cast<std::size_t>(size) > buffer.size()) continue;
        if (auto delivery = Decode(ByteView(buffer).first(static_cast<std::size_t>(size)))) return delivery;
    }
}

}  // namespace tickvane::platform
