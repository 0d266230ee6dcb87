#include "core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace tallowmark::Translations {

namespace {

struct Installed {
    QPointer<QTranslator> program;
    QPointer<QTranslator> qt;
};

Installed &installed()
{
    static Installed translators;
    return translators;
}

const QString catalogueFolder = QStringLiteral(":/i18n");

} // namespace

void remove()
{
    for (QPointer<QTranslator> *translator : {&installed().program, &installed().qt}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete translator->data();
        }
        *translator = nullptr;
    }
}

QString install(const QLocale &locale)
{
    remove();
    auto *program = new QTranslator(QCoreApplication::instance());
    if (!program->load(locale, QStringLiteral("tallowmark"), QStringLiteral("_"), catalogueFolder)
        && !program->load(QStringLiteral("tallowmark_en"), catalogueFolder)) {
        delete program;
        return {};
    }
    QCoreApplication::installTranslator(program);
    installed().program = program;

    // Qt's own words (the buttons of its dialogs, the text fields' menus) in the same language.
    const QString language = program->language();
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        installed().qt = qt;
    } else {
        delete qt;
    }
    return language;
}

} // namespace tallowmark::Translations
