#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace tallowmark {

// What screen readers are told about the controls we paint ourselves, which Qt cannot describe on
// its own: the card's tab switcher as a tab list of four named tabs, the on/off switch as a check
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
// Tells a screen reader that the card's tab switcher shows another tab: the tab left and the tab
// shown change their selected state, and the tab shown takes the focus while the switcher has it.
void notifySelectedTabChanged(QWidget *tabSwitcher, int previousIndex, int index);
// A question asked over a window (a confirmation): read as an alert named by the question, its
// explanation as the description.
void markAlert(QWidget *widget);
// A picture that only shows how something looks (a demonstration of the card): hidden from a
// screen reader with everything in it.
void markDecorative(QWidget *widget);
// Said once by a screen reader without moving the focus (a status sentence, a question that opened):
// a notification of the window's own that shows with the text, as desktop notifications are told.
void announce(QWidget *source, const QString &text);

} // namespace AccessibleControls

} // namespace tallowmark
