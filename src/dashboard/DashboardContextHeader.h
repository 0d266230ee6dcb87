#pragma once

#include "store/ContextRecord.h"
#include "views/ContextIconView.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QStackedLayout;

namespace tallowmark {

class CapsuleButton;
class DashboardButton;
class DashboardPillButton;
class TextLabel;

// The head of a context's page: its icon, display title, kind badge and count line, and the rename
// control. "Rename" swaps the title for a field holding the display title, "Save" hands the text as
// typed to the owner and "Cancel" drops it; picking another context closes the field. A blank name
// is not handed on: the field stays open and says why.
class DashboardContextHeader final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        ContextRecord context;
        ContextIconView::Props icon;
        // The display title, the kind name and the count line.
        QString title;
        QString kindTitle;
        QString subtitle;
    };
    struct Callbacks {
        std::function<void(const QString &)> onRename;
    };

    DashboardContextHeader(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    // Leaves the rename row without saving.
    void closeRenaming() { setRenaming(false); }

    bool isRenaming() const { return m_renaming; }
    QLineEdit &renameField() { return *m_field; }
    // The sentence shown under the field, empty when there is none.
    QString renameProblem() const;
    TextLabel &titleLabel() { return *m_title; }
    TextLabel &subtitleLabel() { return *m_subtitle; }
    QAbstractButton &renameButton();
    QAbstractButton &saveButton();
    QAbstractButton &cancelButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startRenaming();
    void save();
    void setRenaming(bool renaming);
    void showProblem(const QString &problem);

    Props m_props;
    Callbacks m_callbacks;
    bool m_renaming = false;
    ContextIconView *m_icon;
    TextLabel *m_title;
    CapsuleButton *m_kind;
    TextLabel *m_subtitle;
    QLineEdit *m_field;
    DashboardButton *m_save;
    DashboardButton *m_cancel;
    TextLabel *m_problem;
    DashboardPillButton *m_rename;
    QStackedLayout *m_modes;
};

} // namespace tallowmark
