#include "platform/ftp/client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>

#include "platform/os/file_writing.h"

namespace ftp {
namespace {

namespace fs = std::filesystem;

constexpr long kDefaultTimeoutMs = 60000;

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl counts reply and stall time-outs in whole seconds.
long wholeSeconds(long milliseconds) {
    return milliseconds <= 0 ? 0 : (milliseconds + 999) / 1000;
}

// The time-out plus the time `bytes` take at kWholeRate.
long wholeMilliseconds(long timeoutMs, std::uint64_t bytes) {
    const std::uint64_t sizeMs = bytes / kWholeRate * 1000 + bytes % kWholeRate * 1000 / kWholeRate;
    const std::uint64_t room = static_cast<std::uint64_t>(LONG_MAX - timeoutMs);
    return sizeMs >= room ? LONG_MAX : timeoutMs + static_cast<long>(sizeMs);
}

// The part file of a download and what it may still take.
struct PartFile {
    int fd = -1;
    std::uint64_t room = 0;
    bool overLimit = false;  // more arrived than the room
};

size_t writeToFile(char* data, size_t size, size_t count, void* part) {
    auto& to = *static_cast<PartFile*>(part);
    const size_t bytes = size * count;
    if (bytes > to.room) {
        to.overLimit = true;
        return 0;  // aborts the transfer
    }
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(to.fd, data + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;  // aborts the transfer
        done += static_cast<size_t>(n);
    }
    to.room -= bytes;
    return bytes;
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* file) {
    const size_t n = std::fread(buffer, size, count, static_cast<std::FILE*>(file));
    if (n == 0 && std::ferror(static_cast<std::FILE*>(file))) return CURL_READFUNC_ABORT;
    return n;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct Client::Impl {
    CURL* curl = nullptr;
    CURLU* url = nullptr;
    curl_slist* typeImage = nullptr;
    std::string user, password;
    long timeoutMs = 0;
    bool opened = false;

    ~Impl() {
        if (curl) curl_easy_cleanup(curl);
        if (url) curl_url_cleanup(url);
        curl_slist_free_all(typeImage);
    }

    bool setPath(const std::string& path) {
        return curl_url_set(url, CURLUPART_PATH, path.c_str(), CURLU_URLENCODE) == CURLUE_OK &&
               curl_easy_setopt(curl, CURLOPT_CURLU, url) == CURLE_OK;
    }

    // One perform for a file in the login folder, ended within the time-out
    // plus the time of `bytes`; the options of the transfer kind are set by
    // the caller and reset here.
    CURLcode transfer(const std::string& remoteName, std::uint64_t bytes) {
        if (!opened || remoteName.empty() || !setPath("/" + remoteName)) return CURLE_FAILED_INIT;
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, wholeMilliseconds(timeoutMs, bytes));
        const CURLcode rc = curl_easy_perform(curl);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t{0});
        return rc;
    }
};

Client::Client(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Client::~Client() {
    close();
}

std::unique_ptr<Client> Client::create(const Address& address, int port) {
    initialiseOnce();
    auto impl = std::make_unique<Impl>();
    impl->curl = curl_easy_init();
    impl->url = curl_url();
    if (!impl->curl || !impl->url) return nullptr;
    const std::string portText = std::to_string(port);
    if (curl_url_set(impl->url, CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
        curl_url_set(impl->url, CURLUPART_HOST, address.host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(impl->url, CURLUPART_PORT, portText.c_str(), 0) != CURLUE_OK)
        return nullptr;
    impl->user = address.user;
    impl->password = address.password;
    impl->typeImage = curl_slist_append(nullptr, "TYPE I");
    if (!impl->typeImage) return nullptr;

    CURL* c = impl->curl;
    bool ok = curl_easy_setopt(c, CURLOPT_VERBOSE, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp") == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_PROXY, "") == CURLE_OK;
    ok =
        ok && curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_USERNAME, impl->user.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_PASSWORD, impl->password.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD,
                                static_cast<long>(CURLFTPMETHOD_NOCWD)) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedFloor) == CURLE_OK;
    if (!ok) return nullptr;
    std::unique_ptr<Client> client(new Client(std::move(impl)));
    client->setTimeout(kDefaultTimeoutMs);
    client->setPassive(true);
    return client;
}

void Client::setTimeout(long milliseconds) {
    if (!impl_->curl) return;
    CURL* c = impl_->curl;
    impl_->timeoutMs = milliseconds;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, milliseconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(milliseconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, wholeSeconds(milliseconds));
}

void Client::setPassive(bool on) {
    if (!impl_->curl) return;
    curl_easy_setopt(impl_->curl, CURLOPT_FTPPORT, on ? nullptr : "-");
}

bool Client::open() {
    Impl& d = *impl_;
    if (!d.curl || d.user.empty() || d.password.empty()) return false;
    // Log in and set the type, transferring nothing.
    if (!d.setPath("/")) return false;
    curl_easy_setopt(d.curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(d.curl, CURLOPT_QUOTE, d.typeImage);
    curl_easy_setopt(d.curl, CURLOPT_TIMEOUT_MS, d.timeoutMs);
    const CURLcode rc = curl_easy_perform(d.curl);
    curl_easy_setopt(d.curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(d.curl, CURLOPT_QUOTE, nullptr);
    d.opened = rc == CURLE_OK;
    return d.opened;
}

Download Client::download(const std::string& remoteName, const std::string& localPath,
                          std::uint64_t maxBytes) {
    Impl& d = *impl_;
    if (!d.opened) return Download::failed;
    std::string partial;
    const os::Result<int> created = os::createPartFile(localPath, 0, 0600, partial);
    if (!created) return Download::failed;
    const int fd = created.value;
    PartFile out{fd, maxBytes};
    curl_easy_setopt(d.curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(d.curl, CURLOPT_WRITEDATA, &out);
    // A size the server announces past the limit refuses the file at once.
    curl_easy_setopt(d.curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::uint64_t>(
                         maxBytes, std::numeric_limits<curl_off_t>::max())));
    const CURLcode rc = d.transfer(remoteName, maxBytes);
    bool ok = ::close(fd) == 0 && rc == CURLE_OK;
    ok = ok && std::rename(partial.c_str(), localPath.c_str()) == 0;
    if (ok) return Download::done;
    ::unlink(partial.c_str());
    return rc == CURLE_FILESIZE_EXCEEDED || out.overLimit ? Download::tooLarge : Download::failed;
}

bool Client::upload(const std::string& localPath) {
    Impl& d = *impl_;
    if (!d.opened) return false;
    std::FILE* file = std::fopen(localPath.c_str(), "rbe");
    if (!file) return false;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(localPath, ec);
    curl_easy_setopt(d.curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d.curl, CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(d.curl, CURLOPT_READDATA, file);
    const bool ok = !ec && d.transfer(baseName(localPath), size) == CURLE_OK;
    std::fclose(file);
    return ok;
}

void Client::close() {
    Impl& d = *impl_;
    d.opened = false;
    if (d.curl) {
        curl_easy_cleanup(d.curl);  // sends QUIT on the open connection
        d.curl = nullptr;
    }
}

}  // namespace ftp
