#include "platform/linux/RuntimeFolder.h"

#include "platform/linux/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tallowmark {

namespace {

constexpr std::size_t recordLimit = 4096;

std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool isAbsolute(const std::string &path)
{
    return !path.empty() && path.front() == '/';
}

// The socket's whole path must fit an AF_UNIX address.
bool socketFits(const std::string &folder)
{
    return folder.size() + 1 + std::strlen(RuntimeFolder::socketName) < sizeof(sockaddr_un{}.sun_path);
}

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

bool makePrivateFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::string readAll(int fd)
{
    std::string text(recordLimit, '\0');
    const ssize_t count = ::pread(fd, text.data(), text.size(), 0);
    text.resize(count > 0 ? std::size_t(count) : 0);
    if (const std::size_t end = text.find('\n'); end != std::string::npos)
        text.resize(end);
    return text;
}

} // namespace

RuntimeFolder::Places RuntimeFolder::Places::fromEnvironment()
{
    Places places;
    places.user = ::getuid();
    places.runtimeDirectory = environmentValue("XDG_RUNTIME_DIR");
    places.temporaryDirectory = environmentValue("TMPDIR");
    if (!isAbsolute(places.temporaryDirectory))
        places.temporaryDirectory = "/tmp";
    std::string state = environmentValue("XDG_STATE_HOME");
    if (!isAbsolute(state)) {
        std::string home = environmentValue("HOME");
        if (!isAbsolute(home)) {
            const passwd *entry = ::getpwuid(places.user);
            home = entry && entry->pw_dir ? entry->pw_dir : "";
        }
        state = isAbsolute(home) ? home + "/.local/state" : std::string();
    }
    if (!state.empty())
        places.stateDirectory = state + "/TallowMark";
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        places.hostName = host;
    return places;
}

std::string RuntimeFolder::unsuitability(const std::string &folder, uid_t user, bool followLink)
{
    if (!isAbsolute(folder))
        return folder.empty() ? "it is not set" : "it is not an absolute path";
    struct stat status {};
    if ((followLink ? ::stat(folder.c_str(), &status) : ::lstat(folder.c_str(), &status)) != 0)
        return std::string("it cannot be read (") + std::strerror(errno) + ")";
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != user)
        return "it belongs to another user (uid " + std::to_string(status.st_uid) + ")";
    if ((status.st_mode & 077) != 0)
        return "other users may enter it (mode " + octal(status.st_mode) + ")";
    if (!socketFits(folder))
        return "its path is too long for a socket";
    return {};
}

std::string RuntimeFolder::recordPath(const Places &places)
{
    if (places.stateDirectory.empty())
        return {};
    // A home shared by several machines records one folder for each.
    std::string host = places.hostName;
    for (char &c : host) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return places.stateDirectory + "/runtime-folder" + (host.empty() ? std::string() : "-" + host);
}

std::string RuntimeFolder::recordedFolder(const Places &places)
{
    const std::string record = recordPath(places);
    if (record.empty())
        return {};
    const FileDescriptor file(::open(record.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0)
        return {};
    const std::string folder = readAll(file.get());
    return unsuitability(folder, places.user, false).empty() ? folder : std::string();
}

RuntimeFolder::Choice RuntimeFolder::find(const Places &places)
{
    const std::string wrong = unsuitability(places.runtimeDirectory, places.user, true);
    if (wrong.empty())
        return {places.runtimeDirectory, {}};
    const std::string folder = recordedFolder(places);
    if (folder.empty())
        return {{}, "no private runtime folder is recorded in " + recordPath(places)};
    return {folder, "XDG_RUNTIME_DIR is passed over: " + wrong};
}

RuntimeFolder::Choice RuntimeFolder::prepare(const Places &places)
{
    const std::string wrong = unsuitability(places.runtimeDirectory, places.user, true);
    if (wrong.empty())
        return {places.runtimeDirectory, {}};
    const std::string passedOver = places.runtimeDirectory.empty()
        ? std::string("XDG_RUNTIME_DIR is not set")
        : "XDG_RUNTIME_DIR " + places.runtimeDirectory + " is not used: " + wrong;

    const std::string record = recordPath(places);
    if (record.empty() || !makePrivateFolders(places.stateDirectory))
        return {{}, passedOver + ", and there is no state folder to record a private one in ("
                        + (record.empty() ? std::string("HOME is not set") : places.stateDirectory + ": " + std::strerror(errno))
                        + ")"};
    const FileDescriptor file(::open(record.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0)
        return {{}, passedOver + ", and " + record + " cannot be written (" + std::strerror(errno) + ")"};
    // Two starts at once agree on one folder: the record is read and made under its lock.
    if (::flock(file.get(), LOCK_EX) != 0)
        return {{}, passedOver + ", and " + record + " cannot be locked (" + std::strerror(errno) + ")"};
    const std::string recorded = readAll(file.get());
    if (unsuitability(recorded, places.user, false).empty())
        return {recorded, passedOver + "; using the private folder " + recorded};

    std::string base = places.temporaryDirectory;
    if (!isAbsolute(base) || !socketFits(base + "/tallowmark-" + std::to_string(places.user) + "-XXXXXX"))
        base = "/tmp";
    std::string made = base + "/tallowmark-" + std::to_string(places.user) + "-XXXXXX";
    if (!::mkdtemp(made.data()))
        return {{}, passedOver + ", and no private folder can be made in " + base + " (" + std::strerror(errno) + ")"};
    const std::string line = made + "\n";
    if (::ftruncate(file.get(), 0) != 0 || ::pwrite(file.get(), line.data(), line.size(), 0) != ssize_t(line.size())) {
        const int error = errno;
        ::rmdir(made.c_str());
        return {{}, passedOver + ", and " + record + " cannot be written (" + std::strerror(error) + ")"};
    }
    return {made, passedOver + "; using the private folder " + made};
}

} // namespace tallowmark
