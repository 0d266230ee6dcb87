#include "DashboardFixtures.h"
#include "dashboard/DashboardItemListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

std::vector<DashboardItem> notes(std::initializer_list<const char *> names)
{
    std::vector<DashboardItem> items;
    for (const char *name : names)
        items.push_back(item(note(name, NoteType::note, name)));
    return items;
}

QStringList shown(const DashboardItemListModel &model)
{
    QStringList texts;
    for (int i = 0; i < model.rowCount(); ++i)
        texts.append(model.data(model.index(i), Qt::DisplayRole).toString());
    return texts;
}

} // namespace

TEST(DashboardItemListModelTest, HeadingsStandBeforeTheSectionsThatHaveItems)
{
    DashboardItemListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSections({{QStringLiteral("Open Tasks"), {}}, {QStringLiteral("Completed"), notes({"a", "b"})}}, true,
                      QStringLiteral("b"));
    EXPECT_EQ(shown(model), words({"Completed", "a", "b"}));
    EXPECT_TRUE(model.row(0)->isHeading());
    EXPECT_FALSE(model.row(1)->card.isSelected);
    EXPECT_TRUE(model.row(2)->card.isSelected);
    EXPECT_EQ(model.rowOfItem(QStringLiteral("b")), 2);
    EXPECT_EQ(model.rowOfItem(QStringLiteral("zz")), -1);

    model.setSections({{QStringLiteral("Latest"), {}}}, true, std::nullopt);
    EXPECT_EQ(model.rowCount(), 0) << "all sections empty: an empty list";
}

TEST(DashboardItemListModelTest, ANewPageChangesOnlyTheRowsThatDiffer)
{
    const struct {
        const char *name;
        std::vector<DashboardItem> after;
        int removed;
        int inserted;
        int changedRows;
    } cases[] = {
        {"nothing changed", notes({"a", "b", "c", "d"}), 0, 0, 0},
        {"one text edited", [] { auto v = notes({"a", "b", "c", "d"}); v[2].note.content = QStringLiteral("C"); return v; }(), 0, 0, 1},
        {"one added on top", notes({"n", "a", "b", "c", "d"}), 0, 1, 0},
        {"one archived", notes({"a", "b", "d"}), 1, 0, 0},
        {"one moved to the top", notes({"c", "a", "b", "d"}), 3, 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DashboardItemListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setSections({{QStringLiteral("Latest"), notes({"a", "b", "c", "d"})}}, true, std::nullopt);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        model.setSections({{QStringLiteral("Latest"), c.after}}, true, std::nullopt);

        const auto rowsIn = [](const QSignalSpy &spy, int first, int last) {
            int total = 0;
            for (const QList<QVariant> &signal : spy) {
                const auto a = signal.at(first), b = signal.at(last);
                total += (b.canConvert<QModelIndex>() ? b.value<QModelIndex>().row() : b.toInt())
                    - (a.canConvert<QModelIndex>() ? a.value<QModelIndex>().row() : a.toInt()) + 1;
            }
            return total;
        };
        EXPECT_EQ(rowsIn(removed, 1, 2), c.removed);
        EXPECT_EQ(rowsIn(inserted, 1, 2), c.inserted);
        EXPECT_EQ(rowsIn(changed, 0, 1), c.changedRows);
        EXPECT_EQ(reset.count(), 0);
        QStringList expected{QStringLiteral("Latest")};
        for (const DashboardItem &item : c.after)
            expected.append(item.note.content);
        EXPECT_EQ(shown(model), expected);
    }
}

TEST(DashboardItemListModelTest, SelectingAnotherItemRepaintsOnlyTheTwoCards)
{
    DashboardItemListModel model;
    model.setSections({{QStringLiteral("Latest"), notes({"a", "b", "c"})}}, true, QStringLiteral("a"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setSections({{QStringLiteral("Latest"), notes({"a", "b", "c"})}}, true, QStringLiteral("c"));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 3);
}

// Rows coming in take the new rows whole: a kept row below them that changed is told at its new place.
TEST(DashboardItemListModelTest, AnEditedRowBelowAnAddedOneIsToldAtItsNewPlace)
{
    DashboardItemListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSections({{QStringLiteral("Latest"), notes({"a", "b", "c"})}}, true, std::nullopt);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    std::vector<DashboardItem> after = notes({"a", "n", "b", "c"});
    after[3].note.content = QStringLiteral("C");
    model.setSections({{QStringLiteral("Latest"), after}}, true, std::nullopt);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 4);
    EXPECT_EQ(shown(model), words({"Latest", "a", "n", "b", "C"}));
}
