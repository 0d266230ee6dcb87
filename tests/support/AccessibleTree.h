#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tallowmark {

// One object of this process's accessibility tree as a screen reader reads it over AT-SPI.
struct AccessibleNode {
    QString role;
    QString name;
    QString description;
    quint64 states = 0;
    // A slider's value, read through its Value interface.
    std::optional<double> value;
    int parent = -1; // index in the tree's list; -1 below an application root

    bool has(int state) const { return (states >> state) & 1U; }
};

// The AT-SPI state bits the checks read.
namespace AccessibleState {
inline constexpr int checked = 4;
inline constexpr int editable = 7;
inline constexpr int focusable = 11;
inline constexpr int focused = 12;
inline constexpr int selected = 23;
inline constexpr int showing = 25;
inline constexpr int checkable = 41;
} // namespace AccessibleState

// What a window's tree must show beyond the rules every tree keeps.
struct AccessibleExpectations {
    AccessibleExpectations(QStringList headings = {}, QStringList selectedPages = {})
        : headings(std::move(headings))
        , selectedPages(std::move(selectedPages))
    {
    }

    // Texts drawn as headings: each must be read as a heading.
    QStringList headings;
    // The names of the pages shown now (a sidebar row, a tab): each must be marked selected.
    QStringList selectedPages;
    // Objects that can be checked (a task row, a choice, a switch), by name: whether each is.
    QList<std::pair<QString, bool>> checkables;
    // Sliders by name and the value each must tell.
    QList<std::pair<QString, double>> sliderValues;
    // Questions that must be read as alerts.
    QStringList alerts;
    // Names that must be read in this order (the order of the tree, depth first).
    QStringList readingOrder;
};

namespace AccessibleTree {

// Reads this process's whole tree from the accessibility bus at that address, on a worker thread
// while this one keeps turning (the bridge answers from here), until every name in `expected`
// shows; the last read is returned. Empty when the bus cannot be reached.
QList<AccessibleNode> readUntil(const QString &busAddress, const QStringList &expected);

// The accessibility bus of the session, from its launcher; empty without one.
QString busAddress();

// What a screen reader user would stumble on, one line each: a focusable or actionable object
// without a name, two objects a user tells apart only by their names that carry one name, a text
// field without a label, a heading read as plain text, a shown page not marked selected, a page
// tab list without exactly one selected tab, a set of radio buttons without exactly one checked, a
// slider without a value; and what the expectations ask for.
QStringList faults(const QList<AccessibleNode> &nodes, const AccessibleExpectations &expected);

// The showing part of the tree, one object a line, indented by depth.
QString describe(const QList<AccessibleNode> &nodes);

bool contains(const QList<AccessibleNode> &nodes, const QString &role, const QString &name);

} // namespace AccessibleTree

} // namespace tallowmark
