#include "app/QuitQuestion.h"

#include "views/Translated.h"

#include <QMessageBox>
#include <QPushButton>

namespace tallowmark {

std::unique_ptr<QMessageBox> QuitQuestion::makeBox(QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, translated("TrayMenu", title),
                                             translated("TrayMenu", text), QMessageBox::NoButton, parent);
    QPushButton *keep = box->addButton(translated("TrayMenu", keepOpen), QMessageBox::RejectRole);
    box->addButton(translated("TrayMenu", quitAnyway), QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    return box;
}

bool QuitQuestion::askToQuitLosingDraft(QWidget *parent)
{
    const std::unique_ptr<QMessageBox> box = makeBox(parent);
    box->exec();
    return box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole;
}

} // namespace tallowmark
