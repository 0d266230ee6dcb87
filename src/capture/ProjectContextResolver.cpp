#include "capture/ProjectContextResolver.h"

#include "capture/CaptureLogRedaction.h"
#include "capture/QuotedTextList.h"
#include "core/OutsideText.h"
#include "store/TallowMarkDiagnostics.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tallowmark {

namespace {

// Unicode-aware classes and case folding, as the title patterns were written for.
constexpr auto patternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

const QStringList &knownEditorNames()
{
    static const QStringList names{
        QStringLiteral("Cursor"),        QStringLiteral("Visual Studio Code"), QStringLiteral("VS Code Insiders"),
        QStringLiteral("VS Code"),       QStringLiteral("Code"),               QStringLiteral("Code - Insiders"),
        QStringLiteral("Xcode"),         QStringLiteral("Windsurf"),           QStringLiteral("IntelliJ IDEA"),
        QStringLiteral("PyCharm"),       QStringLiteral("WebStorm"),           QStringLiteral("PhpStorm"),
        QStringLiteral("RubyMine"),      QStringLiteral("CLion"),              QStringLiteral("GoLand"),
        QStringLiteral("Rider"),         QStringLiteral("DataSpell"),
        // The Linux builds of VS Code end their titles with their own names.
        QStringLiteral("Visual Studio Code - Insiders"), QStringLiteral("VSCodium"), QStringLiteral("Code - OSS"),
    };
    return names;
}

const QSet<QString> &panelWords()
{
    static const QSet<QString> words{
        QStringLiteral("welcome"),   QStringLiteral("settings"),   QStringLiteral("preferences"),
        QStringLiteral("untitled"),  QStringLiteral("new window"), QStringLiteral("extension"),
        QStringLiteral("extensions"), QStringLiteral("output"),    QStringLiteral("terminal"),
        QStringLiteral("problems"),  QStringLiteral("debug console"), QStringLiteral("edited"),
    };
    return words;
}

const QSet<QString> &fileNames()
{
    static const QSet<QString> names{
        QStringLiteral(".env"),           QStringLiteral("readme.md"),      QStringLiteral("package.json"),
        QStringLiteral("tsconfig.json"),  QStringLiteral("next.config.js"), QStringLiteral("next.config.mjs"),
        QStringLiteral("next.config.ts"), QStringLiteral("vite.config.js"), QStringLiteral("vite.config.ts"),
        // Build files without an extension, as JetBrains IDEs show them after the project.
        QStringLiteral("dockerfile"), QStringLiteral("containerfile"), QStringLiteral("makefile"),
        QStringLiteral("gnumakefile"), QStringLiteral("jenkinsfile"), QStringLiteral("gemfile"),
        QStringLiteral("rakefile"), QStringLiteral("vagrantfile"), QStringLiteral("procfile"),
    };
    return names;
}

const QRegularExpression &fileNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^.+\\.(swift|ts|tsx|js|jsx|json|md|mdx|css|scss|html|py|rb|go|rs|java|kt|php|yml|yaml|"
                       "toml|lock|env|txt|xml|plist|storyboard|xib|"
                       // Sources JetBrains IDEs name after the project on Linux.
                       "c|cc|cpp|cxx|h|hh|hpp|hxx|m|mm|cs|fs|vue|svelte|dart|sh|bash|zsh|sql|gradle|kts|scala|"
                       "lua|groovy|cmake|ini|cfg|proto|graphql|less|sass|astro|zig)$"),
        patternOptions);
    return pattern;
}

bool containsPathSeparator(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

QString withFirstGraphemeUpper(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    if (end <= 0)
        return word;
    return word.left(end).toUpper() + word.mid(end);
}

// Each blank-separated word with its first character upper-cased and the rest lower-cased.
QString capitalized(const QString &text)
{
    QString result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i).isSpace()) {
            if (i > start)
                result += withFirstGraphemeUpper(text.mid(start, i - start).toLower());
            if (i < text.size())
                result += text.at(i);
            start = i + 1;
        }
    }
    return result;
}

bool hasUpperCaseLetter(const QString &text)
{
    for (const char32_t scalar : QStringView(text).toUcs4()) {
        if (QChar::category(scalar) == QChar::Letter_Uppercase)
            return true;
    }
    return false;
}

