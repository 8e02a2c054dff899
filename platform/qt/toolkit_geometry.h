// Where the toolkit believes one of its windows stands, set by us for the changes it hears
// no notice of: our own moves, its own resizes of a window whose notices are muted, and a
// move by another program that the watching connection heard.
#pragma once

class QRect;
class QWidget;

namespace plat::qt {

// `place` in the toolkit's coordinates, as QWidget::setGeometry takes them. Sends nothing
// to the server: the window's idea of its place, its widget's and the platform's are set.
void TellToolkitPlace(QWidget& widget, const QRect& place);

}  // namespace plat::qt
