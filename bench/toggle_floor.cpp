// The least a toggle command can do: connect to the running program's socket, write the request and
// read its answer, in a program that links nothing but the C++ runtime. bench/session_cost measures
// `tallowmark --toggle-card` beside it.
//   toggle_floor   (with XDG_RUNTIME_DIR set as the program has it)

#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime)
        return 2;
    const std::string path = std::string(runtime) + "/com.tallowmark.app.socket";
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return 2;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return 1;
    constexpr char request[] = "toggle-card\n";
    if (::write(socket, request, sizeof request - 1) != ssize_t(sizeof request - 1))
        return 1;
    char answer[8] = {};
    const ssize_t count = ::read(socket, answer, sizeof answer - 1);
    ::close(socket);
    return count == 3 && std::strcmp(answer, "ok\n") == 0 ? 0 : 1;
}
