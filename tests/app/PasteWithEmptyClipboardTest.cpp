// Ctrl+V in every text field of every window while nothing is on the clipboard (the program that
// copied has quit): nothing happens, and a real text still pastes as before.
#include "dashboard/DashboardContextHeader.h"
#include "dashboard/DashboardMediaDetailPane.h"
#include "dashboard/DashboardSearchView.h"
#include "support/FakePasteboard.h"
#include "support/QtPrinters.h"
#include "views/ImageCache.h"
#include "views/InlineEditField.h"
#include "views/MediaComposerView.h"
#include "views/OverlayComposerField.h"
#include "views/SearchBar.h"
#include "views/TextFieldPaste.h"
#include "views/ViewEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tallowmark;

namespace {

// A window holding the field, and the field itself.
struct Window {
    std::unique_ptr<QWidget> root;
    QWidget *field = nullptr;
};

struct Case {
    const char *name;
    std::function<Window(ImageCache &)> make;
};

QString textOf(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    return qobject_cast<QTextEdit *>(field)->toPlainText();
}

// A view's props with "draft" as its text.
template <typename P>
P withText(QString P::*text)
{
    P props;
    props.*text = QStringLiteral("draft");
    return props;
}

template <typename W>
Window window(std::unique_ptr<W> root, QWidget *field)
{
    return {std::unique_ptr<QWidget>(root.release()), field};
}

const Case cases[] = {
    {"card composer",
     [](ImageCache &) {
         auto root = std::make_unique<OverlayComposerField>(withText<OverlayComposerField::Props>(&OverlayComposerField::Props::text),
                                                            OverlayComposerField::Callbacks{});
         QWidget *field = root->textView();
         return window(std::move(root), field);
     }},
    {"card image caption",
     [](ImageCache &images) {
         auto root = std::make_unique<MediaComposerView>(images, withText<MediaComposerView::Props>(&MediaComposerView::Props::caption),
                                                         MediaComposerView::Callbacks{});
         QWidget *field = root->captionView();
         return window(std::move(root), field);
     }},
    {"expanded card inline edit",
     [](ImageCache &) {
         auto root = std::make_unique<InlineEditField>(withText<InlineEditField::Props>(&InlineEditField::Props::text),
                                                       InlineEditField::Callbacks{});
         QWidget *field = root.get();
         return window(std::move(root), field);
     }},
    {"expanded card search",
     [](ImageCache &) {
         auto root = std::make_unique<SearchBar>(withText<SearchBar::Props>(&SearchBar::Props::searchQuery), SearchBar::Callbacks{});
         QWidget *field = root->field();
         return window(std::move(root), field);
     }},
    {"dashboard search",
     [](ImageCache &) {
         auto root = std::make_unique<DashboardSearchView>(withText<DashboardSearchView::Props>(&DashboardSearchView::Props::query),
                                                           DashboardSearchView::Callbacks{});
         QWidget *field = &root->field();
         return window(std::move(root), field);
     }},
    {"dashboard context rename",
     [](ImageCache &) {
         auto root = std::make_unique<DashboardContextHeader>(DashboardContextHeader::Props{},
                                                              DashboardContextHeader::Callbacks{});
         root->renameButton().click();
         QLineEdit *field = &root->renameField();
         field->setText(QStringLiteral("draft"));
         return window(std::move(root), field);
     }},
    {"dashboard media caption",
     [](ImageCache &images) {
         auto root = std::make_unique<DashboardMediaDetailPane>(images, DashboardMediaDetailPane::Callbacks{});
         QTextEdit *field = &root->captionEditor();
         field->setPlainText(QStringLiteral("draft"));
         return window(std::move(root), field);
     }},
};

class PasteWithEmptyClipboardTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { ViewEnvironment::setMotionEnabled(false); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Shown, active, the caret at the end of the field's text.
    Window shown()
    {
        Window made = GetParam().make(images);
        made.root->resize(600, 400);
        made.root->show();
        made.root->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(made.root.get()));
        made.field->show();
        made.field->setFocus();
        QTest::keyClick(made.field, Qt::Key_End, Qt::ControlModifier);
        return made;
    }

    ImageCache images;
};

} // namespace

TEST_P(PasteWithEmptyClipboardTest, NothingOnTheClipboardPastesNothing)
{
    Window made = shown();
    // What an X clipboard without an owner looks like: a source that offers no format at all.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());

    QTest::keyClick(made.field, Qt::Key_V, Qt::ControlModifier);
    if (auto *text = qobject_cast<QTextEdit *>(made.field))
        text->paste();

    EXPECT_EQ(textOf(made.field), QStringLiteral("draft"));
}

TEST_P(PasteWithEmptyClipboardTest, TextOnTheClipboardPastesAsPlainText)
{
    Window made = shown();
    auto *data = new QMimeData;
    data->setText(QStringLiteral(" pasted"));
    data->setHtml(QStringLiteral("<b>bold</b>"));
    QGuiApplication::clipboard()->setMimeData(data);

    QTest::keyClick(made.field, Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(textOf(made.field), QStringLiteral("draft pasted"));
}

// The program's paste key never waits for the app that copied: the field asks the clipboard once,
// goes on taking keys, says so when nobody answers, and takes the text when it comes.
TEST_P(PasteWithEmptyClipboardTest, ThePasteKeyNeverWaitsForTheAppThatCopied)
{
    Window made = shown();
    FakePasteboard pasteboard;
    TextFieldPaste paste(pasteboard);
    qApp->installEventFilter(&paste);

    pasteboard.contents = {PasteboardContents::Outcome::notAnswering, {}};
    QTest::keyClick(made.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasteboard.reads, 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == TextFieldPaste::notAnsweringSentence; }, 2000));
    EXPECT_EQ(textOf(made.field), QStringLiteral("draft"));

    pasteboard.contents = {PasteboardContents::Outcome::read, {{QStringLiteral("text/plain"), " pasted"}}};
    QTest::keyClick(made.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasteboard.reads, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(made.field) == QStringLiteral("draft pasted"); }, 2000))
        << textOf(made.field).toStdString();
    qApp->removeEventFilter(&paste);
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(EveryTextField, PasteWithEmptyClipboardTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name = info.param.name;
                             for (char &c : name) {
                                 if (c == ' ')
                                     c = '_';
                             }
                             return name;
                         });
