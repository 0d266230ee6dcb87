#include "support/ScreenReaderSession.h"

#include "support/AnsweringWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace tallowmark {

namespace {

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

// xdotool 3.20160805 looks a key's name up in every level of the keymap and, on newer keymaps,
// sends F2 as Alt+F2 (the function keys have a Ctrl+Alt level there, XF86Switch_VT_2). Such a
// key goes by its key code, which xdotool sends without modifiers; the others keep their names,
// which Orca meets as before.
QString byKeyCodeWhereNeeded(xcb_key_symbols_t *symbols, const QString &name)
{
    const xkb_keysym_t symbol = xkb_keysym_from_name(name.toUtf8().constData(), XKB_KEYSYM_NO_FLAGS);
    if (!symbols || symbol == XKB_KEY_NoSymbol)
        return name;
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symbols, symbol),
                                                                      &std::free);
    for (const xcb_keycode_t *code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code) {
        if (xcb_key_symbols_get_keysym(symbols, *code, 0) != symbol)
            continue;
        // Columns 4 and on are the levels past Shift and AltGr in the first group.
        for (int column = 4; column < 8; ++column) {
            const xcb_keysym_t other = xcb_key_symbols_get_keysym(symbols, *code, column);
            if (other != XCB_NO_SYMBOL && other != symbol)
                return QString::number(*code);
        }
        return name;
    }
    return name;
}

} // namespace

namespace {

std::unique_ptr<ScreenReaderSession> &current()
{
    static std::unique_ptr<ScreenReaderSession> session;
    return session;
}

} // namespace

ScreenReaderSession &ScreenReaderSession::shared(const QString &language)
{
    if (current() && current()->m_language != language)
        current().reset();
    if (!current())
        current().reset(new ScreenReaderSession(language));
    return *current();
}

void ScreenReaderSession::stop()
{
    current().reset();
}

ScreenReaderSession::ScreenReaderSession(const QString &language)
    : m_language(language)
{
    if (!m_home.isValid()) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    const QString orca = QStandardPaths::findExecutable(QStringLiteral("orca"));
    const QString dispatcher = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
    const QString pgrep = QStandardPaths::findExecutable(QStringLiteral("pgrep"));
    if (orca.isEmpty() || dispatcher.isEmpty() || pgrep.isEmpty()) {
        m_failure = QStringLiteral("orca, speech-dispatcher and pgrep are not installed (scripts/setup --test)");
        return;
    }
    const QString home = m_home.path();
    const QString config = home + QStringLiteral("/config");
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_spokenFile = home + QStringLiteral("/spoken.txt");
    write(m_spokenFile, {});
    // No sound card here: ALSA's null device takes the (unused) audio; the module only writes lines.
    write(config + QStringLiteral("/speech-dispatcher/speechd.conf"),
          "CommunicationMethod \"unix_socket\"\nSocketPath \"default\"\nTimeout 0\n"
          "AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n"
          "AddModule \"file\" \"sd_generic\" \"file.conf\"\nDefaultModule file\n");
    write(config + QStringLiteral("/speech-dispatcher/modules/file.conf"),
          QByteArray("GenericExecuteSynth \"printf '%s\\\\n' \\\"$DATA\\\" >> ") + m_spokenFile.toUtf8()
              + "\"\nGenericCmdDependency \"printf\"\nAddVoice \"en\" \"MALE1\" \"en\"\nAddVoice \"de\" \"MALE1\" \"de\"\n"
                    "GenericLanguage \"en\" \"en\" \"utf-8\"\nGenericLanguage \"de\" \"de\" \"utf-8\"\n"
                    "DefaultVoice \"en\"\n");

    // Orca refuses to start beside another Orca of the user, or with --replace ends it, found with
    // `pgrep -u <user> -x orca`: here only one on this session's bus counts, so that tests on
    // desktops of their own each have theirs.
    const QString bin = home + QStringLiteral("/bin");
    write(bin + QStringLiteral("/pgrep"),
          "#!/bin/sh\n'" + pgrep.toUtf8() + "' \"$@\" | while read -r pid; do\n"
          "  tr '\\0' '\\n' </proc/\"$pid\"/environ 2>/dev/null\\\n"
          "    | grep -qxF \"DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS\" && echo \"$pid\"\n"
          "done\nexit 0\n");
    QFile::setPermissions(bin + QStringLiteral("/pgrep"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Orca is no Qt program of ours: nothing of the test's platform choice is for it.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Another language: Orca's own words come from its catalogue, and the names of roles from the
    // accessibility toolkit's, through the C library's locale, which only a locale that exists
    // gives: made here in the home when the machine has none (a test machine has C.UTF-8 alone).
    if (!language.isEmpty()) {
        const QString locale = language + QLatin1Char('_') + language.toUpper() + QStringLiteral(".UTF-8");
        const QString folder = home + QStringLiteral("/locale");
        QDir().mkpath(folder);
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), locale.section(QLatin1Char('.'), 0, 0),
                                                     QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                     folder + QLatin1Char('/') + locale});
        if (!localedef.waitForFinished(60000) || !QFile::exists(folder + QLatin1Char('/') + locale + QStringLiteral("/LC_MESSAGES"))) {
            m_failure = QStringLiteral("localedef could not make the locale ") + locale + QStringLiteral(" (Debian's locales)");
            return;
        }
        environment.insert(QStringLiteral("LOCPATH"), folder);
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LANGUAGE"), language);
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
    }

    // In the foreground, a child of this process: stopped by its id when the program ends.
    m_speech = std::make_unique<QProcess>();
    m_speech->setProcessEnvironment(environment);
    m_speech->setProgram(dispatcher);
    m_speech->setArguments({QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                            QStringLiteral("--config-dir"), config + QStringLiteral("/speech-dispatcher")});
    m_speech->setStandardOutputFile(home + QStringLiteral("/speech.log"));
    m_speech->setStandardErrorFile(home + QStringLiteral("/speech.log"), QIODevice::Append);
    m_speech->start();
    // Orca is started once the server listens, so that it never spawns a server of its own.
    const QString socket = runtime + QStringLiteral("/speech-dispatcher/speechd.sock");
    if (!m_speech->waitForStarted(10000) || !QTest::qWaitFor([&] { return QFile::exists(socket); }, 20000)) {
        m_failure = QStringLiteral("speech-dispatcher did not come up");
        return;
    }

    m_orca = std::make_unique<QProcess>();
    m_orca->setProcessEnvironment(environment);
    m_orca->setProgram(orca);
    QStringList orcaArguments{QStringLiteral("--replace")};
    // To see why Orca said nothing: its own account of every event, kept beside the spoken lines.
    if (const QString debug = qEnvironmentVariable("TALLOWMARK_ORCA_DEBUG_FILE"); !debug.isEmpty())
        orcaArguments << QStringLiteral("--debug-file=") + debug;
    m_orca->setArguments(orcaArguments);
    // A key held down (holdKeysUntilSaid) is pressed once, as a person's is, not repeated.
    QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")});
    m_orca->setStandardOutputFile(home + QStringLiteral("/orca.log"));
    m_orca->setStandardErrorFile(home + QStringLiteral("/orca.log"), QIODevice::Append);
    m_orca->start();
    // Its first words ("Screen reader on."), in whatever language it speaks.
    if (!m_orca->waitForStarted(10000) || !waitAnswering([&] { return !allLines().isEmpty(); }, 60000)) {
        m_failure = QStringLiteral("Orca did not come up; it said: ") + allLines().join(QStringLiteral(" | "));
        return;
    }
    waitForQuiet();
    mark();
}

