#include "settings/ExportProgressView.h"
#include "support/QtPrinters.h"
#include "views/Symbols.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

TallowMarkDataTransferProgress progress(qint64 completed, qint64 total, QString detail = QStringLiteral("Copying…"))
{
    return {TallowMarkDataTransferProgress::Kind::exportJSONBackup, QStringLiteral("Exporting JSON backup"),
            std::move(detail), completed, total};
}

} // namespace

TEST(ExportProgressViewTest, TheBarShowsTheClampedFractionAndTheCountsAsTheyAre)
{
    struct Case {
        qint64 completed;
        qint64 total;
        bool spinner;
        double fraction;
        const char *caption;
    };
    const Case cases[] = {
        {2, 4, false, 0.5, "2 of 4"},
        {0, 0, true, 0, ""},
        {3, -2, true, 0, ""},
        {7, 5, false, 1.0, "7 of 5"},
        {-3, 5, false, 0.0, "-3 of 5"},
        {1, 1, false, 1.0, "1 of 1"},
    };
    ExportProgressView view({progress(0, 1)});
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.caption);
        view.apply({progress(testCase.completed, testCase.total)});
        EXPECT_EQ(view.showsSpinner(), testCase.spinner);
        EXPECT_DOUBLE_EQ(view.barFraction(), testCase.fraction);
        EXPECT_EQ(view.captionText(), QString::fromLatin1(testCase.caption));
    }
}

TEST(ExportProgressViewTest, EachKindHasItsOwnDrawnSymbol)
{
    using Kind = TallowMarkDataTransferProgress::Kind;
    EXPECT_EQ(ExportProgressView::symbolName(Kind::exportJSONBackup), u"archivebox");
    EXPECT_EQ(ExportProgressView::symbolName(Kind::exportMarkdown), u"doc.text");
    EXPECT_EQ(ExportProgressView::symbolName(Kind::importBackup), u"tray.and.arrow.down");
    for (const Kind kind : {Kind::exportJSONBackup, Kind::exportMarkdown, Kind::importBackup})
        EXPECT_TRUE(QFile::exists(Symbols::resourcePath(ExportProgressView::symbolName(kind))));
}

TEST(ExportProgressViewTest, ALongDetailWrapsInsteadOfBeingCut)
{
    const QString longDetail = QStringLiteral(
        "Writing Quarterly planning and roadmap for the infrastructure team, with every note, task and link…");
    ExportProgressView shortCard({progress(1, 4)});
    ExportProgressView longCard({progress(1, 4, longDetail)});
    const int width = 320;
    EXPECT_GT(longCard.heightForWidth(width), shortCard.heightForWidth(width));
    longCard.resize(width, longCard.heightForWidth(width));
    longCard.show();
    EXPECT_GE(longCard.height(), longCard.heightForWidth(width));
}
