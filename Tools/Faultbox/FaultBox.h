#pragma once

#include <QString>

class QMessageBox;

// The box that tells the user about a fatal fault of the player: an error
// box above every window with the report of the crash handler.
namespace FaultBox {

// The report as the box shows it: its lines with the platform's line ends.
// The first lines go into the box's text; when there are more, the whole
// report is the box's detailed text, where it can be read and copied.
QMessageBox* create(const QString& strReport);

constexpr int kShownLines = 40;

} // namespace FaultBox
