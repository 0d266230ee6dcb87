#pragma once

#include <string>

#include <sys/types.h>

namespace tallowmark {

// Where the program keeps its instance lock and socket, chosen by one rule that the program and the
// `tallowmark` command (a small program without Qt) both follow, so the command always knocks where
// the program listens:
// - $XDG_RUNTIME_DIR when it is the user's alone (a folder owned by the user, closed to others);
// - otherwise a private folder made with a unique name (mkdtemp) in $TMPDIR or /tmp, whose path is
//   recorded in the user's state folder ($XDG_STATE_HOME/TallowMark, one record per host) where the
//   command finds it. A fixed name in a shared folder could be taken first by another local user.
// No Qt here: the command links this file alone.
class RuntimeFolder final {
public:
    struct Places {
        // $XDG_RUNTIME_DIR as set; may be empty.
        std::string runtimeDirectory;
        // Where a private folder is made: $TMPDIR, else /tmp.
        std::string temporaryDirectory;
        // The user's own state folder for TallowMark, where the private folder is recorded.
        std::string stateDirectory;
        std::string hostName;
        uid_t user = 0;

        static Places fromEnvironment();
    };

    struct Choice {
        // Empty when there is none; `reason` then says why.
        std::string folder;
        // Why $XDG_RUNTIME_DIR was passed over, or why there is no folder.
        std::string reason;
    };

    // The program: the folder, made and recorded when needed.
    static Choice prepare(const Places &places);
    // The command: the folder the program uses, made by nobody; none when no program has made one.
    static Choice find(const Places &places);

    // Empty when `folder` is a folder of `user`'s alone; otherwise what is wrong with it.
    // `followLink`: a symbolic link to such a folder passes.
    static std::string unsuitability(const std::string &folder, uid_t user, bool followLink);

    static constexpr const char *socketName = "com.tallowmark.app.socket";
    static constexpr const char *lockName = "com.tallowmark.app.lock";

private:
    static std::string recordPath(const Places &places);
    static std::string recordedFolder(const Places &places);
};

} // namespace tallowmark
