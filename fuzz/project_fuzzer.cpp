// Window titles through the project detection. The first byte picks the editor; the rest is the
// title. Keys made from a title are stored for good, so their form is checked.
#include "FuzzSupport.h"
#include "capture/ProjectContextResolver.h"

using namespace tallowmark;
using fuzz::require;

namespace {

struct Editor {
    const char *displayName;
    const char *slug;
};

constexpr Editor editors[] = {
    {"Visual Studio Code", "vscode"}, {"Cursor", "cursor"}, {"Xcode", "xcode"},
    {"CLion", "jetbrains"},           {"Windsurf", "windsurf"}, {"", "zed"},
};

bool isWellFormedSlug(const QString &slug)
{
    if (slug.isEmpty() || slug.startsWith(QLatin1Char('-')) || slug.endsWith(QLatin1Char('-'))
        || slug.contains(QLatin1String("--")))
        return false;
    for (const char32_t scalar : QStringView(slug).toUcs4()) {
        if (scalar != U'-' && !QChar::isLetterOrNumber(scalar) && !QChar::isMark(scalar))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const Editor &editor = editors[data[0] % std::size(editors)];
    const QString title = fuzz::textOf(data + 1, size - 1);
    const QString displayName = QString::fromLatin1(editor.displayName);
    const QString slug = QString::fromLatin1(editor.slug);

    // One resolver for the whole run, as in the app, so its change-only log is exercised too.
    static ProjectContextResolver resolver;
    const ProjectDetectionResult result = resolver.detectProject(title, displayName, slug);
    require(result == ProjectContextResolver().detectProject(title, displayName, slug), "detection is repeatable");
    require((result.confidence == ProjectDetectionConfidence::low) == !result.projectName,
            "confidence is low exactly when no project was found");
    require(result.projectName.has_value() == result.normalizedProjectName.has_value(),
            "a project has both names");
    if (result.normalizedProjectName)
        require(isWellFormedSlug(*result.normalizedProjectName), "a project slug is letters and digits between dashes");
    for (const QString &segment : result.segments)
        require(!segment.isEmpty() && segment == segment.trimmed(), "segments are trimmed and not empty");
    require(isWellFormedSlug(ProjectContextResolver::projectSlug(title)), "every text has a well-formed slug");
    (void)ProjectContextResolver::displayProjectName(title);
    return 0;
}