ScreenReaderSession::~ScreenReaderSession()
{
    // What Orca said in the whole run, for a person to read (TALLOWMARK_SPOKEN_LOG names the file).
    if (const QString log = qEnvironmentVariable("TALLOWMARK_SPOKEN_LOG"); !log.isEmpty() && !m_spokenFile.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(allLines().join(QLatin1Char('\n')).toUtf8() + "\n----\n");
    }
    if (m_orca && m_orca->state() != QProcess::NotRunning) {
        m_orca->terminate();
        if (!m_orca->waitForFinished(5000))
            m_orca->kill();
        m_orca->waitForFinished(2000);
    }
    if (m_speech && m_speech->state() != QProcess::NotRunning) {
        m_speech->terminate();
        if (!m_speech->waitForFinished(5000))
            m_speech->kill();
        m_speech->waitForFinished(2000);
    }
}

QStringList ScreenReaderSession::allLines() const
{
    QFile file(m_spokenFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}

QStringList ScreenReaderSession::said() const
{
    return allLines().mid(m_marked);
}

void ScreenReaderSession::mark()
{
    m_marked = allLines().size();
}

bool ScreenReaderSession::waitFor(const QString &text, int timeoutMs) const
{
    return waitAnswering([&] { return count(text) > 0; }, timeoutMs);
}

void ScreenReaderSession::waitForQuiet(int quietMs, int timeoutMs) const
{
    QElapsedTimer total;
    total.start();
    qsizetype seen = allLines().size();
    // Each new line starts the quiet period again; a period without one ends the wait.
    while (total.elapsed() < timeoutMs) {
        const int left = int(qMin<qint64>(quietMs, timeoutMs - total.elapsed()));
        if (!waitAnswering([&] { return allLines().size() != seen; }, left))
            return;
        seen = allLines().size();
    }
}

bool ScreenReaderSession::pressKeys(const QStringList &keys)
{
    return xdotool(QStringLiteral("key"), keys);
}

bool ScreenReaderSession::holdKeysUntilSaid(const QString &keys, int timeoutMs)
{
    QStringList modifiers = keys.split(u'+');
    const QString key = modifiers.takeLast();
    const QString held = modifiers.join(u'+');
    // The reader echoes its own modifier (Insert: "insert") as it goes down: what the key makes it
    // say comes after that.
    if (!held.isEmpty()) {
        if (!xdotool(QStringLiteral("keydown"), {held}))
            return false;
        waitForQuiet();
        mark();
    }
    bool spoke = false;
    if (xdotool(QStringLiteral("keydown"), {key})) {
        spoke = waitAnswering([&] { return !said().isEmpty(); }, timeoutMs);
        spoke = xdotool(QStringLiteral("keyup"), {key}) && spoke;
    }
    return (held.isEmpty() || xdotool(QStringLiteral("keyup"), {held})) && spoke;
}

bool ScreenReaderSession::xdotool(const QString &command, const QStringList &keys)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        x11 ? xcb_key_symbols_alloc(x11->connection()) : nullptr, &xcb_key_symbols_free);
    QStringList arguments{command, QStringLiteral("--clearmodifiers")};
    for (const QString &combination : keys) {
        QStringList parts = combination.split(u'+');
        for (QString &part : parts)
            part = byKeyCodeWhereNeeded(symbols.get(), part);
        arguments << parts.join(u'+');
    }
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // The keys reach the window after this returns, through its event loop: nothing here waits on it.
    if (!xdotool.waitForFinished(10000)) {
        xdotool.kill();
        xdotool.waitForFinished(2000);
        return false;
    }
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

int ScreenReaderSession::count(const QString &text) const
{
    int found = 0;
    for (const QString &line : said()) {
        if (line.contains(text, Qt::CaseInsensitive))
            ++found;
    }
    return found;
}

} // namespace tallowmark
