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

} // namespace AccessibleControls

} // namespace tallowmark
