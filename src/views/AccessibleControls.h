#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace tallowmark {

// What screen readers are told about the controls we paint ourselves, which Qt cannot describe on
// its own: painted choices (the card's tab switcher, the corner picker) as named tabs or radio
// buttons, the on/off switch as a check
// box with its state, and an item row as a list item that can be pressed. Buttons are described
// by Qt from their text or accessible name. A painted label (TextLabel) is read as text, or as a
// heading where marked so. install() is safe to call more than once.
namespace AccessibleControls {

void install();

// Read as a heading (a page's or a group's title): a TextLabel, or another painted widget named by
// its accessible name.
void markHeading(QWidget *widget);
// A painted widget that only shows a word or two (a status pill): read as text, named by its
// accessible name.
void markText(QWidget *widget);
// A widget that gathers one subject's controls (a permission's row): read as a group named after
// the subject, so that its buttons are told apart from the same buttons of the next row.
void markGroup(QWidget *widget, const QString &name);
// A button that switches the page shown (a sidebar row): read as a page tab, selected while its
// page shows; the widget holding such buttons is their tab list.
void markPageTab(QAbstractButton *button, bool selected);
void markPageTabList(QWidget *widget, const QString &name);
// A button that is one of a few choices of which one holds (a theme, a list filter): read as a
// radio button, checked while it holds; a change is told.
void markChoice(QAbstractButton *button, bool chosen);
// Tells a screen reader that the widget's checked state changed (a task row done or reopened).
void notifyCheckedChanged(QWidget *widget);
// Choices a widget paints itself and the keyboard reaches as one stop, the arrows moving between
// them (the card's four tabs, the corner picker's four corners): each read as an object of its own
// where it is drawn, the one that holds selected (a tab) or checked (a radio button), and focused
// while the widget has the keyboard; the widget is their tab list or their group. A reader's press
// chooses. Disabled while the widget is, or takes no input.
struct PaintedChoices {
    enum class Kind { tabs, radioButtons };
    Kind kind = Kind::radioButtons;
    // The group's name while the widget has no accessible name of its own.
    std::function<QString()> groupName;
    int count = 0;
    std::function<QString(int index)> name;
    // Where the choice is drawn, in the widget.
    std::function<QRectF(int index)> rect;
    std::function<int()> chosen;
    std::function<void(int index)> choose;
};
void markPaintedChoices(QWidget *widget, PaintedChoices choices);
// Tells a screen reader that another choice holds: the choice left and the choice taken change
// their state, and the choice taken takes the focus while the widget has it (also when the widget
// has just taken the keyboard: previousIndex == index).
void notifyChoiceChanged(QWidget *widget, int previousIndex, int index);
// A question asked over a window (a confirmation): read as an alert named by the question, its
// explanation as the description.
void markAlert(QWidget *widget);
// A picture that only shows how something looks (a demonstration of the card): hidden from a
// screen reader with everything in it.
void markDecorative(QWidget *widget);
// A picture the keyboard reaches (an image shown large, scrolled by the arrows): read as an image
// named after what it shows, its parts hidden.
void markPicture(QWidget *widget, const QString &name);
// Said once by a screen reader without moving the focus (a status sentence, a question that opened):
// a notification of the window's own that shows with the text, as desktop notifications are told.
void announce(QWidget *source, const QString &text);

} // namespace AccessibleControls

} // namespace tallowmark