// VS Code ends the folder's name with a tag when it is opened remotely or as a workspace; it is the
// same project either way. Each tag is removed from the end, blanks before it included; the text is
// copied once at the end, so a title of many tags costs no more than its length.
QString withoutRemoteAndWorkspaceTags(const QString &title)
{
    static const QStringList remoteKinds{QStringLiteral("SSH"), QStringLiteral("WSL"), QStringLiteral("Dev Container"),
                                         QStringLiteral("Codespaces"), QStringLiteral("Tunnel")};
    static const QString workspaceTag = QStringLiteral("(Workspace)");
    QStringView text(title);
    while (true) {
        text = text.trimmed();
        if (text.endsWith(workspaceTag, Qt::CaseInsensitive)) {
            text.chop(workspaceTag.size());
            continue;
        }
        if (!text.endsWith(QLatin1Char(']')))
            return text.toString();
        const qsizetype open = text.lastIndexOf(QLatin1Char('['));
        if (open < 0)
            return text.toString();
        const QStringView inside = text.sliced(open + 1, text.size() - open - 2);
        const bool remote = std::any_of(remoteKinds.cbegin(), remoteKinds.cend(), [&](const QString &kind) {
            return inside.startsWith(kind, Qt::CaseInsensitive)
                && (inside.size() == kind.size() || inside.at(kind.size()) == QLatin1Char(':'));
        });
        if (!remote)
            return text.toString();
        text.truncate(open);
    }
}

// VS Code ends its title with "[Unsupported]" when its installation was changed and with
// "[Superuser]" when it runs as root; each is removed from the end, blanks before it included.
QString withoutEditorStateTags(const QString &title)
{
    static const QString tags[] = {QStringLiteral("[Unsupported]"), QStringLiteral("[Superuser]")};
    QStringView text(title);
    for (bool removed = true; removed;) {
        removed = false;
        for (const QString &tag : tags) {
            if (text.endsWith(tag, Qt::CaseInsensitive)) {
                text = text.chopped(tag.size()).trimmed();
                removed = true;
            }
        }
    }
    return text.toString();
}

// Windows of a JetBrains IDE that stand in front of a project without naming it: its dialogs, and
// the popups Java names "win0", "frame1" or "dialog2" when nobody gave them a title.
bool isJetBrainsDialogTitle(const QString &lowered)
{
    static const QSet<QString> dialogs{
        QStringLiteral("project structure"), QStringLiteral("tip of the day"), QStringLiteral("find in files"),
        QStringLiteral("replace in files"),
    };
    static const QRegularExpression untitledWindow(QStringLiteral("^(?:win|frame|dialog)[0-9]+$"));
    return dialogs.contains(lowered) || untitledWindow.match(lowered).hasMatch();
}

// An unsaved editor without a folder ("Untitled-1", "● Untitled-2" once edited).
bool isUntitledEditor(const QString &lowered)
{
    static const QRegularExpression untitled(QStringLiteral("^(?:\u25cf\\s*)?untitled-[0-9]+$"));
    return untitled.match(lowered).hasMatch();
}

// The text before a segment separator at its end (an em or en dash, or a hyphen with a blank after
// it and a blank or nothing before it, as titles are split), trimmed; nothing without one.
std::optional<QString> withoutTrailingSeparator(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return std::nullopt;
    const QChar dash = text.at(end - 1);
    const bool blankAfter = end < text.size();
    const bool blankOrStartBefore = end == 1 || text.at(end - 2).isSpace();
    const bool separator = dash == QChar(0x2014) || dash == QChar(0x2013)
        || (dash == QLatin1Char('-') && blankAfter && blankOrStartBefore);
    if (!separator)
        return std::nullopt;
    return text.first(end - 1).trimmed().toString();
}

// JetBrains IDEs and Android Studio write the project first ("project – file [module]"); their
// slug is "jetbrains", or the app's own name where the desktop id is not JetBrains' own.
bool writesProjectFirst(const QString &editorSlug)
{
    static const QStringList productSlugs{
        QStringLiteral("jetbrains"), QStringLiteral("intellij"), QStringLiteral("pycharm"),
        QStringLiteral("webstorm"),  QStringLiteral("phpstorm"), QStringLiteral("rubymine"),
        QStringLiteral("clion"),     QStringLiteral("goland"),   QStringLiteral("rider"),
        QStringLiteral("dataspell"), QStringLiteral("android-studio"),
    };
    return std::any_of(productSlugs.cbegin(), productSlugs.cend(),
                       [&](const QString &product) { return editorSlug.startsWith(product); });
}

