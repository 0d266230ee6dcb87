#pragma once

#include <QRegion>

#include <functional>

class QWidget;

namespace tallowmark {

class DesktopCompositor;

// Keeps a top-level window in step with the desktop's compositing, which can start and stop while
// the program runs: over a compositor the window is translucent, unshaped and asks for blur behind
// its body; without one it is shaped to its body (X Shape), so no corner shows a colour of its own.
// The shape is the native window's (QWindow::mask), not the widget's: Qt does not clip the window's
// painting to it.
// The window is made with an alpha channel once, so it can switch both ways without being made
// again; its content paints the fills that fit the moment (Theme::materialFill).
namespace WindowSurface {

// The body in window coordinates for the window's current size; an empty region: the whole window.
using BodyShape = std::function<QRegion()>;

// Sets the views' surface from the compositor now and each time it starts or stops: translucent
// over one, blurred where it blurs on request, opaque without one.
void followCompositor(DesktopCompositor &compositor);
// Makes the window able to turn translucent. Call before the window is first shown.
void prepare(QWidget &window);
// Shapes the window, asks for blur and repaints it now and whenever the surface changes, and shapes
// it again after each resize. The follower lives as long as the watched widget (the window or a
// widget inside it).
void follow(QWidget &watched, BodyShape body);

} // namespace WindowSurface

} // namespace tallowmark
