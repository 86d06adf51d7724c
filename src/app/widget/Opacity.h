#pragma once

class QWidget;

namespace corvane::classic {

// Draws `widget` and its children at `opacity` (0 to 1): fully transparent it
// is hidden and takes no taps; fully opaque it draws directly, without the
// off-screen pass that a partial opacity needs.
void applyOpacity(QWidget *widget, double opacity);

} // namespace corvane::classic