// VS Code and its forks write "file - folder - profile - editor"; the profile shows only when one
// other than the default is in use, and then only after a file and a folder.
bool writesVSCodeLayout(const QString &editorSlug)
{
    return editorSlug == QLatin1String("vscode") || editorSlug == QLatin1String("cursor")
        || editorSlug == QLatin1String("windsurf");
}

// Older JetBrains versions follow the project with its folder: "project [~/src/project]".
QString withoutTrailingBracketedPath(const QString &segment)
{
    static const QRegularExpression bracketedPath(QStringLiteral("\\s*\\[[^\\]]*[/\\\\~][^\\]]*\\]$"));
    return QString(segment).remove(bracketedPath).trimmed();
}

bool hasLetterOfAnotherScript(const QString &text)
{
    for (const char32_t scalar : QStringView(text).toUcs4()) {
        if (!QChar::isLetter(scalar))
            continue;
        const QChar::Script script = QChar::script(scalar);
        if (script != QChar::Script_Latin && script != QChar::Script_Common && script != QChar::Script_Inherited)
            return true;
    }
    return false;
}

// Folded without the user's locale (the result ends up in a stored key, and a Turkish locale would
// fold "I" to a dotless i): decomposed, accents dropped, case folded. Latin names lose every
// non-spacing mark, as their keys always did; other names only the accents of the combining
// diacritics block, so voiced kana and Indic vowel signs stay.
QString foldedForKey(const QString &text, bool latinName)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const char32_t scalar : QStringView(decomposed).toUcs4()) {
        const bool accent = latinName ? QChar::category(scalar) == QChar::Mark_NonSpacing
                                      : scalar >= 0x0300 && scalar <= 0x036F;
        if (!accent)
            folded.append(QString::fromUcs4(&scalar, 1));
    }
    return folded.toCaseFolded().toLower();
}

} // namespace

ProjectContextResolver::ProjectContextResolver(const EditorProfiles *profiles)
    : m_logger(QStringLiteral("ProjectContext"))
    , m_profiles(profiles)
{
}

QString ProjectContextResolver::projectSlug(const QString &name)
{
    // No folder's name is longer than 255 bytes. A longer text is cut before it is folded: the
    // normalisation takes time that grows with the square of a run of combining marks.
    const QString text = OutsideText::cappedToLength(name, maximumProjectNameLength);
    // A name in Latin letters keeps the key it always had: a-z and 0-9 only. A name with letters of
    // another script keeps every letter and digit, so that such projects do not all share one key.
    const bool latinName = !hasLetterOfAnotherScript(text);
    QString slug;
    bool pendingDash = false;
    for (const char32_t scalar : QStringView(foldedForKey(text, latinName)).toUcs4()) {
        const bool kept = latinName ? (scalar >= U'a' && scalar <= U'z') || (scalar >= U'0' && scalar <= U'9')
                                    : QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar);
        if (!kept) {
            pendingDash = true;
            continue;
        }
        if (pendingDash && !slug.isEmpty())
            slug.append(QLatin1Char('-'));
        pendingDash = false;
        slug.append(QChar::fromUcs4(scalar));
    }
    if (slug.isEmpty())
        return QStringLiteral("unknown-project");
    // Marks kept above join their letters again (Hangul syllables, voiced kana).
    return latinName ? slug : slug.normalized(QString::NormalizationForm_C);
}

