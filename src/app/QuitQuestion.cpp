#include "app/QuitQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace tallowmark {

bool QuitQuestion::askToQuitLosingDraft(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton *keep = box.addButton(keepOpen, QMessageBox::RejectRole);
    QPushButton *quit = box.addButton(quitAnyway, QMessageBox::DestructiveRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == quit;
}

} // namespace tallowmark
