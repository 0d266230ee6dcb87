#include "transfer/TallowMarkImportError.h"

#include <QLocale>

namespace tallowmark {

namespace {

const char *descriptionOf(TallowMarkImportError::Case errorCase)
{
    switch (errorCase) {
    case TallowMarkImportError::Case::invalidBackupBundle:
        return "That backup could not be opened. Choose a valid TallowMark backup bundle.";
    case TallowMarkImportError::Case::unreadableBackupPayload:
        return "TallowMark could not read the backup data.";
    case TallowMarkImportError::Case::notEnoughSpace:
        return "There is not enough free disk space to import this backup.";
    }
    return "";
}

} // namespace

TallowMarkImportError::TallowMarkImportError(Case errorCase)
    : std::runtime_error(descriptionOf(errorCase))
    , m_case(errorCase)
{
}

TallowMarkImportError::TallowMarkImportError(Case errorCase, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_case(errorCase)
{
}

TallowMarkImportError TallowMarkImportError::notEnoughSpace(qint64 neededBytes, qint64 availableBytes)
{
    const QLocale locale;
    return TallowMarkImportError(Case::notEnoughSpace,
                                 QString::fromUtf8(descriptionOf(Case::notEnoughSpace))
                                     + QStringLiteral(" Its images need %1; %2 is free.")
                                           .arg(locale.formattedDataSize(neededBytes),
                                                locale.formattedDataSize(availableBytes)));
}

} // namespace tallowmark