QString ProjectContextResolver::displayProjectName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return name;
    if (projectSlug(trimmed) == QLatin1String("tallowmark"))
        return QStringLiteral("TallowMark");
    if (hasUpperCaseLetter(trimmed))
        return trimmed;

    static const QRegularExpression separators(QStringLiteral("[-_\\s]+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList words = trimmed.split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 4)
        return capitalized(trimmed);
    for (QString &word : words)
        word = withFirstGraphemeUpper(word);
    return words.join(QLatin1Char(' '));
}

ProjectContextResolver::StrippedTitle ProjectContextResolver::stripEditorSuffix(const QString &title,
                                                                                const QString &editorDisplayName)
{
    // Only a whole last segment is the editor's name, and only one: projects are called
    // "claude-code" or "code" too, and a title names one editor. The tags VS Code writes after its
    // name go with it.
    const QString trimmed = title.trimmed();
    const QString untagged = withoutEditorStateTags(trimmed);
    QStringList names{editorDisplayName};
    names += knownEditorNames();
    for (const QString &name : names) {
        if (name.isEmpty() || untagged.size() <= name.size() || !untagged.endsWith(name, Qt::CaseInsensitive))
            continue;
        const QString before = untagged.chopped(name.size());
        if (const std::optional<QString> rest = withoutTrailingSeparator(before))
            return {*rest, true};
    }
    return {trimmed, false};
}

QStringList ProjectContextResolver::splitTitleSegments(const QString &text)
{
    QStringList segments;
    for (const QString &emPiece : text.split(QChar(0x2014))) {
        for (const QString &enPiece : emPiece.split(QChar(0x2013))) {
            for (const QString &piece : enPiece.split(QStringLiteral(" - "))) {
                const QString trimmed = piece.trimmed();
                if (!trimmed.isEmpty())
                    segments.append(trimmed);
            }
        }
    }
    return segments;
}

bool ProjectContextResolver::isFileOrPathSegment(const QString &segment)
{
    const QString trimmed = segment.trimmed();
    return containsPathSeparator(trimmed) || fileNames().contains(trimmed.toLower())
        || fileNamePattern().match(trimmed).hasMatch();
}

std::optional<QString> ProjectContextResolver::xcodeProjectName(const QString &segment)
{
    static const QRegularExpression package(
        QStringLiteral("^(.+?)\\.(xcodeproj|xcworkspace|playground)(?:\\s|$)"), patternOptions);
    static const QRegularExpression removal(QStringLiteral("\\.(xcodeproj|xcworkspace|playground).*$"),
                                            patternOptions);
    const QRegularExpressionMatch match = package.match(segment);
    if (!match.hasMatch())
        return std::nullopt;
    const QString name = match.captured(0).remove(removal).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString ProjectContextResolver::stripDecorations(const QString &segment)
{
    static const QRegularExpression bracketedTag(QStringLiteral("^\\[[^\\]]+\\]\\s*"), patternOptions);
    static const QRegularExpression parenthesisedTag(QStringLiteral("^\\([^\\)]+\\)\\s*"), patternOptions);
    QString text = segment;
    text.remove(bracketedTag);
    text.remove(parenthesisedTag);
    return withoutRemoteAndWorkspaceTags(text);
}

std::optional<ProjectContextResolver::Candidate> ProjectContextResolver::projectCandidate(const QString &segment)
{
    const QString trimmed = segment.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto packageName = xcodeProjectName(trimmed))
        return Candidate{*packageName, QStringLiteral("xcode project package")};

    const QString plain = stripDecorations(trimmed);
    if (plain.isEmpty())
        return std::nullopt;
    const QString lowered = plain.toLower();
    if (panelWords().contains(lowered) || isUntitledEditor(lowered) || fileNames().contains(lowered))
        return std::nullopt;
    if (fileNamePattern().match(plain).hasMatch() || containsPathSeparator(plain))
        return std::nullopt;
    return Candidate{plain, QStringLiteral("usable title segment")};
}

std::optional<ProjectContextResolver::Candidate> ProjectContextResolver::candidateInPlace(const QString &segment)
{
    // The segment stands where the editor writes its folder or project, so a name that looks like
    // a file ("next.js", ".config") is still the project; panels and paths are not.
    const QString plain = stripDecorations(segment.trimmed());
    const QString lowered = plain.toLower();
    if (plain.isEmpty() || panelWords().contains(lowered) || isUntitledEditor(lowered)
        || lowered.startsWith(QLatin1String("welcome to ")) || containsPathSeparator(plain))
        return std::nullopt;
    return Candidate{plain, QStringLiteral("usable title segment")};
}

std::optional<ProjectContextResolver::Candidate>
ProjectContextResolver::chooseCandidate(const QStringList &segments, const QString &editorSlug,
                                        bool hadEditorSuffix) const
{
    const auto at = [&](std::optional<Candidate> candidate, qsizetype position) {
        if (candidate)
            candidate->position = position;
        return candidate;
    };
    if (writesProjectFirst(editorSlug)) {
        if (segments.isEmpty() || (segments.size() == 1 && isJetBrainsDialogTitle(segments.first().toLower())))
            return std::nullopt;
        return at(candidateInPlace(withoutTrailingBracketedPath(segments.first())), 0);
    }
    qsizetype end = segments.size();
    if (writesVSCodeLayout(editorSlug) && hadEditorSuffix && end >= 2) {
        // "file - folder - profile": the last segment is skipped only when it names one of the
        // user's profiles, since a tab's own name has dashes too ("Extension: Prettier - Code formatter").
        if (end >= 3 && m_profiles && m_profiles->hasProfile(editorSlug, segments.at(end - 1)))
            --end;
        if (auto folder = candidateInPlace(segments.at(end - 1)))
            return at(folder, end - 1);
    }
    for (qsizetype i = end - 1; i >= 0; --i) {
        if (auto candidate = projectCandidate(segments.at(i)))
            return at(candidate, i);
    }
    return std::nullopt;
}

ProjectDetectionResult ProjectContextResolver::detectProject(const std::optional<QString> &windowTitle,
                                                             const QString &editorDisplayName,
                                                             const QString &editorSlug)
{
    if (!windowTitle) {
        ProjectDetectionResult result{std::nullopt, editorSlug, {}, std::nullopt, std::nullopt,
                                      ProjectDetectionConfidence::low, QStringLiteral("missing window title")};
        log(result);
        return result;
    }

    const StrippedTitle stripped = stripEditorSuffix(*windowTitle, editorDisplayName);
    const QStringList segments = splitTitleSegments(stripped.title);

    const std::optional<Candidate> chosen = chooseCandidate(segments, editorSlug, stripped.hadEditorSuffix);

    if (!chosen) {
        ProjectDetectionResult result{windowTitle, editorSlug, segments, std::nullopt, std::nullopt,
                                      ProjectDetectionConfidence::low,
                                      QStringLiteral("no confident project segment")};
        log(result);
        return result;
    }

    const bool fileOrPathBefore = std::any_of(segments.cbegin(), segments.cbegin() + chosen->position,
                                              [](const QString &segment) { return isFileOrPathSegment(segment); });
    ProjectDetectionConfidence confidence = ProjectDetectionConfidence::high;
    if (chosen->reason == QLatin1String("xcode project package") || stripped.hadEditorSuffix || fileOrPathBefore)
        confidence = ProjectDetectionConfidence::high;
    else if (editorSlug == QLatin1String("xcode") || segments.size() == 1)
        confidence = ProjectDetectionConfidence::medium;

    ProjectDetectionResult result{windowTitle,           editorSlug,  segments, displayProjectName(chosen->name),
                                  projectSlug(chosen->name), confidence, chosen->reason};
    log(result);
    return result;
}

void ProjectContextResolver::log(const ProjectDetectionResult &result)
{
    const QString confidence = rawValue(result.confidence);
    const QString signature = CaptureLogRedaction::orNil(result.windowTitle) + QLatin1Char('|') + result.editorSlug + QLatin1Char('|')
        + CaptureLogRedaction::orNil(result.projectName) + QLatin1Char('|') + confidence;
    if (m_lastLogSignature == signature)
        return;
    m_lastLogSignature = signature;
    // Window titles can hold addresses; the line keeps them without query, user info or fragment.
    const QString line = QStringLiteral("[TallowMarkProjectContext] editorSlug=") + result.editorSlug
        + QStringLiteral(" windowTitle=") + CaptureLogRedaction::orNil(result.windowTitle) + QStringLiteral(" segments=")
        + quotedTextList(result.segments) + QStringLiteral(" parsedProjectName=") + CaptureLogRedaction::orNil(result.projectName)
        + QStringLiteral(" normalizedProjectName=") + CaptureLogRedaction::orNil(result.normalizedProjectName)
        + QStringLiteral(" confidence=") + confidence + QStringLiteral(" reason=") + result.reason;
    TallowMarkDiagnostics::log(CaptureLogRedaction::redactedText(line), QString(), m_logger);
}

} // namespace tallowmark
