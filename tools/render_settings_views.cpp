// Renders the settings subsystem's views in their states to PNG files, to be looked at.
//
//   scripts/with-virtual-display build/test/tools/render_settings_views OUTPUT_FOLDER
#include "SettingsRenders.h"

#include "settings/ExportProgressView.h"
#include "core/Translations.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowBackdrop.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace tallowmark;

namespace {

bool save(QWidget &widget, const QDir &out, const QString &name)
{
    widget.show();
    // A few rounds, as a shown window gets them: a card that asks for more height lays out again.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        widget.grab();
    }
    QApplication::processEvents();
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return saved;
}

// The progress card in each of its states, at the Data page's width, on the window backdrop.
bool renderTransferProgress(const QDir &out)
{
    using Kind = TallowMarkDataTransferProgress::Kind;
    const TallowMarkDataTransferProgress states[] = {
        {Kind::exportJSONBackup, QStringLiteral("Exporting JSON backup"),
         QStringLiteral("Copying media and thumbnails…"), 3, 8},
        {Kind::exportMarkdown, QStringLiteral("Exporting Markdown"),
         QStringLiteral("Writing Quarterly planning and roadmap for the infrastructure team, with every note, task "
                        "and link it holds…"),
         12, 40},
        {Kind::importBackup, QStringLiteral("Importing backup"), QStringLiteral("Reading your TallowMark backup…"), 0, 0},
        {Kind::importBackup, QStringLiteral("Importing backup"), QStringLiteral("Importing media…"), 1250, 1250},
    };
    DashboardBackdropView sheet;
    auto *column = new QVBoxLayout(&sheet);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    for (const TallowMarkDataTransferProgress &state : states)
        column->addWidget(new ExportProgressView({state}, &sheet));
    sheet.resize(560, sheet.heightForWidth(560) > 0 ? sheet.heightForWidth(560) : sheet.sizeHint().height());
    return save(sheet, out, QStringLiteral("transfer-progress"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The language of the environment (LANGUAGE=de LANG=de_DE.UTF-8), as the program takes it.
    Translations::install();
    ViewEnvironment::setMotionEnabled(false);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("settings-view-renders"));
    QDir().mkpath(out.path());
    bool ok = renderTransferProgress(out);
    ok = renderSettingsViews(out) && ok;
    return ok ? 0 : 1;
}
