#pragma once

namespace tallowmark {

// The one lifetime of every process-wide instance (each shared(), standard() and system()): made
// by `make` on the first call and never destroyed, so no instance depends on the order in which
// statics and Qt go away at exit. Ask for a QObject instance first on the main thread, once the
// application object exists. Work that must end before the program does belongs to an object the
// composition root owns (the transfer pool), never to one of these. Tests override an instance
// only where its interface offers a setter for that.
//
//   Workspace &Workspace::shared() { return processWide<Workspace>([] { return new X11Workspace; }); }
template <typename T, typename Make>
T &processWide(Make make)
{
    static T *const instance = make();
    return *instance;
}

} // namespace tallowmark
