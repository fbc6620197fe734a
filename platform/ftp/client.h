// FTP client over libcurl, one object per exchange: open (connect, log in,
// TYPE I), any number of downloads and uploads in the folder the server gives
// the user at login, close. Plain FTP, as the endpoints speak it: the login
// crosses the network in the clear. Single-threaded; every call blocks until
// it ends or its time-out passes.
//
// Safe defaults that no setter changes: no protocol trace, no proxy (the
// environment's proxy variables are ignored), user and password handed to
// libcurl as options of their own (never in a URL, never logged), passive
// mode with PASV (no EPSV) whose data connection goes to the control
// connection's host whatever address the reply names, FTP only.
//
// Every exchange is bounded in time against a peer that stalls or drips: a
// transfer that moves fewer than kLowSpeedFloor bytes a second over a whole
// time-out is stopped, and each call also ends within a limit of its own
// (open: the time-out; a download: the time-out plus its size limit at
// kWholeRate; an upload: the time-out plus the file's size at kWholeRate).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ftp/address.h"

namespace ftp {

// Bytes a second that any real transfer passes; slower over a whole
// time-out counts as stalled.
inline constexpr long kLowSpeedFloor = 1024;
// The pace at which a transfer's whole time is reckoned from its size.
inline constexpr std::uint64_t kWholeRate = 64 * 1024;

// What became of a download.
enum class Download {
    done,      // the whole file arrived and replaced the target
    tooLarge,  // refused for its size: announced or arrived past the limit
    failed,    // not open, or the transfer or the local file failed
};

class Client {
  public:
    // A client for the address on `port`, with the trace switched off,
    // passive mode on and a 60 s time-out. Null when libcurl cannot give one
    // or the host cannot be put into a URL. Connects to nothing yet.
    static std::unique_ptr<Client> create(const Address& address, int port = kDefaultPort);
    ~Client();  // close()
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The time-out of connecting, of waiting for each reply, of the whole
    // login and the window over which a transfer slower than kLowSpeedFloor
    // is stopped, in milliseconds (whole seconds count for the replies and
    // the window).
    void setTimeout(long milliseconds);
    // Passive mode (on) or active mode (off) for the data connections.
    void setPassive(bool on);

    // Connects, reads the greeting, logs in with USER and PASS and sets TYPE I.
    // False without connecting when the user name or the password is empty;
    // false on an error reply (4xx, 5xx), a time-out or a network failure.
    bool open();

    // Fetches `remoteName` from the login folder into `localPath`. The bytes go
    // to a new file beside the target (os::createPartFile) that replaces it only
    // once the whole file has arrived: a failed or broken transfer leaves the
    // local side as it was and erases its part file. A file of more than
    // `maxBytes` is refused (tooLarge): the transfer stops once the server
    // announces more or more has arrived.
    Download download(const std::string& remoteName, const std::string& localPath,
                      std::uint64_t maxBytes);

    // Stores the file at `localPath` in the login folder under its name without
    // the folder. False when not open, the file cannot be read or the transfer
    // fails.
    bool upload(const std::string& localPath);

    // Sends QUIT and closes the connection; nothing when none is open. Allowed
    // after a failed open and more than once.
    void close();

  private:
    struct Impl;
    explicit Client(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ftp
